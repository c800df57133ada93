/*
 * Keeps a flat list of decoded class records and searches it from the front, comparing the record
 * bytes and then the libraries in order. Insert copies both parts of the key, since the stream
 * they came from may be gone by the next Find.
 */
#include "serialization/LayoutCache.h"

#include <algorithm>

namespace Engine::Nrbf {

LayoutPtr LayoutCache::Find(std::span<const std::uint8_t> record, std::span<const Library> libraries) const {
    for (const Entry& entry : entries_) {
        // Sizes must match first: std::equal reads as many bytes from the entry as the record has.
        if (entry.record.size() != record.size() || entry.libraries.size() != libraries.size() ||
            !std::equal(record.begin(), record.end(), entry.record.begin())) {
            continue;
        }
        const bool sameLibraries = std::equal(
            libraries.begin(), libraries.end(), entry.libraries.begin(),
            [](const Library& a, const auto& b) { return a.first == b.first && a.second == b.second; });
        if (sameLibraries) return entry.layout;
    }
    return nullptr;
}

void LayoutCache::Insert(std::span<const std::uint8_t> record, std::span<const Library> libraries,
                         LayoutPtr layout) {
    // When full, old entries stay and new ones are dropped.
    if (entries_.size() >= maxEntries_ || record.size() > 4096) return;
    Entry entry{{record.begin(), record.end()}, {}, std::move(layout)};
    entry.libraries.reserve(libraries.size());
    for (const Library& lib : libraries)
        entry.libraries.emplace_back(lib.first, std::string(lib.second));
    entries_.push_back(std::move(entry));
}

} // namespace Engine::Nrbf
