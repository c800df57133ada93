/*
 * Tests byte ranges for plain ASCII and for well-formed UTF-8. IsValidUtf8 asks IsAscii first and
 * decodes sequences only when some byte has its high bit set.
 */
#include "serialization/Utf8.h"

#include <cstring>

namespace Engine::Nrbf {

bool IsAscii(const std::uint8_t* data, std::size_t size) {
    // ORs all bytes together, so one high bit anywhere survives to the final mask. With 11 bytes,
    // one word and three tail bytes are read; empty input counts as ASCII.
    std::uint64_t high = 0;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        // memcpy because data need not be aligned for a 64-bit read.
        std::memcpy(&word, data + i, 8);
        high |= word;
    }
    std::uint8_t tail = 0;
    for (; i < size; ++i)
        tail |= data[i];
    return ((high & 0x8080808080808080ULL) | (tail & 0x80u)) == 0;
}

bool IsValidUtf8(const std::uint8_t* data, std::size_t size) {
    // Names and most texts are plain ASCII.
    if (IsAscii(data, size)) return true;
    std::size_t i = 0;
    // The bounds test comes first, so a sequence cut off by the end fails without reading past it.
    auto cont = [&](std::size_t at, std::uint8_t lo = 0x80, std::uint8_t hi = 0xbf) {
        return at < size && data[at] >= lo && data[at] <= hi;
    };
    while (i < size) {
        // Plain ASCII eight bytes at a time.
        while (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, data + i, 8);
            if ((word & 0x8080808080808080ULL) != 0) break;
            i += 8;
        }
        // The word loop may have consumed everything, leaving no byte to read.
        if (i == size) break;
        const std::uint8_t c = data[i];
        if (c < 0x80) {
            ++i;
        } else if (c >= 0xc2 && c <= 0xdf) {
            if (!cont(i + 1)) return false;
            i += 2;
        } else if (c >= 0xe0 && c <= 0xef) {
            const std::uint8_t lo = c == 0xe0 ? 0xa0 : 0x80; // overlong below U+0800
            const std::uint8_t hi = c == 0xed ? 0x9f : 0xbf; // surrogates U+D800-U+DFFF
            if (!cont(i + 1, lo, hi) || !cont(i + 2)) return false;
            i += 3;
        } else if (c >= 0xf0 && c <= 0xf4) {
            const std::uint8_t lo = c == 0xf0 ? 0x90 : 0x80; // overlong below U+10000
            const std::uint8_t hi = c == 0xf4 ? 0x8f : 0xbf; // above U+10FFFF
            if (!cont(i + 1, lo, hi) || !cont(i + 2) || !cont(i + 3)) return false;
            i += 4;
        } else {
            // Stray continuation bytes, 0xc0, 0xc1 and bytes above 0xf4 cannot start a sequence.
            return false;
        }
    }
    return true;
}

} // namespace Engine::Nrbf
