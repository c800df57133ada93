#pragma once
// The reader's table of object ids: what each id read so far names (internal to the reader).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine::Nrbf::detail {

// What an object id names.
struct Entry {
    enum class Kind : std::uint8_t { None, Object, Enum, Array, String };
    const void* target = nullptr; // ClassObject / Array; for Enum and String the Value holding it
    std::int32_t layout = -1;     // class records: index of their metadata (for ClassWithId), else -1
    Kind kind = Kind::None;
};

struct Slot {
    std::int32_t id = 0;
    bool used = false;
    Entry entry{};
};

// Object ids to entries. .NET numbers records 1, 2, 3, ... (value types -1, -2, ...), so ids near
// zero index a flat table directly; any other id goes to an open-addressing hash table. Both live
// in storage the caller keeps between reads.
class EntryTable {
public:
    // The flat table covers ids whose folded number is below dense, which bounds its memory.
    // flat comes empty (all None) from the previous read's Reset.
    EntryTable(std::vector<Entry>& flat, std::vector<Slot>& slots, std::size_t dense)
        : flat_(flat), slots_(slots), dense_(dense) {
        slots_.clear();
    }

    // Empties the flat table for the next read, keeping its size.
    void Reset() {
        std::fill(flat_.begin(), flat_.begin() + static_cast<std::ptrdiff_t>(used_), Entry{});
        used_ = 0;
    }

    const Entry* Find(std::int32_t id) const {
        const std::uint64_t n = Fold(id);
        if (n < used_) return flat_[n].kind != Entry::Kind::None ? &flat_[n] : nullptr;
        if (n < dense_ || slots_.empty()) return nullptr;
        for (std::size_t i = Hash(id);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[i];
            if (!slot.used) return nullptr;
            if (slot.id == id) return &slot.entry;
        }
    }

    // false when the id is already there. The fields are stored one by one: copying a whole Entry
    // just assembled on the stack reads it back in pieces that do not match how it was written.
    bool Insert(std::int32_t id, const void* target, std::int32_t layout, Entry::Kind kind) {
        const std::uint64_t n = Fold(id);
        if (n >= flat_.size()) [[unlikely]]
            return InsertFar(id, {target, layout, kind});
        used_ = std::max(used_, static_cast<std::size_t>(n) + 1);
        Entry& e = flat_[n];
        if (e.kind != Entry::Kind::None) return false;
        e.target = target;
        e.layout = layout;
        e.kind = kind;
        return true;
    }

private:
    // An id beyond the flat table as it is: grows it, or goes to the hash table.
    [[gnu::noinline]] bool InsertFar(std::int32_t id, const Entry& entry) {
        const std::uint64_t n = Fold(id);
        if (n < dense_) {
            flat_.resize(static_cast<std::size_t>(
                std::min<std::uint64_t>(dense_, std::max<std::uint64_t>({n + 1, 2 * flat_.size(), 256}))));
            return Insert(id, entry.target, entry.layout, entry.kind);
        }
        if (slots_.empty()) slots_.assign(64, Slot{});
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        for (std::size_t i = Hash(id);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& slot = slots_[i];
            if (!slot.used) {
                slot = {id, true, entry};
                ++count_;
                return true;
            }
            if (slot.id == id) return false;
        }
    }

    // 1, -1, 2, -2, ... to 2, 1, 4, 3, ...
    static std::uint64_t Fold(std::int32_t id) {
        const auto v = static_cast<std::int64_t>(id);
        return v >= 0 ? static_cast<std::uint64_t>(2 * v) : static_cast<std::uint64_t>(-2 * v - 1);
    }

    std::size_t Hash(std::int32_t id) const {
        return (static_cast<std::uint32_t>(id) * 2654435761u) & (slots_.size() - 1);
    }

    void Grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        count_ = 0;
        for (const Slot& slot : old) {
            if (slot.used) InsertFar(slot.id, slot.entry);
        }
    }

    std::vector<Entry>& flat_;
    std::vector<Slot>& slots_;
    std::size_t dense_;
    std::size_t used_ = 0; // entries past it are all None
    std::size_t count_ = 0;
};

} // namespace Engine::Nrbf::detail
