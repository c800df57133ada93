#include "engine/core/ObjectPool.h"

#include <bit>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Engine::ObjectPool::detail {

constinit Pool g_pool;

namespace {

// Slabs are taken from the heap in arenas of 2 MiB, aligned to that, which the kernel is asked
// to back with one huge page: a board's thousands of objects then share a few TLB entries
// instead of one per 4 KiB page. Unused slabs wait here for any class.
constexpr std::size_t kArenaBytes = std::size_t{2} << 20;
constexpr std::size_t kSlabsPerArena = kArenaBytes / kSlabBytes;
Slab* g_spare = nullptr;

Slab* NewSlab(std::size_t sizeClass) {
    if (!g_spare) {
        char* arena = static_cast<char*>(::operator new (kArenaBytes, std::align_val_t{kArenaBytes}));
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        madvise(arena, kArenaBytes, MADV_HUGEPAGE); // a hint: without huge pages nothing changes
#endif
        for (std::size_t i = kSlabsPerArena; i-- > 0;) {
            Slab* s = new (arena + i * kSlabBytes) Slab{};
            s->nextOpen = g_spare;
            g_spare = s;
        }
    }
    Slab* s = g_spare;
    g_spare = s->nextOpen;
    const std::size_t blockBytes = BlockBytes(sizeClass);
    char* start = reinterpret_cast<char*>(s) + kSlabHeader;
    *s = Slab{};
    s->bump = start;
    s->end = start + (kSlabBytes - kSlabHeader) / blockBytes * blockBytes;
    s->sizeClass = static_cast<std::uint32_t>(sizeClass);
    Poison(start, kSlabBytes - kSlabHeader);
    return s;
}

// 1025 .. 2048 bytes: 0, 2049 .. 4096: 1, and so on.
int LargeClassOf(std::size_t bytes) {
    return static_cast<int>(std::bit_width(bytes - 1)) - 11;
}

void* AllocateLarge(std::size_t bytes) {
    if (bytes > kLargestKept) return ::operator new(bytes);
    ++g_pool.inUse;
    FreeBlock*& kept = g_pool.large[LargeClassOf(bytes)];
    if (FreeBlock* b = kept) {
        kept = b->next;
        Unpoison(b, bytes);
        return b;
    }
    void* p = ::operator new (std::size_t{2048} << LargeClassOf(bytes));
    Poison(static_cast<char*>(p) + bytes, (std::size_t{2048} << LargeClassOf(bytes)) - bytes);
    return p;
}

} // namespace

void ReleaseLarge(void* block, std::size_t bytes) noexcept {
    if (bytes > kLargestKept) {
        ::operator delete(block); // unsized: clang leaves sized deallocation off by default
        return;
    }
    --g_pool.inUse;
    FreeBlock*& kept = g_pool.large[LargeClassOf(bytes)];
    // The link word stays readable: these blocks are the heap's, and the leak checker finds a
    // kept one only through the link in the block before it.
    Unpoison(block, sizeof(FreeBlock));
    kept = new (block) FreeBlock{kept};
    Poison(static_cast<char*>(block) + kBlockAlign, (std::size_t{2048} << LargeClassOf(bytes)) - kBlockAlign);
}

void* AllocateSlow(std::size_t bytes) {
    if (bytes > kLargestPooled) return AllocateLarge(bytes);
    const std::size_t k = ClassOf(bytes);
    SizeClass& c = g_pool.classes[k];
    // The current slab is full (or there is none yet): its state goes back into its header, and
    // requests go on with a slab that has room. The full one is put back on the open list when
    // one of its blocks is released.
    if (Slab* full = c.current) {
        full->live = static_cast<std::uint32_t>(static_cast<std::int64_t>(full->live) + c.handed);
        full->free = c.free;
        full->bump = c.bump;
    }
    Slab* s = c.open;
    if (s) {
        c.open = s->nextOpen;
        s->nextOpen = nullptr;
        s->open = false;
    } else {
        s = NewSlab(k);
    }
    c.current = s;
    c.free = s->free;
    c.bump = s->bump;
    c.end = s->end;
    c.handed = 0;
    s->free = nullptr;
    void* p;
    if (FreeBlock* b = c.free) {
        c.free = NextOf(b);
        p = b;
    } else {
        p = c.bump;
        c.bump += BlockBytes(k);
    }
    ++c.handed;
    ++g_pool.inUse;
    Unpoison(p, bytes);
    return p;
}

void Reopen(Slab* slab) {
    SizeClass& c = g_pool.classes[slab->sizeClass];
    slab->open = true;
    slab->nextOpen = c.open;
    c.open = slab;
}

} // namespace Engine::ObjectPool::detail
