#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace solbargo::demo {

// The article selection the client sends with a catalogue query: a family number list,
// taken or excluded. Only the two forms the category tiles build are understood:
//   and (F_Article.CL_No1 in (990))
//   and (F_Article.CL_No1 not in (2144,997,996,995,994,992,990,989))
// Keywords in any letter case, any spacing. The numbers are handed to the query as
// parameters; the text itself never goes near SQL.
struct CategoryCriteria {
    bool exclude = false;
    std::vector<std::int64_t> families;

    // nullopt for anything else.
    static std::optional<CategoryCriteria> parse(std::string_view text);
};

} // namespace solbargo::demo
