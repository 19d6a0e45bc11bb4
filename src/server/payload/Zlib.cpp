#include "server/payload/Zlib.h"

#include "server/payload/MemoryBudget.h"
#include "server/payload/PayloadError.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <memory>

namespace solbargo::payload {
namespace {

struct Decompressor {
    Decompressor() : d(libdeflate_alloc_decompressor())
    {
        if (d == nullptr)
            throw std::bad_alloc();
    }
    ~Decompressor() { libdeflate_free_decompressor(d); }
    Decompressor(const Decompressor &) = delete;
    Decompressor &operator=(const Decompressor &) = delete;
    libdeflate_decompressor *d;
};

// libdeflate only says "bad data": zlib tells what is wrong.
[[noreturn]] void explainFailure(std::string_view input, std::size_t cap)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw PayloadError("zlib stream could not be inflated");
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.data()));
    z.avail_in = static_cast<uInt>(std::min<std::size_t>(input.size(), UINT32_MAX));
    unsigned char sink[16384];
    int rc;
    do {
        z.next_out = sink;
        z.avail_out = sizeof sink;
        rc = inflate(&z, Z_NO_FLUSH);
    } while (rc == Z_OK && z.total_out <= cap);
    const std::string message = z.msg != nullptr ? z.msg : "";
    const auto at = z.total_in;
    inflateEnd(&z);
    if (rc == Z_OK)
        throw PayloadError("corrupt zlib stream: it would inflate past " + std::to_string(cap) + " bytes");
    if (rc == Z_BUF_ERROR)
        throw PayloadError("truncated zlib stream: it ends after " + std::to_string(input.size()) + " bytes");
    if (rc == Z_STREAM_END)
        throw PayloadError(std::to_string(input.size() - at) + " bytes after the end of the zlib stream");
    throw PayloadError("corrupt zlib stream: " + (message.empty() ? std::string("bad data") : message) + " near byte "
                       + std::to_string(at));
}

} // namespace

InflatedBytes inflateCapped(std::string_view input, std::size_t cap, const std::shared_ptr<BufferPool> &pool,
                            MemoryBudget *budget)
{
    const bool budgetBinds = budget != nullptr && budget->left() < cap;
    if (budgetBinds)
        cap = budget->left();
    if (input.size() < 2)
        throw PayloadError("truncated zlib stream: " + std::to_string(input.size()) + " bytes");
    thread_local Decompressor decompressor;
    // libdeflate inflates in one pass into a buffer that must hold the whole result. No
    // stream inflates more than 1032 times (deflate's longest match per bit), but a buffer
    // of that bound would be far too large for a pool to keep: first try room for what a
    // dataset usually gives, then, when that is not enough, the bound.
    const std::size_t bound = input.size() > (SIZE_MAX - 1024) / 1032 ? SIZE_MAX : input.size() * 1032 + 1024;
    const std::size_t usual = input.size() > bound / 16 ? bound : std::max<std::size_t>(input.size() * 16, 1 << 16);
    for (const std::size_t room : {std::min(cap, usual), std::min(cap, bound)}) {
        RawBuffer buffer(pool);
        buffer.reserve(std::max<std::size_t>(room, 1));
        const std::size_t capacity = std::min(cap, buffer.capacity());
        std::size_t consumed = 0;
        std::size_t produced = 0;
        const auto rc = libdeflate_zlib_decompress_ex(decompressor.d, input.data(), input.size(), buffer.data(),
                                                      capacity, &consumed, &produced);
        if (rc == LIBDEFLATE_SUCCESS) {
            if (consumed != input.size())
                throw PayloadError(std::to_string(input.size() - consumed) + " bytes after the end of the zlib stream");
            buffer.extend(produced);
            if (budget != nullptr)
                budget->charge(produced);
            return InflatedBytes(std::move(buffer));
        }
        if (rc != LIBDEFLATE_INSUFFICIENT_SPACE)
            break;
        if (capacity == cap && budgetBinds)
            budget->exceeded();
        if (capacity == cap)
            throw PayloadError("dataset larger than " + std::to_string(cap) + " bytes once inflated");
    }
    explainFailure(input, cap);
}

namespace {

struct Compressor {
    explicit Compressor(int level) : c(libdeflate_alloc_compressor(level))
    {
        if (c == nullptr)
            throw std::bad_alloc();
    }
    ~Compressor() { libdeflate_free_compressor(c); }
    Compressor(const Compressor &) = delete;
    Compressor &operator=(const Compressor &) = delete;
    libdeflate_compressor *c;
};

// The output buffer has room for the worst case but is left unwritten, so that only the
// pages the compressed data reaches are touched; the result is copied out at its size.
std::string deflateWith(const Compressor &compressor, std::string_view bytes)
{
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.c, bytes.size());
    const auto buffer = std::make_unique_for_overwrite<char[]>(bound);
    const std::size_t size = libdeflate_zlib_compress(compressor.c, bytes.data(), bytes.size(), buffer.get(), bound);
    if (size == 0)
        throw PayloadError("the dataset could not be compressed");
    return std::string(buffer.get(), size);
}

} // namespace

std::string deflateDefault(std::string_view bytes)
{
    // libdeflate at zlib's default level 6: the same stream header (78 9C), a few times faster.
    thread_local Compressor compressor(6);
    return deflateWith(compressor, bytes);
}

std::string deflateFast(std::string_view bytes)
{
    thread_local Compressor compressor(1);
    return deflateWith(compressor, bytes);
}

} // namespace solbargo::payload
