#pragma once
// Slab allocation for engine objects (every GameObject and Component comes from here through
// Object's operator new) and their small bookkeeping blocks (life blocks, component lists).
// A board of ten thousand cards makes twenty thousand objects at once: from the slabs each
// block costs a pointer bump or pop instead of a heap call, the blocks of one size lie one after
// another in memory in the order they were made, and a slab whose blocks are all freed (a
// board or a world torn down) is handed out from its start again, so the next board is laid
// out the same way in memory that is already mapped. Larger blocks (the lists of a big board:
// a parent's children, the board's cells) are kept by power-of-two size once freed, so a
// rebuilt board finds them mapped too; the heap would unmap them and every page would fault
// in again. Nothing is returned to the heap: the pool keeps its high-water mark. Main thread
// only, like the rest of the object model.
//
// The sanitizer build keeps the pool (it is the allocator the game runs on) and tells
// AddressSanitizer which bytes are live: blocks never handed out, released blocks and the tail of
// a block beyond the size asked for are poisoned, so a use after free, or past the end, of a
// pooled object is reported as it would be for a heap one. Free-list links sit in poisoned
// blocks and are read and written with the poison lifted around that one access.
#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SB_OBJECT_POOL_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SB_OBJECT_POOL_POISON 1
#endif
#endif
#ifdef SB_OBJECT_POOL_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace Engine::ObjectPool {

// Requests up to this size come from slabs; larger ones up to kLargestKept are kept by
// power-of-two size when freed; beyond that they go to the heap and back.
inline constexpr std::size_t kLargestPooled = 1024;
inline constexpr std::size_t kLargestKept = std::size_t{1} << 20;
// Every pooled block is aligned to this.
inline constexpr std::size_t kBlockAlign = 16;

namespace detail {
inline constexpr std::size_t kClasses = kLargestPooled / kBlockAlign;
// Slabs are aligned to their size, so a block finds its slab by masking its address.
inline constexpr std::size_t kSlabBytes = 64 * 1024;
inline constexpr std::size_t kSlabHeader = 64;

struct FreeBlock {
    FreeBlock* next;
};

#ifdef SB_OBJECT_POOL_POISON
inline void Poison(const void* p, std::size_t n) {
    ASAN_POISON_MEMORY_REGION(p, n);
}
inline void Unpoison(const void* p, std::size_t n) {
    ASAN_UNPOISON_MEMORY_REGION(p, n);
}
#else
inline void Poison(const void*, std::size_t) {}
inline void Unpoison(const void*, std::size_t) {}
#endif
// The link of a free block, which stays poisoned: lifted for the read only.
inline FreeBlock* NextOf(FreeBlock* b) {
    Unpoison(b, sizeof(FreeBlock));
    FreeBlock* next = b->next;
    Poison(b, sizeof(FreeBlock));
    return next;
}
// Makes a released block of `blockBytes` a free-list entry in front of `next`; it ends poisoned.
inline FreeBlock* Link(void* block, std::size_t blockBytes, FreeBlock* next) {
    Unpoison(block, sizeof(FreeBlock));
    FreeBlock* b = new (block) FreeBlock{next};
    Poison(block, blockBytes);
    return b;
}
struct Slab {
    FreeBlock* free = nullptr; // blocks released while others of the slab are still in use
    char* bump = nullptr;      // the part never handed out since the slab was last empty
    char* end = nullptr;
    std::uint32_t live = 0; // blocks handed out and not released
    std::uint32_t sizeClass = 0;
    Slab* nextOpen = nullptr; // the class's slabs with room, other than its current one
    bool open = false;        // on that list
};
static_assert(sizeof(Slab) <= kSlabHeader);
// The current slab's state lives here while it is current, not in its header: the headers of
// all slabs sit at 64 KiB-aligned addresses, which share a handful of cache sets, so handing out
// a block must not touch one. The slab's own fields are brought up to date when it stops being
// current.
struct SizeClass {
    Slab* current = nullptr;   // where requests are served
    Slab* open = nullptr;      // slabs with room to go on with when the current one is full
    FreeBlock* free = nullptr; // the current slab's released blocks
    char* bump = nullptr;      // the current slab's part never handed out
    char* end = nullptr;
    std::int32_t handed = 0; // blocks of the current slab handed out less released, not in its `live`
};
// Kept large blocks: 2 KiB, 4 KiB, ... kLargestKept.
inline constexpr int kLargeClasses = 10;
struct Pool {
    SizeClass classes[kClasses];
    FreeBlock* large[kLargeClasses] = {};
    std::size_t inUse = 0;
};
// Constant-initialised and trivially destructible: usable from any static constructor or
// destructor, whatever the order.
extern constinit Pool g_pool;

constexpr std::size_t ClassOf(std::size_t bytes) {
    return bytes == 0 ? 0 : (bytes - 1) / kBlockAlign;
}
constexpr std::size_t BlockBytes(std::size_t sizeClass) {
    return (sizeClass + 1) * kBlockAlign;
}
inline Slab* SlabOf(const void* block) {
    return reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~(kSlabBytes - 1));
}
// A block from another slab of the class (an open one or a new one), or a large block.
void* AllocateSlow(std::size_t bytes);
void ReleaseLarge(void* block, std::size_t bytes) noexcept;
// A released block's slab had been full and is not the current one: it has room again.
void Reopen(Slab* slab);
} // namespace detail

