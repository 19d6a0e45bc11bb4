/*
 * Appends each folded text to one shared block and finds it by its row's span; replaced texts stay
 * as stale bytes until pack() copies the live ones.
 */
#include "app/list/SearchTexts.h"

namespace solbargo {

void SearchTexts::erase(int row)
{
    forget(row);
    m_spans.erase(m_spans.begin() + row);
}

void SearchTexts::clear()
{
    m_spans.clear();
    m_block.clear();
    m_live = 0;
}

void SearchTexts::forget(int row)
{
    Span &span = m_spans[std::size_t(row)];
    if (span.length != NotMade)
        m_live -= span.length;
    span = {};
}

void SearchTexts::set(int row, std::string_view folded, const RankedFields &fields)
{
    forget(row);
    // Packs only when appending would reallocate anyway: 900 bytes with 400 live are packed, with
    // 500 live not. `folded` must not point into m_block, which pack() replaces.
    if (m_block.size() + folded.size() > m_block.capacity() && m_block.size() > 2 * m_live)
        pack();
    Span &span = m_spans[std::size_t(row)];
    span.offset = m_block.size();
    span.length = std::uint32_t(folded.size());
    span.fields = fields;
    m_block.append(folded);
    m_live += folded.size();
}

void SearchTexts::pack()
{
    std::string packed;
    packed.reserve(m_live * 2);
    for (Span &span : m_spans) {
        if (span.length == NotMade)
            continue;
        const std::size_t offset = packed.size();
        packed.append(m_block, span.offset, span.length);
        span.offset = offset;
    }
    m_block = std::move(packed);
}

} // namespace solbargo
