#pragma once
// A lock-free queue of fixed size between one producing thread and one consuming thread (the
// game thread's commands to the audio thread): no lock and no allocation on either side, so
// the audio thread never waits for the game. One slot stays free to tell full from empty, so
// it holds Slots - 1 items.
#include <array>
#include <atomic>
#include <cstddef>

namespace Engine {

template <class T, size_t Slots> class SpscQueue {
    static_assert(Slots >= 2, "a queue needs a free slot besides the ones it holds");

public:
    static constexpr size_t Capacity = Slots - 1;

    // Producer only. False when full: nothing is written.
    bool Push(const T& item) {
        size_t h = head_.load(std::memory_order_relaxed);
        size_t next = (h + 1) % buf_.size();
        if (next == tail_.load(std::memory_order_acquire)) return false;
        buf_[h] = item;
        head_.store(next, std::memory_order_release);
        return true;
    }
    // Consumer only. False when empty.
    bool Pop(T& item) {
        size_t t = tail_.load(std::memory_order_relaxed);
        if (t == head_.load(std::memory_order_acquire)) return false;
        item = buf_[t];
        tail_.store((t + 1) % buf_.size(), std::memory_order_release);
        return true;
    }

private:
    std::array<T, Slots> buf_;
    std::atomic<size_t> head_{0}, tail_{0};
};

} // namespace Engine
