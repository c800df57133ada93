// The queue between the game thread and the audio thread, on its own.
#include "engine/audio/SpscQueue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace {

using Engine::SpscQueue;

TEST(SpscQueueTest, ItemsComeOutInTheOrderTheyWentIn) {
    SpscQueue<int, 8> q;
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(q.Push(i * 10));
    int out = 0;
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(q.Pop(out));
        EXPECT_EQ(out, i * 10);
    }
    out = -1;
    EXPECT_FALSE(q.Pop(out)) << "an empty queue hands nothing out";
    EXPECT_EQ(out, -1) << "a failed pop leaves its argument alone";
}

TEST(SpscQueueTest, AFullQueueRefusesWithoutLosingWhatItHolds) {
    SpscQueue<int, 4> q;
    static_assert(SpscQueue<int, 4>::Capacity == 3);
    EXPECT_TRUE(q.Push(1));
    EXPECT_TRUE(q.Push(2));
    EXPECT_TRUE(q.Push(3));
    EXPECT_FALSE(q.Push(4));
    int out = 0;
    ASSERT_TRUE(q.Pop(out));
    EXPECT_EQ(out, 1);
    // One taken, one room: the refused item was not written over anything.
    EXPECT_TRUE(q.Push(5));
    EXPECT_FALSE(q.Push(6));
    std::vector<int> rest;
    while (q.Pop(out))
        rest.push_back(out);
    EXPECT_EQ(rest, (std::vector<int>{2, 3, 5}));
}

TEST(SpscQueueTest, IndicesWrapAroundTheRing) {
    // Every fill level at every starting slot: pushes and pops cross the end of the ring many
    // times over.
    SpscQueue<int, 5> q;
    int next = 0, expected = 0, out = 0;
    for (int round = 0; round < 40; ++round) {
        const int n = 1 + round % 4;
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(q.Push(next++));
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(q.Pop(out));
            ASSERT_EQ(out, expected++);
        }
        ASSERT_FALSE(q.Pop(out));
    }
    // Filled to capacity from a slot in the middle of the ring.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(q.Push(next++));
    EXPECT_FALSE(q.Push(next));
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(q.Pop(out));
        EXPECT_EQ(out, expected++);
    }
}

struct Item {
    uint64_t sequence = 0;
    uint64_t check = 0; // a second word, so a torn copy shows
};

TEST(SpscQueueTest, AProducerAndAConsumerOnTwoThreadsPassEveryItemOnceInOrder) {
    // A small ring, so the producer keeps finding it full and the consumer keeps finding it
    // empty.
    SpscQueue<Item, 16> q;
    constexpr uint64_t kItems = 200000;
    std::thread producer([&q] {
        for (uint64_t i = 0; i < kItems; ++i) {
            const Item item{i, ~i};
            while (!q.Push(item))
                std::this_thread::yield();
        }
    });
    uint64_t expected = 0, disorder = 0, torn = 0;
    Item item;
    while (expected < kItems) {
        if (!q.Pop(item)) {
            std::this_thread::yield();
            continue;
        }
        disorder += item.sequence != expected;
        torn += item.check != ~item.sequence;
        expected = item.sequence + 1;
    }
    producer.join();
    EXPECT_EQ(disorder, 0u);
    EXPECT_EQ(torn, 0u);
    EXPECT_FALSE(q.Pop(item)) << "nothing is left over";
}

} // namespace
