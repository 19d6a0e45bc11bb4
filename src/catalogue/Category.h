#pragma once

#include <QString>

#include <array>

namespace solbargo {

// The nine categories of the catalogue, in the reading order of their tiles.
enum class Category {
    NetworkCable,
    FibreOptics,
    Electrical,
    Audiovisual,
    Connectivity,
    Multimedia,
    Network,
    VideoSurveillance,
    Others,
};

inline constexpr std::array<Category, 9> AllCategories = {
    Category::NetworkCable, Category::FibreOptics,       Category::Electrical,
    Category::Audiovisual,  Category::Connectivity,      Category::Multimedia,
    Category::Network,      Category::VideoSurveillance, Category::Others,
};

// The article family of a category in the distributor's data; "Autres" has none of its own
// (0): it holds every family no other category names.
int categoryFamily(Category category);

// The caption of its tile, which also titles its article list.
QString categoryCaption(Category category);

// The condition on the article family that the server adds to its own query:
// "and (F_Article.CL_No1 in (<family>))", or for "Autres" the families of no other category.
QString categoryCriteria(Category category);

} // namespace solbargo
