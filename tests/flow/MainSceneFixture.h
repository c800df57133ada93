#pragma once
// Headless main scenes for the flow's scene tests: the real main scene as the content builds it
// (with the game's shipped database), or a small one of a manager, two scripted players and an
// optional board; a fresh save folder, a fixed seed and helpers to step frames and game time.
#include "board/BoardSounds.h"
#include "board/BoardTemplates.h"
#include "board/CellField.h"
#include "board/ItemTemplate.h"
#include "board/WidgetCombo.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "fight/Character.h"
#include "fight/PlayerAI.h"
#include "fight/PlayerHuman.h"
#include "flow/FlowSounds.h"
#include "flow/MainManager.h"
#include "framework/Ignition.h"
#include "game/App.h"
#include "game/Balance.h"
#include "game/FreshGame.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "main/MainScene.h"
#include "platform/TempFolder.h"
#include "tween/Tweens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace FlowTesting {

using namespace Belmaro;

// A manager whose level sequences only record that they were started, and when.
class RecordingManager : public MainManager {
public:
    struct Call {
        std::string name;
        float at;
    };
    std::vector<Call> Calls;

    void GameIntroSequence() override { Record("GameIntroSequence"); }
    void ContinueEnemyDieSequence(bool instant) override {
        Record(instant ? "ContinueEnemyDieSequence(true)" : "ContinueEnemyDieSequence(false)");
    }
    void LevelWonSequence() override { Record("LevelWonSequence"); }
    void FightLostSequence() override { Record("FightLostSequence"); }

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Call& c : Calls)
            out.push_back(c.name);
        return out;
    }

private:
    void Record(std::string name) { Calls.push_back({std::move(name), Engine::Time::time}); }
};

// Players whose moves the test plays: a move starts, and completes when the test says so,
// optionally killing a side first. Board events reaching them are recorded.
template <class Base> class ScriptedPlayer : public Base {
public:
    std::vector<float> MoveStarts;   // Time::time of each move's start
    std::vector<std::string> Events; // board events received
    void OnMove() override { MoveStarts.push_back(Engine::Time::time); }
    void OnChainCollected(CollectionChain*) override { Events.push_back("ChainCollected"); }
    void OnItemsVisuallyCollected(CollectionChain*) override { Events.push_back("ItemsVisuallyCollected"); }
    void OnItemsStacked() override { Events.push_back("ItemsStacked"); }
};
using ScriptedHuman = ScriptedPlayer<PlayerHuman>;
using ScriptedAI = ScriptedPlayer<PlayerAI>;

class FlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshGame(1234);
        Engine::Application::SetPersistentDataPath(folder.path());
        MainManager::Inst.Reset();
        Character::PlayerCharacter.Reset();
        Character::FinisherStrength = 0;
        WidgetCombo::SetIsFinisher(false);
        capture = std::make_unique<Engine::LogCapture>();
    }
    void TearDown() override {
        Tweening::Tweens::Clear();
        MainManager::Inst.Reset();
        Character::PlayerCharacter.Reset();
        Engine::Input::Reset();
        Engine::World::Reset();
        Engine::Time::Reset();
        Engine::Time::timeScale = 1.0f;
        FlowSounds::Clear();
        BoardSounds::Clear();
        Game::ResetForTests();
        App::ResetForTests();
        GameDatabase::Release();
        Engine::Application::SetPersistentDataPath({});
        capture.reset();
    }

    // The real main scene around a manager of type M; it comes to life before this returns.
    template <class M> M* BuildMainScene(MainContent::MainSceneOptions options = {}) {
        M* made = nullptr;
        Engine::Scenes::BuildScene(
            "Main",
            [&made, options](Engine::Scene&) {
                made = static_cast<M*>(MainContent::BuildMainScene(
                    [](Engine::GameObject* root) { return root->AddComponent<M>(); }, options));
            },
            Engine::LoadSceneMode::Single);
        return made;
    }

    // A small scene: a recording manager with two scripted players (and a board when asked),
    // started by its ignition. `extra` adds to it before it comes to life.
    struct SmallScene {
        RecordingManager* manager = nullptr;
        ScriptedHuman* human = nullptr;
        ScriptedAI* enemy = nullptr;
        CellField* field = nullptr;
    };
    SmallScene BuildSmallScene(bool withBoard = false, const std::function<void(SmallScene&)>& extra = {}) {
        SmallScene s;
        Engine::Scenes::BuildScene(
            "Small",
            [&](Engine::Scene&) {
                s.manager = Engine::GameObject::Create("MainManager")->AddComponent<RecordingManager>();
                s.human = Engine::GameObject::Create("PlayerHuman")->AddComponent<ScriptedHuman>();
                s.enemy = Engine::GameObject::Create("PlayerAI")->AddComponent<ScriptedAI>();
                s.human->Name = "YOU";
                s.enemy->Name = "Enemy";
                s.human->PauseAfterMove = 0.5f;
                s.enemy->PauseAfterMove = 0.75f;
                s.human->PauseAfterFightWon = 1.25f;
                s.enemy->PauseAfterFightWon = 1.5f;
                s.manager->PlayerHuman.Reset(s.human);
                s.manager->PlayerAI.Reset(s.enemy);
                if (withBoard) {
                    s.field = BoardContent::BuildBoard();
                    s.field->gameObject()->SetActive(true);
                    s.manager->Field.Reset(s.field);
                }
                if (extra) extra(s);
                Engine::GameObject::Create("Ignition")
                    ->AddComponent<Keel::Ignition>()
                    ->ManagerOverride.Reset(s.manager);
            },
            Engine::LoadSceneMode::Single);
        return s;
    }

    static void Frames(int n) { Engine::Loop::StepFrames(n); }
    // Steps 1/60 s frames until `done` holds (true) or `limit` frames have passed (false).
    static bool FramesUntil(const std::function<bool()>& done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // Scaled seconds of game time, whatever the time scale.
    static void GameSeconds(float s) {
        const float end = Engine::Time::time + s;
        while (Engine::Time::time < end - 1e-5f)
            Engine::Loop::Step(1.0f / 60.0f);
    }

    int CountInfo(const std::string& line) const {
        int n = 0;
        for (const std::string& m : capture->Infos())
            if (m == line) ++n;
        return n;
    }

    TempFolder folder;
    std::unique_ptr<Engine::LogCapture> capture;
};

} // namespace FlowTesting
