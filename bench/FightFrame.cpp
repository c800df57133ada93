// A fixed scripted fight in the real fight scene, frame by frame: the player's fighter lands
// combo after combo on the enemy (every third a finisher with its close-up and slow motion),
// then knocks it over as a ragdoll, then the level changes to the next environment behind the
// screen cover, as the game does. 300 live particles and 200 running tweens besides the game's
// own, over the board and the arena. Each repetition is a fresh start (picture cache emptied,
// 30 frames to draw the scene once) and plays the same frames, paced at 60 a second as the
// window runs them (SB_BENCH_UNPACED=1: back to back); every frame is timed, and the mean,
// median, 99th percentile and worst frame are reported with the rasters per frame. Null
// renderer (simulation alone) and the offscreen software renderer at 540 x 960 and at the full
// 1080 x 1920 canvas, with the game's level delay (new size classes rasterised on worker
// threads).
#include "Content.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/WorkerThreads.h"
#include "engine/core/World.h"
#include "engine/frame/Graphics.h"
#include "engine/frame/RenderPipeline.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/SvgCache.h"
#include "fight/Character.h"
#include "fight/PlayerAI.h"
#include "fight/PlayerHuman.h"
#include "flow/MainManager.h"
#include "flow/Transition.h"
#include "game/App.h"
#include "game/Game.h"
#include "main/MainScene.h"
#include "scenery/Environment.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace Belmaro;

constexpr int Particles = 300;
constexpr int ExtraTweens = 200;
constexpr float Frame = 1.0f / 60.0f;

struct BusyFight {
    MainManager* main = nullptr;
    Engine::Ref<Character> player, enemy;
    Engine::Ref<Engine::ParticleSystem> sparks;
    std::filesystem::path saves;
};

BusyFight Build(Engine::GraphicsBackend backend, int width, int height) {
    BusyFight f;
    Engine::World::Reset();
    Engine::Time::Reset();
    Tweening::Tweens::Clear();
    Engine::Random::InitState(1);
    Engine::Screen::SetResolution(width, height);
    Engine::SvgCache::Clear();
    Engine::SvgCache::SetLevelDelay(3); // as the game runs
    Engine::SoftwareRasterizer::SetThreads(std::min(4, Engine::WorkerThreads::UsableCores()));
    Engine::Resources::SetContentRoot(std::filesystem::path(SB_SOURCE_DIR) / "content");
    Engine::Resources::SetDataRoot(std::filesystem::path(SB_SOURCE_DIR) / "data");
    std::string pattern = (std::filesystem::temp_directory_path() / "sbbench-XXXXXX").string();
    if (mkdtemp(pattern.data())) f.saves = pattern;
    Engine::Application::SetPersistentDataPath(f.saves);
    Engine::Application::SetHeadless(true);
    Content::RegisterAll();
    Game::ResetForTests();
    App::ResetForTests();
    Engine::GraphicsOptions graphics;
    graphics.backend = backend;
    graphics.width = width;
    graphics.height = height;
    Engine::Graphics::Init(graphics);

    Engine::Scenes::LoadScene("fight");
    for (int i = 0; i < 600; ++i) {
        MainManager* main = MainManager::Inst.get();
        if (main && main->GameInProgress && main->WaitingForMoveToComplete) break;
        Engine::Loop::Step(Frame);
    }
    f.main = MainManager::Inst.get();
    if (!f.main || !f.main->PlayerHuman || !f.main->PlayerAI) return f;
    // The combos are played here, not by the turns; the enemy never falls.
    f.main->EndGame();
    f.player = f.main->PlayerHuman->Character;
    f.enemy = f.main->PlayerAI->Character;
    f.main->PlayerAI->HealthCapacity = 1000000;
    f.main->PlayerAI->Reset();

    Engine::GameObject* fx = Engine::GameObject::Create("Sparks");
    fx->transform()->SetPosition({0, 1.5f, 0});
    auto* ps = fx->AddComponent<Engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->maxParticles = Particles;
    ps->startLifetime = 1000;
    ps->startSpeed = 0.2f;
    ps->startSize = Engine::MinMax(0.05f, 0.15f);
    ps->shape = Engine::ParticleShape::Box;
    ps->shapeBoxSize = {6, 3, 1};
    ps->startColor = Engine::Color(1, 0.85f, 0.4f);
    ps->Play();
    ps->Emit(Particles);
    MainContent::SetLayerRecursively(fx, MainContent::ArenaLayer);
    f.sparks.Reset(ps);

    for (int i = 0; i < ExtraTweens; ++i) {
        Engine::GameObject* go = Engine::GameObject::Create("Tweened " + std::to_string(i));
        Tweening::DOLocalMoveY(go->transform(), 1.0f + static_cast<float>(i % 7),
                               0.5f + 0.01f * static_cast<float>(i))
            .SetLoops(-1, Tweening::LoopType::Yoyo);
    }
    // Every picture and text of the fight drawn once before timing.
    for (int i = 0; i < 30; ++i)
        Engine::Loop::Step(Frame);
    return f;
}

void TearDown(BusyFight& f) {
    Engine::World::Reset();
    Tweening::Tweens::Clear();
    Engine::Graphics::Shutdown();
    Engine::Time::timeScale = 1.0f;
    Game::ResetForTests();
    App::ResetForTests();
    Engine::Application::SetPersistentDataPath({});
    std::error_code ec;
    if (!f.saves.empty()) std::filesystem::remove_all(f.saves, ec);
}

