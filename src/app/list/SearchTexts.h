#pragma once

#include "app/list/SearchRank.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace solbargo {

// The search texts of a list's items by storage row, made one by one and kept in one block
// of memory: a search over 100,000 items reads them in order instead of chasing 100,000
// separate allocations. A text that changes is written again at the end; the block is
// packed once more than half of it is stale. Each text comes with its ranked fields when the
// list ranks what its search finds.
class SearchTexts {
public:
    void append() { m_spans.emplace_back(); }
    void erase(int row);
    void clear();

    bool isMade(int row) const { return m_spans[std::size_t(row)].length != NotMade; }
    // The item's texts changed: its search text is to be made again.
    void forget(int row);
    // Valid until the next text is set.
    std::string_view get(int row) const
    {
        const Span &span = m_spans[std::size_t(row)];
        return {m_block.data() + span.offset, span.length};
    }
    void set(int row, std::string_view folded, const RankedFields &fields = {});
    // Where the ranked fields lie in the row's text, as set with it.
    const RankedFields &fields(int row) const { return m_spans[std::size_t(row)].fields; }

private:
    static constexpr std::uint32_t NotMade = UINT32_MAX;
    struct Span {
        std::size_t offset = 0;
        std::uint32_t length = NotMade;
        RankedFields fields;
    };
    void pack();

    std::vector<Span> m_spans;
    std::string m_block;
    std::size_t m_live = 0; // bytes of the block that some row still uses
};

} // namespace solbargo
