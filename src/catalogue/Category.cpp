/*
 * Gives each category its family number, its translated caption and its query condition. A
 * category with a family has its condition built from `categoryFamily`, while the one for `Others`
 * is a fixed text listing the same eight numbers. A family added or changed in the switch must
 * therefore be changed in that text too.
 */
#include "catalogue/Category.h"

#include <QCoreApplication>

namespace solbargo {

int categoryFamily(Category category)
{
    switch (category) {
    case Category::NetworkCable: return 989;
    case Category::FibreOptics: return 990;
    case Category::Electrical: return 992;
    case Category::Audiovisual: return 994;
    case Category::Connectivity: return 995;
    case Category::Multimedia: return 996;
    case Category::Network: return 997;
    case Category::VideoSurveillance: return 2144;
    case Category::Others: return 0;
    }
    // Reached only by a value outside the enumeration. The switch has no default, which lets a
    // compiler warn about a category left out.
    return 0;
}

QString categoryCaption(Category category)
{
    switch (category) {
    case Category::NetworkCable: return QCoreApplication::translate("solbargo::Category", "Câble réseau");
    case Category::FibreOptics: return QCoreApplication::translate("solbargo::Category", "Fibre optique");
    case Category::Electrical: return QCoreApplication::translate("solbargo::Category", "Electricité");
    case Category::Audiovisual: return QCoreApplication::translate("solbargo::Category", "Audiovisuel");
    case Category::Connectivity: return QCoreApplication::translate("solbargo::Category", "Connectivité");
    case Category::Multimedia: return QCoreApplication::translate("solbargo::Category", "Multimédia");
    case Category::Network: return QCoreApplication::translate("solbargo::Category", "Réseau");
    case Category::VideoSurveillance: return QCoreApplication::translate("solbargo::Category", "Vidéosurveillance");
    case Category::Others: return QCoreApplication::translate("solbargo::Category", "Autres");
    }
    return {};
}

QString categoryCriteria(Category category)
{
    // Handled first because the family of `Others` is 0, which would otherwise ask for "in (0)".
    if (category == Category::Others)
        return QStringLiteral("and (F_Article.CL_No1 not in (2144,997,996,995,994,992,990,989))");
    // `FibreOptics`, for instance, gives "and (F_Article.CL_No1 in (990))".
    return QStringLiteral("and (F_Article.CL_No1 in (") + QString::number(categoryFamily(category))
           + QStringLiteral("))");
}

} // namespace solbargo
