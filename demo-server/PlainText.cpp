#include "PlainText.h"

#include <strings.h>

#include <cstring>

namespace solbargo::demo {
namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool sameName(std::string_view name, const char *wanted)
{
    return name.size() == std::strlen(wanted) && strncasecmp(name.data(), wanted, name.size()) == 0;
}

// The name of a tag (the text between < and >), "/" included for a closing one; empty when
// more than spaces and one "/" follow the name (attributes).
std::string_view bareTagName(std::string_view tag)
{
    std::size_t i = 0;
    while (i < tag.size() && isSpace(tag[i]))
        ++i;
    std::size_t end = i;
    if (end < tag.size() && tag[end] == '/')
        ++end;
    while (end < tag.size() && isNameCharacter(tag[end]))
        ++end;
    std::string_view rest = tag.substr(end);
    while (!rest.empty() && isSpace(rest.front()))
        rest.remove_prefix(1);
    if (!rest.empty() && rest.front() == '/')
        rest.remove_prefix(1);
    while (!rest.empty() && isSpace(rest.front()))
        rest.remove_prefix(1);
    return rest.empty() ? tag.substr(i, end - i) : std::string_view();
}

// What a tag becomes in the plain text.
std::string_view tagText(std::string_view tag)
{
    const std::string_view name = bareTagName(tag);
    if (sameName(name, "br") || sameName(name, "/tr") || sameName(name, "/h1") || sameName(name, "/table")
        || sameName(name, "/div"))
        return "\n";
    if (sameName(name, "/td"))
        return " ";
    return {};
}

// The elements whose content a reader never sees as text: the head (title, style sheet) and
// scripts. Returns the element's name when `tag` opens one, attributes allowed.
const char *hiddenElement(std::string_view tag)
{
    std::size_t end = 0;
    while (end < tag.size() && isNameCharacter(tag[end]))
        ++end;
    if (end < tag.size() && !isSpace(tag[end]) && tag[end] != '/')
        return nullptr;
    for (const char *name : {"head", "style", "script", "title"})
        if (sameName(tag.substr(0, end), name))
            return name;
    return nullptr;
}

// Where the text after the closing tag of `name` starts, looking from `from`; the end of
// the document when it is never closed.
std::size_t afterClosingTag(std::string_view html, std::size_t from, const char *name)
{
    const std::size_t length = std::strlen(name);
    for (std::size_t at = html.find("</", from); at != std::string_view::npos; at = html.find("</", at + 2)) {
        if (!sameName(html.substr(at + 2, length), name))
            continue;
        const std::size_t close = html.find('>', at + 2 + length);
        return close == std::string_view::npos ? html.size() : close + 1;
    }
    return html.size();
}

struct Entity {
    std::string_view name;
    char character;
};
constexpr Entity kEntities[] = {{"&ensp;", ' '}, {"&nbsp;", ' '}, {"&lt;", '<'},
                                {"&gt;", '>'},   {"&quot;", '"'}, {"&amp;", '&'}};

void put(std::string &out, char c)
{
    if (c == '\n' && (out.empty() || out.back() != '\r'))
        out += '\r';
    out += c;
}

} // namespace

std::string htmlToPlainText(std::string_view html)
{
    std::string out;
    out.reserve(html.size() / 2);
    // Once no '>' is left, no '<' further on opens a tag: each is looked for at most once.
    std::size_t nextClose = html.find('>');
    for (std::size_t i = 0; i < html.size();) {
        const char c = html[i];
        if (c == '<' && nextClose != std::string_view::npos) {
            if (nextClose < i)
                nextClose = html.find('>', i);
            if (nextClose != std::string_view::npos) {
                const std::string_view tag = html.substr(i + 1, nextClose - i - 1);
                if (const char *hidden = hiddenElement(tag)) {
                    i = afterClosingTag(html, nextClose + 1, hidden);
                    continue;
                }
                for (char t : tagText(tag))
                    put(out, t);
                i = nextClose + 1;
                continue;
            }
        }
        if (c == '&') {
            const Entity *match = nullptr;
            for (const Entity &e : kEntities)
                if (html.substr(i, e.name.size()) == e.name)
                    match = &e;
            if (match) {
                out += match->character;
                i += match->name.size();
                continue;
            }
        }
        put(out, c);
        ++i;
    }
    return out;
}

} // namespace solbargo::demo
