// The object pool: blocks that never overlap and keep what is written in them, a world torn
// down gives every pooled block back, and the objects of a rebuilt world lie one after another
// again. (Sanitizer builds bypass the pool; the tests that look at its layout skip there.)
#include "engine/GameObject.h"
#include "engine/ObjectPool.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/World.h"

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
            for (size_t k = 0; k < b.size; ++k) ASSERT_EQ(b.p[k], b.fill) << "size " << b.size;
            ObjectPool::Release(b.p, b.size);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            const size_t size = step % 500 == 0 ? ObjectPool::kLargestKept + 1 : sizes[static_cast<size_t>(step) % sizes.size()];
            auto* p = static_cast<unsigned char*>(ObjectPool::Allocate(size));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % ObjectPool::kBlockAlign, 0u);
            const auto fill = static_cast<unsigned char>(step);
            std::memset(p, fill, size);
            live.push_back({p, size, fill});
        }
    }
    for (const Block& b : live) {
        for (size_t k = 0; k < b.size; ++k) ASSERT_EQ(b.p[k], b.fill);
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
    if (!ObjectPool::Enabled()) GTEST_SKIP() << "the sanitizer build allocates from the heap";
    for (int round = 0; round < 2; ++round) {
        World::Reset();
        Scenes::CreateScene("s");
        std::vector<uintptr_t> objects, markers;
        // An object and its Transform share one block, the Transform right behind the object.
        const size_t head = (sizeof(GameObject) + alignof(Transform) - 1) / alignof(Transform) * alignof(Transform);
        for (int i = 0; i < 40; ++i) {
            GameObject* go = GameObject::Create("card");
            objects.push_back(reinterpret_cast<uintptr_t>(go));
            EXPECT_EQ(reinterpret_cast<uintptr_t>(go->transform()), objects.back() + head);
            markers.push_back(reinterpret_cast<uintptr_t>(go->AddComponent<Marker>()));
        }
        // After the reset every slab of these sizes is empty, so they are handed out in order.
        for (size_t i = 1; i < objects.size(); ++i) {
            EXPECT_EQ(objects[i] - objects[i - 1], (head + sizeof(Transform) + 15) / 16 * 16) << round << " " << i;
            EXPECT_EQ(markers[i] - markers[i - 1], (sizeof(Marker) + 15) / 16 * 16) << round << " " << i;
        }
    }
    World::Reset();
}

TEST(ObjectPoolTest, AFreedLargeBlockIsKeptForTheNextRequestOfItsSize) {
    if (!ObjectPool::Enabled()) GTEST_SKIP() << "the sanitizer build allocates from the heap";
    void* a = ObjectPool::Allocate(100000);
    ObjectPool::Release(a, 100000);
    void* b = ObjectPool::Allocate(120000); // the same power of two
    EXPECT_EQ(a, b);
    ObjectPool::Release(b, 120000);
}

} // namespace
