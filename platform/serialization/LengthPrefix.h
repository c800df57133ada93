#pragma once
// The length in front of every string of the format: seven bits a byte, lowest first, the top bit
// set while more follow, at most five bytes.
#include <cstddef>
#include <cstdint>

namespace Engine::Nrbf {

constexpr std::size_t LengthPrefixSize(std::size_t n) {
    std::size_t bytes = 1;
    for (std::size_t rest = n >> 7; rest != 0; rest >>= 7)
        ++bytes;
    return bytes;
}

// Writes the prefix at p (room for LengthPrefixSize(n) bytes) and returns the end.
inline std::uint8_t* PutLengthPrefix(std::uint8_t* p, std::uint32_t n) {
    while (n >= 0x80) {
        *p++ = static_cast<std::uint8_t>(n | 0x80);
        n >>= 7;
    }
    *p++ = static_cast<std::uint8_t>(n);
    return p;
}

// Reads a prefix from [p, end) and moves p past it; false when cut short or longer than five
// bytes. Bits beyond 32 are dropped, as the general reader drops them.
inline bool ReadLengthPrefix(const std::uint8_t*& p, const std::uint8_t* end, std::uint32_t& n) {
    n = 0;
    for (int i = 0; i < 5; ++i) {
        if (p == end) return false;
        const std::uint8_t b = *p++;
        n |= static_cast<std::uint32_t>(b & 0x7fu) << (7 * i);
        if ((b & 0x80) == 0) return true;
    }
    return false;
}

} // namespace Engine::Nrbf