constexpr int ComboFrames = 780, RagdollFrames = 120, LevelFrames = 120;
constexpr int ScriptFrames = ComboFrames + RagdollFrames + LevelFrames;

void FightFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const auto backend = width == 0 ? Engine::GraphicsBackend::Null : Engine::GraphicsBackend::Offscreen;
    const int height = width == 0 ? 960 : width * 16 / 9;
    Engine::LogCapture quiet; // the fight's log lines are not what is measured
    std::vector<double> frames;
    size_t rasters = 0, blocking = 0;
    int combos = 0;
    double cacheBytes = 0, frameBytes = 0;
    // SB_BENCH_UNPACED=1: frames back to back, as fast as they go.
    const bool paced = !std::getenv("SB_BENCH_UNPACED");
    // SB_BENCH_TRACE=FILE: one line per frame (width, frame, ms, rasters and waits so far,
    // Mpixels drawn, of those filtered), to find what a slow frame was doing.
    std::FILE* trace =
        std::getenv("SB_BENCH_TRACE") ? std::fopen(std::getenv("SB_BENCH_TRACE"), "a") : nullptr;
    for (auto _ : state) {
        BusyFight f = Build(backend, width == 0 ? 540 : width, height);
        if (!f.player || !f.enemy || !f.sparks) {
            state.SkipWithError("the fight scene did not start");
            TearDown(f);
            return;
        }
        const size_t rastersBefore = Engine::SvgCache::rasterCount();
        const size_t blockingBefore = Engine::SvgCache::blockingRasters();
        Character::FinisherStrength = 0;
        double total = 0;
        for (int frame = 0; frame < ScriptFrames; ++frame) {
            if (frame < ComboFrames && !f.player->ComboRunning()) {
                Character::FinisherStrength = combos % 3 == 2 ? 2 : 0;
                f.player->AnimateCombo(f.player->GenerateCombo(6), 12, combos % 5);
                ++combos;
            }
            if (frame == ComboFrames) f.enemy->RagdollCharacterForced();
            if (frame == ComboFrames + RagdollFrames) {
                // As the game goes to its next level: the next environment's pictures are
                // prepared while the cover slides in (a second), it is set up behind the cover,
                // and the cover slides away (a second).
                MainManager* main = f.main;
                Transition* cover = main->ScreenTransition.get();
                if (Environment* arena = main->Environment.get(); arena && cover)
                    arena->PrepareEnvironment(1, EnvironmentType::Start);
                auto change = [main, cover] {
                    main->SetEnvironment(1, EnvironmentType::Start);
                    if (cover) cover->Hide(nullptr);
                };
                if (cover) {
                    cover->Show(change);
                } else {
                    change();
                }
            }
            if (f.sparks->particleCount() < Particles) f.sparks->Emit(Particles - f.sparks->particleCount());
            const auto start = std::chrono::steady_clock::now();
            Engine::Loop::Step(Frame);
            const auto end = std::chrono::steady_clock::now();
            const double ms = std::chrono::duration<double, std::milli>(end - start).count();
            // Paced at 60 frames a second as the window runs (Loop::targetFrameRate): what the
            // worker threads make between frames is made while a real frame would wait for vsync.
            if (paced) std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
            frames.push_back(ms);
            if (trace) {
                const auto& drawn = Engine::RenderPipeline::lastStats();
                std::fprintf(trace, "%d,%d,%.3f,%zu,%zu,%.2f,%.2f\n", width, frame, ms,
                             Engine::SvgCache::rasterCount(), Engine::SvgCache::blockingRasters(),
                             static_cast<double>(drawn.pixels) / 1e6,
                             static_cast<double>(drawn.filteredPixels) / 1e6);
            }
            frameBytes = std::max(frameBytes, static_cast<double>(Engine::SvgCache::frameBytes()));
            total += ms;
        }
        state.SetIterationTime(total / 1000.0);
        rasters += Engine::SvgCache::rasterCount() - rastersBefore;
        blocking += Engine::SvgCache::blockingRasters() - blockingBefore;
        cacheBytes = static_cast<double>(Engine::SvgCache::bytesUsed());
        if (backend != Engine::GraphicsBackend::Null) {
            const auto& drawn = Engine::RenderPipeline::lastStats();
            state.counters["Mpixels"] = static_cast<double>(drawn.pixels) / 1e6;
        }
        TearDown(f);
    }
    if (trace) std::fclose(trace);
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) {
        return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * sorted.size()))];
    };
    const double n = static_cast<double>(frames.size());
    state.counters["mean_ms"] = std::accumulate(frames.begin(), frames.end(), 0.0) / n;
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["worst_ms"] = sorted.back();
    state.counters["over_16ms"] =
        static_cast<double>(std::count_if(frames.begin(), frames.end(), [](double v) { return v > 16.7; }));
    state.counters["rasters_per_frame"] = static_cast<double>(rasters) / n;
    state.counters["blocking_per_frame"] = static_cast<double>(blocking) / n;
    state.counters["cache_MB"] = cacheBytes / (1 << 20);
    state.counters["frame_MB"] = frameBytes / (1 << 20); // the most one frame drew
    state.counters["combos"] = combos;
}

// 0: the null renderer; otherwise the frame's width (portrait 9:16).
BENCHMARK(FightFrame)
    ->ArgName("width")
    ->Arg(0)
    ->Arg(540)
    ->Arg(1080)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
