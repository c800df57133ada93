#include "serialization/LayoutCache.h"

#include <algorithm>

namespace Engine::Nrbf {

LayoutPtr LayoutCache::Find(std::span<const std::uint8_t> record, const Libraries& libraries) const {
    for (const Entry& entry : entries_) {
        if (entry.record.size() == record.size() &&
            std::equal(record.begin(), record.end(), entry.record.begin()) && entry.libraries == libraries) {
            return entry.layout;
        }
    }
    return nullptr;
}

void LayoutCache::Insert(std::span<const std::uint8_t> record, const Libraries& libraries, LayoutPtr layout) {
    if (entries_.size() >= maxEntries_ || record.size() > 4096) return;
    entries_.push_back({{record.begin(), record.end()}, libraries, std::move(layout)});
}

} // namespace Engine::Nrbf
