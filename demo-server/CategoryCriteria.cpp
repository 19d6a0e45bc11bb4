/*
 * Reads a filter such as "and (F_Article.CL_No1 not in (3, 7))" into a list of numbers and an
 * exclude flag. parse asks Reader for one token after another and gives nothing at the first that
 * does not fit, so no part of an unknown text gets through.
 */
#include "CategoryCriteria.h"

#include <cctype>

namespace solbargo::demo {
namespace {

constexpr std::size_t kMaxFamilies = 64;
constexpr std::size_t kMaxDigits = 9;

// A cursor over the text that reads tokens of the two accepted forms and nothing else.
class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) { }

    void skipSpaces()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t'))
            ++m_pos;
    }
    // The word, case-insensitively, not followed by another letter, digit or '_'.
    bool word(std::string_view w)
    {
        skipSpaces();
        if (m_text.size() - m_pos < w.size())
            return false;
        // Only the text is lowered, so the word passed in must be in lower case already.
        for (std::size_t i = 0; i < w.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(m_text[m_pos + i])) != w[i])
                return false;
        const std::size_t after = m_pos + w.size();
        if (after < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[after])) || m_text[after] == '_'))
            return false;
        m_pos = after;
        return true;
    }
    bool symbol(char c)
    {
        skipSpaces();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    std::optional<std::int64_t> number()
    {
        skipSpaces();
        const std::size_t start = m_pos;
        std::int64_t v = 0;
        while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9' && m_pos - start < kMaxDigits)
            v = v * 10 + (m_text[m_pos++] - '0');
        // A digit still waiting after nine means the number is too long: 1234567890 is refused,
        // not cut to 123456789. Nine digits cannot overflow 64 bits.
        if (m_pos == start || (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9'))
            return std::nullopt;
        return v;
    }
    bool atEnd()
    {
        skipSpaces();
        return m_pos == m_text.size();
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

} // namespace

std::optional<CategoryCriteria> CategoryCriteria::parse(std::string_view text)
{
    Reader r(text);
    CategoryCriteria c;
    // "F_Article.CL_No1" is read as three tokens so that spacing stays free around them.
    if (!r.word("and") || !r.symbol('(') || !r.word("f_article") || !r.symbol('.') || !r.word("cl_no1"))
        return std::nullopt;
    // A word that does not match consumes only spaces, so without "not" the flag is false and "in"
    // is tried at the same place.
    c.exclude = r.word("not");
    if (!r.word("in") || !r.symbol('('))
        return std::nullopt;
    // At least one number is required, and one after each comma, so "in ()" and "in (3,)" are
    // refused.
    do {
        const auto n = r.number();
        // The 64th number is kept; a 65th refuses the whole text.
        if (!n || c.families.size() == kMaxFamilies)
            return std::nullopt;
        c.families.push_back(*n);
    } while (r.symbol(','));
    // The two parentheses close the list and the condition, and anything but blanks after them is
    // refused.
    if (!r.symbol(')') || !r.symbol(')') || !r.atEnd())
        return std::nullopt;
    return c;
}

} // namespace solbargo::demo
