// One headless frame of a busy fight in the real fight scene: the player's fighter lands a
// combo on the enemy (hit effects, damage numbers, shouts, camera moves, the enemy's health bar),
// 300 live particles and 200 running tweens besides the game's own, over the board and the
// arena. Timed per frame, with the null renderer (simulation only) and with the offscreen
// software renderer at the program's default 540 x 960 frame.
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Loop.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/RenderPipeline.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/SvgCache.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "fight/Character.h"
#include "fight/PlayerAI.h"
#include "fight/PlayerHuman.h"
#include "flow/MainManager.h"
#include "game/App.h"
#include "game/Game.h"
#include "main/MainScene.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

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

BusyFight Build(Engine::GraphicsBackend backend) {
    BusyFight f;
    Engine::World::Reset();
    Engine::Time::Reset();
    Tweening::Tweens::Clear();
    Engine::Random::InitState(1);
    Engine::Screen::SetResolution(540, 960);
    Engine::Resources::SetContentRoot(std::filesystem::path(SB_SOURCE_DIR) / "content");
    Engine::Resources::SetDataRoot(std::filesystem::path(SB_SOURCE_DIR) / "data");
    std::string pattern = (std::filesystem::temp_directory_path() / "sbbench-XXXXXX").string();
    if (mkdtemp(pattern.data())) f.saves = pattern;
    Engine::Application::SetPersistentDataPath(f.saves);
    Engine::Application::SetHeadless(true);
    Game::ResetForTests();
    App::ResetForTests();
    Engine::GraphicsOptions graphics;
    graphics.backend = backend;
    graphics.width = 540;
    graphics.height = 960;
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

void FightFrame(benchmark::State& state) {
    const auto backend =
        state.range(0) == 0 ? Engine::GraphicsBackend::Null : Engine::GraphicsBackend::Offscreen;
    Engine::LogCapture quiet; // the fight's log lines are not what is measured
    BusyFight f = Build(backend);
    if (!f.player || !f.enemy || !f.sparks) {
        state.SkipWithError("the fight scene did not start");
        TearDown(f);
        return;
    }
    int combos = 0;
    const size_t rastersBefore = Engine::SvgCache::rasterCount();
    for (auto _ : state) {
        // Keep it busy: a new combo as soon as one ends, the sparks topped up.
        if (!f.player->ComboRunning()) {
            Character::FinisherStrength = combos % 3 == 2 ? 2 : 0;
            f.player->AnimateCombo(f.player->GenerateCombo(6), 12, combos % 5);
            ++combos;
        }
        if (f.sparks->particleCount() < Particles) f.sparks->Emit(Particles - f.sparks->particleCount());
        const auto start = std::chrono::steady_clock::now();
        Engine::Loop::Step(Frame);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["combos"] = combos;
    // Pictures rasterised afresh (drawn at a size not in the cache), per frame.
    state.counters["rasters"] =
        benchmark::Counter(static_cast<double>(Engine::SvgCache::rasterCount() - rastersBefore) /
                           static_cast<double>(state.iterations()));
    state.counters["tweens"] = Tweening::Tweens::TotalPlayingTweens();
    state.counters["particles"] = f.sparks->particleCount();
    if (backend != Engine::GraphicsBackend::Null) {
        const auto& drawn = Engine::RenderPipeline::lastStats();
        state.counters["renderers"] = drawn.renderers;
        state.counters["graphics"] = drawn.graphics;
        state.counters["Mpixels"] = static_cast<double>(drawn.pixels) / 1e6;
        state.counters["frame_w"] = Engine::Graphics::frame().width();
    }
    TearDown(f);
}

BENCHMARK(FightFrame)->Arg(0)->ArgName("offscreen")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FightFrame)->Arg(1)->ArgName("offscreen")->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