inline void* Allocate(std::size_t bytes) {
    if (bytes <= kLargestPooled) {
        detail::SizeClass& c = detail::g_pool.classes[detail::ClassOf(bytes)];
        void* p = nullptr;
        if (detail::FreeBlock* b = c.free) {
            c.free = detail::NextOf(b);
            p = b;
        } else if (c.bump != c.end) {
            p = c.bump;
            c.bump += detail::BlockBytes(detail::ClassOf(bytes));
        }
        if (p) {
            ++c.handed;
            ++detail::g_pool.inUse;
            detail::Unpoison(p, bytes);
            return p;
        }
    }
    return detail::AllocateSlow(bytes);
}

// `bytes` is the size that was asked of Allocate.
inline void Release(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes > kLargestPooled) return detail::ReleaseLarge(block, bytes);
    detail::Slab* s = detail::SlabOf(block);
    detail::SizeClass& c = detail::g_pool.classes[s->sizeClass];
    const std::size_t blockBytes = detail::BlockBytes(s->sizeClass);
    --detail::g_pool.inUse;
    if (s == c.current) {
        if (static_cast<std::int64_t>(s->live) + c.handed == 1) {
            // All of it is free again: hand it out from the start, in order.
            s->live = 0;
            c.handed = 0;
            c.free = nullptr;
            c.bump = reinterpret_cast<char*>(s) + detail::kSlabHeader;
            detail::Poison(block, blockBytes);
        } else {
            c.free = detail::Link(block, blockBytes, c.free);
            --c.handed;
        }
        return;
    }
    if (--s->live == 0) {
        s->free = nullptr;
        s->bump = reinterpret_cast<char*>(s) + detail::kSlabHeader;
        detail::Poison(block, blockBytes);
    } else {
        s->free = detail::Link(block, blockBytes, s->free);
    }
    if (!s->open) detail::Reopen(s);
}

// Whether the sanitizer watches the pool's blocks (poisoned while free).
constexpr bool Poisoned() {
#ifdef SB_OBJECT_POOL_POISON
    return true;
#else
    return false;
#endif
}
// Pooled blocks handed out and not yet released.
inline std::size_t BlocksInUse() {
    return detail::g_pool.inUse;
}

// For containers and control blocks that belong to objects.
template <class T> struct Allocator {
    using value_type = T;
    static_assert(alignof(T) <= kBlockAlign, "over-aligned types are not pooled");
    Allocator() = default;
    template <class U> Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Release(p, n * sizeof(T)); }
    template <class U> bool operator==(const Allocator<U>&) const noexcept { return true; }
};

} // namespace Engine::ObjectPool
