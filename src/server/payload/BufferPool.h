#pragma once

#include <cstddef>
#include <map>
#include <mutex>

namespace solbargo::payload {

// Large buffers kept for the next reply. Decoding a catalogue writes tens of megabytes; on
// the virtual machines we run on, the first touch of freshly mapped pages costs more than
// the decoding itself, and the allocator maps and unmaps buffers of that size every time.
// A table that lets go of its data gives its buffers back here, and the next reply of the
// same kind takes the same pages again. Thread-safe: replies are decoded on pool threads
// and tables released on the window's thread.
class BufferPool {
public:
    // Smaller buffers are left to the allocator, which reuses them well by itself.
    static constexpr std::size_t kSmallest = std::size_t(64) << 10;

    // Keeps at most `keptCap` bytes of buffers nobody uses.
    explicit BufferPool(std::size_t keptCap);
    ~BufferPool();
    BufferPool(const BufferPool &) = delete;
    BufferPool &operator=(const BufferPool &) = delete;

    struct Block {
        char *data;
        std::size_t capacity;
    };
    // A buffer of at least `bytes` (at least kSmallest), unwritten: a kept one not much
    // larger than asked when there is one, else a new one.
    Block take(std::size_t bytes);
    // Takes back a buffer from take(); it is kept while the kept total stays within the cap.
    void give(Block block);

    std::size_t keptBytes() const;

private:
    mutable std::mutex m_mutex;
    std::multimap<std::size_t, char *> m_kept; // by capacity
    std::size_t m_keptBytes = 0;
    std::size_t m_keptCap;
};

} // namespace solbargo::payload
