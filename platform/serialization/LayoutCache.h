#pragma once
// Class metadata already decoded, for a program that reads streams of the same classes again and
// again: a class record that matches one seen before byte for byte, under the same library names,
// shares that layout instead of decoding it again (BinaryFormatter caches its type metadata too).
// Bounded in entries and key size; not thread-safe (one per thread).
#include "serialization/NrbfTypes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine::Nrbf {

class LayoutCache {
public:
    // A library record of the stream: its id and name.
    using Library = std::pair<std::int32_t, std::string_view>;

    explicit LayoutCache(std::size_t maxEntries = 64) : maxEntries_(maxEntries) {}

    // The layout stored for exactly these record bytes under exactly these libraries, or null.
    LayoutPtr Find(std::span<const std::uint8_t> record, std::span<const Library> libraries) const;
    // Ignored when full or when the record is larger than 4 KiB.
    void Insert(std::span<const std::uint8_t> record, std::span<const Library> libraries, LayoutPtr layout);

    std::size_t Size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        std::vector<std::uint8_t> record;
        std::vector<std::pair<std::int32_t, std::string>> libraries;
        LayoutPtr layout;
    };
    std::vector<Entry> entries_;
    std::size_t maxEntries_;
};

} // namespace Engine::Nrbf
