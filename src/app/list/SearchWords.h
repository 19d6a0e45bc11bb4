#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solbargo {

// How the list search reads a text: small letters without accents ("Câble" reads "cable",
// "Œuvre" "oeuvre", "m²" "m2"), as UTF-8 so that a search is a plain byte search.
std::string foldForSearch(QStringView text);
// The same, added at the end of `out`.
void appendFoldedForSearch(std::string &out, QStringView text);

// Where an item found by a search stands: the items of the first rank come first.
enum class SearchRank : std::uint8_t {
    ExactReference, // the whole text typed is its reference (case, accents, blanks around aside)
    ReferenceStart, // its reference starts with one of the words
    DesignationWords, // every word is a whole word of its designation, not a piece of a longer one
    Other,
};

// A bit for each word of a folded text (a run of letters and digits), chosen by a hash of the
// word: a text that lacks one of a word's bits cannot hold that word whole.
std::uint64_t wordBits(std::string_view folded);

// The words typed in a search box, read the same way. No word finds every item.
//
// A word made of digits, with a decimal comma or point between them ("2", "0010", "2,5"),
// is a number and stands for a whole number: "2" finds "2 m", "RJ45-2" or "Cat5e 2" but
// neither "12", "20", "2,5" nor "2.0"; "12,5" finds "12,50" too, the same value. It also
// finds a reference that starts with it, so that a reference made of digits can be typed
// digit by digit.
class SearchWords {
public:
    SearchWords() = default;
    explicit SearchWords(QStringView typed);

    bool isEmpty() const { return m_words.empty(); }
    // Whether every word occurs in the folded text, in any order. `reference`, when given, is
    // the part of that text that holds the item's reference.
    bool foundIn(std::string_view folded, std::string_view reference = {}) const;
    // Whether every text these words find was found by the earlier words too (each earlier
    // word lies within one of these), so only the texts found then need looking at.
    bool narrow(const SearchWords &earlier) const;

    // Whether the words are in an item's folded text (foundIn), and where the item stands
    // then, from its reference and designation, parts of that text; `designationBits` (the
    // designation's wordBits, or all bits set) often tells without reading the designation.
    std::optional<SearchRank> rank(std::string_view text, std::string_view reference, std::string_view designation,
                                   std::uint64_t designationBits = ~std::uint64_t(0)) const;

private:
    struct Word {
        std::string text;
        bool number = false;
        bool fraction = false; // a number with a decimal part, which zeros may lengthen
    };
    static std::size_t find(const Word &word, std::string_view text, std::size_t from, std::size_t &end);

    std::vector<Word> m_words;
    std::string m_typed; // the words, one space between them
    std::uint64_t m_wholeWordBits = 0; // those a designation holding every word whole has
};

} // namespace solbargo
