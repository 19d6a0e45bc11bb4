/*
 * Keeps rows in chunks of 1024, adding a chunk when the last is full and dropping it once empty.
 */
#include "app/list/ItemStore.h"

namespace solbargo {

ItemStore::ItemStore(int textCount, int pictureCount) : m_textCount(textCount), m_pictureCount(pictureCount)
{
}

int ItemStore::append()
{
    // True for an empty store (0 == 0) and again at 1024 rows. make_unique value-initialises the
    // arrays, so new pictures are null.
    if (m_count == static_cast<int>(m_chunks.size()) * ChunkRows) {
        Chunk fresh;
        fresh.texts = std::make_unique<QString[]>(static_cast<size_t>(ChunkRows * m_textCount));
        fresh.pictures = std::make_unique<const QPixmap *[]>(static_cast<size_t>(ChunkRows * m_pictureCount));
        m_chunks.push_back(std::move(fresh));
    }
    return m_count++;
}

void ItemStore::removeAt(int row)
{
    for (int r = row; r + 1 < m_count; ++r) {
        for (int s = 0; s < m_textCount; ++s)
            text(r, s) = std::move(text(r + 1, s));
        for (int s = 0; s < m_pictureCount; ++s)
            picture(r, s) = picture(r + 1, s);
    }
    const int last = --m_count;
    for (int s = 0; s < m_textCount; ++s)
        text(last, s) = QString();
    for (int s = 0; s < m_pictureCount; ++s)
        picture(last, s) = nullptr;
    // Going from 1025 rows to 1024 makes last 1024, at offset 0: the second chunk is empty.
    if (offset(last) == 0)
        m_chunks.pop_back();
}

void ItemStore::clear()
{
    m_chunks.clear();
    m_count = 0;
}

} // namespace solbargo
