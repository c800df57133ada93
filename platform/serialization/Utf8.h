#pragma once
// Strict UTF-8 check, as .NET's decoder applies it: no stray continuation bytes, no overlong forms,
// no encoded surrogates, nothing above U+10FFFF, no cut sequence.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Engine::Nrbf {

bool IsValidUtf8(const std::uint8_t* data, std::size_t size);
// No byte above 0x7f (and so valid UTF-8).
bool IsAscii(const std::uint8_t* data, std::size_t size);
inline bool IsValidUtf8(std::string_view text) {
    return IsValidUtf8(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

} // namespace Engine::Nrbf
