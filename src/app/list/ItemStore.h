#pragma once

#include <QString>

#include <memory>
#include <vector>

class QPixmap;

namespace solbargo {

// The values of many items, each a fixed number of texts and picture references. Rows
// live in fixed-size chunks so that a long list never holds more than one chunk of spare
// room, and a picture is only referred to, never copied.
class ItemStore {
public:
    ItemStore(int textCount, int pictureCount);

    int count() const { return m_count; }
    int append();
    void removeAt(int row);
    void clear();

    QString &text(int row, int slot) { return chunk(row).texts[offset(row) * m_textCount + slot]; }
    const QString &text(int row, int slot) const { return chunk(row).texts[offset(row) * m_textCount + slot]; }
    const QPixmap *&picture(int row, int slot) { return chunk(row).pictures[offset(row) * m_pictureCount + slot]; }
    const QPixmap *picture(int row, int slot) const { return chunk(row).pictures[offset(row) * m_pictureCount + slot]; }

private:
    static constexpr int ChunkRows = 1024;
    struct Chunk {
        std::unique_ptr<QString[]> texts;
        std::unique_ptr<const QPixmap *[]> pictures;
    };

    Chunk &chunk(int row) { return m_chunks[static_cast<size_t>(row / ChunkRows)]; }
    const Chunk &chunk(int row) const { return m_chunks[static_cast<size_t>(row / ChunkRows)]; }
    static int offset(int row) { return row % ChunkRows; }

    int m_textCount;
    int m_pictureCount;
    int m_count = 0;
    std::vector<Chunk> m_chunks;
};

} // namespace solbargo
