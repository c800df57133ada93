// The object pool: blocks that never overlap and keep what is written in them, a world torn
// down gives every pooled block back, and the objects of a rebuilt world lie one after another
// again. The sanitizer build runs the same pool and sees its free blocks as poisoned.
#include "engine/core/ObjectPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace Engine;

namespace {

class Marker : public Component {
public:
    int value = 7;
};

TEST(ObjectPoolTest, BlocksOfEverySizeAreAlignedDisjointAndKeepTheirContents) {
    // Sizes on both sides of every boundary: the smallest class, a class edge, the largest
    // slab class, the kept large blocks, and (now and then) beyond what is kept.
    const std::vector<size_t> sizes{1, 16, 17, 200, 1024, 1025, 4096, 70000, 1, 48, 17, 1000};
    struct Block {
        unsigned char* p;
        size_t size;
        unsigned char fill;
    };
    std::vector<Block> live;
    Random::InitState(3);
    // Random interleaved requests and releases; every block is filled with its own byte and
    // checked when released, so an overlap or a reused live block shows.
    for (int step = 0; step < 4000; ++step) {
        const bool release = !live.empty() && Random::Range(0, 3) == 0;
        if (release) {
            const size_t i = static_cast<size_t>(Random::Range(0, static_cast<int>(live.size())));
            const Block b = live[i];
            for (size_t k = 0; k < b.size; ++k)
                ASSERT_EQ(b.p[k], b.fill) << "size " << b.size;
            ObjectPool::Release(b.p, b.size);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            const size_t size = step % 500 == 0 ? ObjectPool::kLargestKept + 1
                                                : sizes[static_cast<size_t>(step) % sizes.size()];
            auto* p = static_cast<unsigned char*>(ObjectPool::Allocate(size));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % ObjectPool::kBlockAlign, 0u);
            const auto fill = static_cast<unsigned char>(step);
            std::memset(p, fill, size);
            live.push_back({p, size, fill});
        }
    }
    for (const Block& b : live) {
        for (size_t k = 0; k < b.size; ++k)
            ASSERT_EQ(b.p[k], b.fill);
        ObjectPool::Release(b.p, b.size);
    }
}

TEST(ObjectPoolTest, ATornDownWorldGivesBackEveryPooledBlock) {
    World::Reset();
    const size_t before = ObjectPool::BlocksInUse();
    Scenes::CreateScene("s");
    GameObject* root = GameObject::Create("root");
    for (int i = 0; i < 300; ++i) {
        GameObject* go = GameObject::Create("child", root->transform());
        go->AddComponent<Marker>();
    }
    Ref<Marker> held(root->transform()->GetChild(5)->gameObject()->GetComponent<Marker>());
    World::Reset();
    EXPECT_FALSE(held);
    held.Reset(); // the last hold on a life block
    EXPECT_EQ(ObjectPool::BlocksInUse(), before);
}

TEST(ObjectPoolTest, ARebuiltWorldLaysItsObjectsOutOneAfterAnother) {
    for (int round = 0; round < 2; ++round) {
        World::Reset();
        Scenes::CreateScene("s");
        std::vector<uintptr_t> objects, markers;
        // An object and its Transform share one block, the Transform right behind the object.
        const size_t head =
            (sizeof(GameObject) + alignof(Transform) - 1) / alignof(Transform) * alignof(Transform);
        for (int i = 0; i < 40; ++i) {
            GameObject* go = GameObject::Create("card");
            objects.push_back(reinterpret_cast<uintptr_t>(go));
            EXPECT_EQ(reinterpret_cast<uintptr_t>(go->transform()), objects.back() + head);
            markers.push_back(reinterpret_cast<uintptr_t>(go->AddComponent<Marker>()));
        }
        // After the reset every slab of these sizes is empty, so they are handed out in order.
        for (size_t i = 1; i < objects.size(); ++i) {
            EXPECT_EQ(objects[i] - objects[i - 1], (head + sizeof(Transform) + 15) / 16 * 16)
                << round << " " << i;
            EXPECT_EQ(markers[i] - markers[i - 1], (sizeof(Marker) + 15) / 16 * 16) << round << " " << i;
        }
    }
    World::Reset();
}

TEST(ObjectPoolTest, AFreedLargeBlockIsKeptForTheNextRequestOfItsSize) {
    void* a = ObjectPool::Allocate(100000);
    ObjectPool::Release(a, 100000);
    void* b = ObjectPool::Allocate(120000); // the same power of two
    EXPECT_EQ(a, b);
    ObjectPool::Release(b, 120000);
}

#ifdef SB_OBJECT_POOL_POISON
// The sanitizer build watches the pool: what is not handed out is poisoned, to the byte.
TEST(ObjectPoolTest, TheSanitizerSeesFreedAndUnusedBlocks) {
    char* a = static_cast<char*>(ObjectPool::Allocate(24));
    char* b = static_cast<char*>(ObjectPool::Allocate(24));
    EXPECT_FALSE(__asan_region_is_poisoned(a, 24));
    EXPECT_TRUE(__asan_address_is_poisoned(a + 24)) << "the tail beyond the size asked for";
    ObjectPool::Release(a, 24);
    EXPECT_TRUE(__asan_address_is_poisoned(a));
    EXPECT_TRUE(__asan_address_is_poisoned(a + 8));
    char* c = static_cast<char*>(ObjectPool::Allocate(20)); // takes the released block again
    EXPECT_EQ(c, a);
    EXPECT_FALSE(__asan_region_is_poisoned(c, 20));
    ObjectPool::Release(c, 20);
    ObjectPool::Release(b, 24);

    void* big = ObjectPool::Allocate(3000);
    ObjectPool::Release(big, 3000);
    EXPECT_TRUE(__asan_address_is_poisoned(static_cast<char*>(big) + 100)) << "a kept large block";
}

TEST(ObjectPoolDeathTest, UsingADestroyedObjectIsReported) {
    World::Reset();
    Scenes::CreateScene("s");
    Marker* m = GameObject::Create("card")->AddComponent<Marker>();
    Object::DestroyImmediate(m->gameObject());
    EXPECT_DEATH({ [[maybe_unused]] volatile int v = *reinterpret_cast<volatile int*>(m); },
                 "use-after-poison");
    World::Reset();
}
#endif

} // namespace
