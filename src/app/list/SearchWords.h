#pragma once

#include <QStringView>

#include <string>
#include <string_view>
#include <vector>

namespace solbargo {

// How the list search reads a text: small letters without accents ("Câble" reads "cable",
// "Œuvre" "oeuvre", "m²" "m2"), as UTF-8 so that a search is a plain byte search.
std::string foldForSearch(QStringView text);
// The same, added at the end of `out`.
void appendFoldedForSearch(std::string &out, QStringView text);

// The words typed in a search box, read the same way. No word finds every item.
class SearchWords {
public:
    SearchWords() = default;
    explicit SearchWords(QStringView typed);

    bool isEmpty() const { return m_words.empty(); }
    // Whether every word occurs in the folded text, in any order.
    bool foundIn(std::string_view folded) const;
    // Whether every text these words find was found by the earlier words too (each earlier
    // word lies within one of these), so only the texts found then need looking at.
    bool narrow(const SearchWords &earlier) const;

private:
    std::vector<std::string> m_words;
};

} // namespace solbargo
