#include "PlainText.h"

#include <strings.h>

#include <cstring>

namespace solbargo::demo {
namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// What a tag (the text between < and >) becomes in the plain text.
std::string_view tagText(std::string_view tag)
{
    std::size_t i = 0;
    while (i < tag.size() && isSpace(tag[i]))
        ++i;
    std::size_t end = i;
    if (end < tag.size() && tag[end] == '/')
        ++end;
    while (end < tag.size()
           && ((tag[end] >= 'a' && tag[end] <= 'z') || (tag[end] >= 'A' && tag[end] <= 'Z')
               || (tag[end] >= '0' && tag[end] <= '9')))
        ++end;
    const std::string_view name = tag.substr(i, end - i);
    // After the name only spaces, and one "/" for a self-closing tag.
    std::string_view rest = tag.substr(end);
    while (!rest.empty() && isSpace(rest.front()))
        rest.remove_prefix(1);
    if (!rest.empty() && rest.front() == '/')
        rest.remove_prefix(1);
    while (!rest.empty() && isSpace(rest.front()))
        rest.remove_prefix(1);
    if (!rest.empty())
        return {};
    const auto is = [&](const char *n) {
        return name.size() == std::strlen(n) && strncasecmp(name.data(), n, name.size()) == 0;
    };
    if (is("br") || is("/tr") || is("/h1") || is("/table") || is("/div"))
        return "\n";
    if (is("/td"))
        return " ";
    return {};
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
                for (char t : tagText(html.substr(i + 1, nextClose - i - 1)))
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
