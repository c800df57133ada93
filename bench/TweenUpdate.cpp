// One frame of the tween pass with 2000 running tweens of mixed kinds (moves, single axes,
// scales, rotations, punches, shakes, paths, jumps, colours, counters, delayed calls), as the
// busiest scenes have them. Every target carries a small hierarchy as the game's objects do (a
// fighter's limbs, a card's picture and effects): three children, one with two of its own, so
// each moved target tells its subtree. Goal: under 100 us per frame, and no allocation at all: every
// operator new in the timed loop is counted and the run fails if there is one.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tween/TransformTweens.h"
#include "tween/Tweening.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long long> g_allocations{0};
std::atomic<bool> g_counting{false};

void* Allocate(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace Tweening;
using Engine::Color;
using Engine::Transform;
using Engine::Vector3;

struct Scene {
    std::vector<Transform*> transforms;
    std::vector<float> floats;
    std::vector<int> counters;
    std::vector<Color> colours;
    int tweens = 0;

    explicit Scene(int objects, bool children = true) : floats(objects), counters(objects), colours(objects) {
        Engine::World::Reset();
        Engine::Time::Reset();
        Tweens::Clear();
        Tweens::SetTweensCapacity(2000, 100);
        Tweens::SetRandomSeed(7);
        Engine::Scenes::CreateScene("bench");
        const std::vector<Vector3> path = {{1, 2, 0}, {3, 0, 1}, {4, 1, 0}};
        for (int i = 0; i < objects; ++i) {
            Transform* t = Engine::GameObject::Create("o")->transform();
            transforms.push_back(t);
            if (children) {
                for (int k = 0; k < 3; ++k)
                    Engine::GameObject::Create("part", t);
                Transform* limb = t->GetChild(0);
                Engine::GameObject::Create("tip", limb);
                Engine::GameObject::Create("tip", limb);
            }
            const float d = 0.5f + 0.01f * static_cast<float>(i % 50);
            // Four tweens per object, of a kind chosen by the object's index.
            switch (i % 5) {
            case 0:
                DOLocalMove(t, {3, 1, 0}, d).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
                DOScale(t, 1.2f, d * 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack);
                DOLocalRotate(t, {0, 0, 170}, d).SetLoops(-1, LoopType::Incremental).SetEase(Ease::Linear);
                To([this, i] { return colours[i]; }, [this, i](Color c) { colours[i] = c; }, Color::red(), d)
                    .SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                DOPunchScale(t, {0.2f, 0.2f, 0.2f}, d, 10, 1).SetLoops(-1);
                DOLocalMoveX(t, 2, d).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutElastic);
                DOLocalMoveY(t, 1, d * 1.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutFlash, 4, 0.5f);
                To([this, i] { return counters[i]; }, [this, i](int v) { counters[i] = v; }, 100000, d)
                    .SetLoops(-1);
                break;
            case 2:
                DOShakePosition(t, d, 0.3f).SetLoops(-1);
                DOScaleY(t, 1.5f, d).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBounce);
                To([this, i] { return floats[i]; }, [this, i](float v) { floats[i] = v; }, 1.0f, d)
                    .SetLoops(-1, LoopType::Yoyo)
                    .SetUpdate(true);
                Tweens::DelayedCall(d, [] {}).SetLoops(-1);
                break;
            case 3:
                DOLocalPath(t, path, d * 2).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
                DOShakeRotation(t, d, 20).SetLoops(-1);
                DOScaleX(t, 0.8f, d).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutExpo);
                To([this, i] { return floats[i]; }, [this, i](float v) { floats[i] = v; }, 2.0f, d)
                    .SetLoops(-1, LoopType::Restart)
                    .SetEase(Ease::InOutCirc);
                break;
            default:
                // A jump is a sequence of three tweens: four tweens with the colour fade.
                DOLocalJump(t, {2, 0, 0}, 1.5f, 2, d).SetLoops(-1, LoopType::Yoyo);
                ToAlpha([this, i] { return colours[i]; }, [this, i](Color c) { colours[i] = c; }, 0.0f, d)
                    .SetLoops(-1, LoopType::Yoyo);
                break;
            }
        }
        tweens = Tweens::TotalActiveTweens();
        // Start-ups (start values, punch and shake plans, path tables) happen here, untimed.
        for (int f = 0; f < 4; ++f)
            Frame();
    }
    ~Scene() {
        Tweens::Clear();
        Engine::World::Reset();
    }
    static void Frame() { Tweens::Update(UpdateType::Normal, 1.0f / 60.0f, 1.0f / 60.0f); }
};

void BM_TweenUpdate(benchmark::State& state) {
    Scene scene(500);
    g_allocations = 0;
    g_counting = true;
    for (auto _ : state)
        Scene::Frame();
    g_counting = false;
    const long long allocations = g_allocations.load();
    state.counters["root_tweens"] = scene.tweens;
    state.counters["tweens"] = 2000;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (allocations > 0) state.SkipWithError("the tween update allocated");
}
BENCHMARK(BM_TweenUpdate)->Unit(benchmark::kMicrosecond);

// Making and killing shortcut tweens once the pool is warm: objects come from the pool, and
// accessors that capture only the transform need no allocation either.
void BM_TweenCreateKill(benchmark::State& state) {
    Scene scene(50);
    Tweens::KillAll();
    for (int i = 0; i < 200; ++i)
        DOLocalMove(scene.transforms[i % 50], {1, 0, 0}, 1);
    Tweens::KillAll();
    Scene::Frame();
    g_allocations = 0;
    g_counting = true;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            DOLocalMove(scene.transforms[i % 50], {1, 0, 0}, 1).SetEase(Ease::OutBack);
        Tweens::KillAll();
        Scene::Frame();
    }
    g_counting = false;
    state.counters["allocs_per_100"] =
        benchmark::Counter(static_cast<double>(g_allocations.load()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TweenCreateKill)->Unit(benchmark::kMicrosecond);

} // namespace
