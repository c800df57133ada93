// One offscreen frame at 1080 x 1920: 2000 sprites, 200 texts (a quarter outlined) and 500
// particles, drawn by the software renderer with every picture already in the cache.
// The arena case draws the sprites through a turned perspective camera instead.
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/frame/RenderPipeline.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

using namespace Engine;

namespace {

// Builds the whole scene from a reset world with a fixed seed, so repeated runs of one case draw
// the same scene. The two cases differ in more than the camera: perspective draws one more random
// number per sprite, for depth, which shifts all later values.
void BuildScene(bool perspective) {
    World::Reset();
    Screen::SetResolution(1080, 1920);
    Resources::SetContentRoot(std::string(SB_SOURCE_DIR) + "/content");
    Scenes::CreateScene("bench");
    std::mt19937 rng(7);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };

    auto* camGo = GameObject::Create("cam");
    auto* cam = camGo->AddComponent<Camera>();
    if (perspective) {
        camGo->transform()->SetPosition({0, 1, -14});
        camGo->transform()->SetEulerAngles({8, 6, 0});
        cam->fieldOfView = 60;
    } else {
        camGo->transform()->SetPosition({0, 0, -10});
        cam->orthographic = true;
        cam->orthographicSize = 9.6f; // 100 pixels per unit
    }
    const char* art[] = {"test/circle.svg", "test/square.svg", "test/quadrants.svg"};
    for (int i = 0; i < 2000; ++i) {
        auto* go = GameObject::Create("sprite");
        // The orthographic view is 2 x 9.6 = 19.2 units high for 1920 pixels, and 1080 pixels are
        // 10.8 units wide, so centres within 5.4 and 9.6 fill it to the edges.
        go->transform()->SetPosition({uni(-5.4f, 5.4f), uni(-9.6f, 9.6f), perspective ? uni(0, 8) : 0});
        float s = uni(0.6f, 1.2f);
        go->transform()->SetLocalScale({s, s, 1});
        if (i % 10 == 0) go->transform()->SetLocalEulerAngles({0, 0, uni(0, 360)});
        auto* sr = go->AddComponent<SpriteRenderer>();
        // The remainders mix the cases evenly: five sorting orders of 400 sprites each, and 500
        // sprites at alpha 0.7.
        sr->sprite = Sprite::Load(art[i % 3]);
        sr->color = Color(uni(0.5f, 1), uni(0.5f, 1), uni(0.5f, 1), i % 4 == 0 ? 0.7f : 1.0f);
        sr->sortingOrder = i % 5;
        sr->flipX = i % 7 == 0;
    }
    auto* fx = GameObject::Create("fx");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->maxParticles = 500;
    // With no speed and a lifetime of 100 the particles neither drift nor run out between frames,
    // so the load stays constant.
    ps->startSpeed = 0;
    ps->startLifetime = 100;
    ps->startSize = MinMax(0.2f, 0.5f);
    ps->shape = ParticleShape::Box;
    ps->shapeBoxSize = {10, 18, 0};
    ps->startColor = Color(1, 0.8f, 0.3f);
    // Above the sprites' orders, which run from 0 to 4.
    ps->sortingOrder = 10;
    ps->Play();
    // Fills maxParticles in one call instead of waiting for emission over time.
    ps->Emit(500);

    auto* canvasGo = GameObject::CreateWith<RectTransform>("canvas");
    canvasGo->AddComponent<Canvas>();
    for (int i = 0; i < 200; ++i) {
        auto* go = GameObject::CreateWith<RectTransform>("label", canvasGo->transform());
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->SetSizeDelta({300, 80});
        // A label is 300 x 80, so its far edge is at most 390 + 150 = 540 across, half of 1080,
        // and 900 + 40 = 940 up, within half of 1920.
        rt->SetAnchoredPosition({uni(-390, 390), uni(-900, 900)});
        auto* t = go->AddComponent<Text>();
        // Each label has its own text, from 1000 to 8363, so no two can share one cached picture.
        t->text = "Coins " + std::to_string(1000 + i * 37);
        t->fontSize = 36;
        t->alignment = TextAnchor::MiddleCenter;
        if (i % 4 == 0) go->AddComponent<Outline>()->effectColor = Color::black();
    }
}

// Argument 0 takes the orthographic camera, anything else the perspective one. Building the scene
// and the first two frames stay outside the timed loop.
void RenderFrame(benchmark::State& state) {
    BuildScene(state.range(0) != 0);
    Framebuffer frame;
    RenderPipeline::Render(frame); // rasterise every picture and text once
    RenderPipeline::Render(frame);
    for (auto _ : state) {
        RenderPipeline::Render(frame);
        benchmark::DoNotOptimize(frame.data());
    }
    // Plain counters are reported as set, so these are one frame's figures, not sums over the
    // iterations.
    const auto& s = RenderPipeline::lastStats();
    state.counters["renderers"] = s.renderers;
    state.counters["graphics"] = s.graphics;
    state.counters["Mpixels"] = static_cast<double>(s.pixels) / 1e6;
    World::Reset();
}

BENCHMARK(RenderFrame)->Arg(0)->ArgName("perspective")->Unit(benchmark::kMillisecond);
BENCHMARK(RenderFrame)->Arg(1)->ArgName("perspective")->Unit(benchmark::kMillisecond);

} // namespace
