/*
 * Gives each test a fresh headless fight screen and replaces the outputs that cannot be observed
 * there with recorders. SetUp fills global state such as the game database, the sound slots and
 * the haptics device, and TearDown clears the callbacks, managers and world so that little carries
 * over to the next test. A test normally builds a template, hands it to Place, drives it, lets
 * time pass with Seconds or Frames, and then reads the objects, `played` or the captured log. A
 * derived fixture must call HudTest::SetUp before it places anything, because the canvas is
 * created there.
 */
#pragma once
// Headless scenes for the fight's screen furniture: a canvas at the reference resolution, the
// real templates of content/arena, a small game database (five foods, a level with a normal
// enemy, a boss and a world boss), a fixed seed, the sound cues recorded in order, and steps of
// scaled or real time.
#include "arena/HudTemplates.h"
#include "audio/Haptics.h"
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
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "fight/FightSounds.h"
#include "fight/FloatingTextSounds.h"
#include "flow/MainManager.h"
#include "game/Balance.h"
#include "game/FreshGame.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "haptics/HapticsKit.h"
#include "platform/TempFolder.h"
#include "tween/Tweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace HudTesting {

using namespace Belmaro;

inline GameDatabase TestDatabase() {
    GameDatabase db;
    // The order is part of the fixture, since foods are referred to by position: pizza is 0, chips
    // 1, donut 2, hotdog 3 and energy 4. Inserting one in the middle would shift the affixes below
    // and the numbers used in tests.
    for (const char* kind : {"pizza", "chips", "donut", "hotdog", "energy"}) {
        ObjectInformation o;
        o.ObjectName = kind;
        o.ObjectIcon = std::string("cards/") + kind;
        o.ObjectIconography = std::string("cards/") + kind + "_glow";
        db.Objects.push_back(o);
    }
    db.ScrollingDamageTemplate = ArenaContent::ScrollingDamageTemplateName;
    db.ScrollingFailTemplate = ArenaContent::ScrollingFailTemplateName;
    db.ScrollingCoinTemplate = ArenaContent::ScrollingCoinTemplateName;
    Level level;
    level.Name = "Test level";
    EnemyStats normal;
    EnemyStats boss;
    boss.EnemyType = EnemyType::Boss;
    // Positions in Objects: chips deal extra damage to the boss, and energy is resisted.
    boss.ExtraDamageItemID = 1;
    boss.ResistanceDamageItemID = 4;
    // The copy is taken after the boss's foods are set, so the world boss shares them and differs
    // only in its type.
    EnemyStats worldBoss = boss;
    worldBoss.EnemyType = EnemyType::WorldBoss;
    // UseMainManager picks from this list by position: 0 is the normal enemy, 1 the boss and 2 the
    // world boss.
    level.Enemies = {normal, boss, worldBoss};
    db.ActiveLevelsSet.Name = "Test";
    db.ActiveLevelsSet.Levels = {level};
    return db;
}

class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs first, so everything built afterwards starts from the same seed.
        FreshGame(4321);
        Engine::Application::SetPersistentDataPath(folder.path());
        GameDatabase::SetGlobal(TestDatabase());
        MainManager::Inst.Reset();
        Haptics::Enabled = true;
        HapticsKit::ClearRecord();
        RecordSounds();
        // Capturing begins before the scene is built, so warnings raised while building templates
        // count towards a test's totals too.
        capture = std::make_unique<Engine::LogCapture>();
        Engine::Scenes::CreateScene("HudTest");
        canvas = ArenaContent::BuildHudCanvas("HUD", 0);
        ui = canvas->transform();
    }
    void TearDown() override {
        // Tweens are dropped before the world is reset, so none is left pointing at objects that
        // are going away.
        Tweening::Tweens::Clear();
        MainManager::Inst.Reset();
        // The recorders installed by RecordSounds hold a pointer to this fixture, so the sound
        // slots and the haptics device have to be emptied before it is destroyed.
        FloatingTextSounds::Clear();
        FightSounds::Clear();
        HapticsKit::ClearDevice();
        Engine::World::Reset();
        Engine::Time::Reset();
        Engine::Application::SetPersistentDataPath({});
        capture.reset();
    }

    // Every cue and sequence writes its name into `played`, haptics included.
    void RecordSounds() {
        played.clear();
        // The name is copied into the stored callback, because the callback outlives this helper's
        // call. The float a cue is played with is ignored.
        auto cue = [this](SoundCue& c, std::string name) {
            c.Play = [this, name](float) { played.push_back(name); };
        };
        cue(FloatingTextSounds::heal, "heal");
        cue(FloatingTextSounds::damageLow, "damageLow");
        cue(FloatingTextSounds::damageMedium, "damageMedium");
        cue(FloatingTextSounds::damageHigh, "damageHigh");
        cue(FloatingTextSounds::coinCollect, "coinCollect");
        cue(FloatingTextSounds::coinScrollingAppear, "coinScrollingAppear");
        cue(FightSounds::textCritical, "textCritical");
        cue(FightSounds::textMajorDamage, "textMajorDamage");
        cue(FightSounds::textOverkill, "textOverkill");
        cue(FightSounds::voiceBossFight, "voiceBossFight");
        // Calls with arguments are recorded with them, so a shout with id 3 becomes "voice 3".
        FightSounds::playShout = [this](int id) { played.push_back("voice " + std::to_string(id)); };
        FightSounds::MuffleDipSeq = [this](float in, float out) {
            played.push_back("MuffleDipSeq " + Engine::ToText(in) + " " + Engine::ToText(out));
        };
        FightSounds::BossFightShoutSeq = [this](float in, float out) {
            played.push_back("BossFightShoutSeq " + Engine::ToText(in) + " " + Engine::ToText(out));
        };
        FightSounds::BossThemeIn = [this] { played.push_back("BossThemeIn"); };
        // The first callback records each haptic whatever its kind, and the second does nothing.
        HapticsKit::SetDevice({[this](HapticsKit::HapticKind) { played.push_back("haptic"); }, [] {}});
    }
    // Matches whole entries only: asking for "voice" does not count "voice 3".
    int PlayedCount(const std::string& name) const {
        return static_cast<int>(std::count(played.begin(), played.end(), name));
    }

    // A main scene manager fighting enemy `enemy` of the test level, with an arena camera and the
    // two effect layers on the canvas. It never starts: only its references are used.
    MainManager* UseMainManager(int enemy) {
        Engine::GameObject* go = Engine::GameObject::Create("Main");
        // The object stays inactive from before the component is added, which is what keeps the
        // manager from starting.
        go->SetActive(false);
        auto* main = go->AddComponent<MainManager>();
        MainManager::Inst.Reset(main);
        // The test database has a single level, so the level is 0 and only the enemy varies.
        Game::CurrentLevel = 0;
        Game::CurrentEnemy = enemy;
        Engine::GameObject* cam = Engine::GameObject::Create("ArenaCamera");
        cam->transform()->SetPosition({0, 1, -10});
        main->MainCamera.Reset(cam->AddComponent<Engine::Camera>());
        main->UIFxGroup.Reset(ArenaContent::BuildLayer(ui, "UIFxGroup"));
        main->UIFxGroupUpperLayer.Reset(ArenaContent::BuildLayer(ui, "UIFxGroupUpperLayer"));
        return main;
    }

    // Places an inactive template under the canvas and activates it.
    template <class T> T* Place(T* made, Engine::Transform* parent = nullptr) {
        // Passing false keeps the template's local layout instead of its world position. Parenting
        // comes before activation, so code that runs on activation already finds the canvas above
        // it.
        made->transform()->SetParent(parent ? parent : ui, false);
        made->gameObject()->SetActive(true);
        return made;
    }
    // The cast is unchecked, so the component must sit on an object whose transform is a
    // RectTransform.
    static Engine::RectTransform* RectOf(Engine::Component* c) {
        return static_cast<Engine::RectTransform*>(c->transform());
    }

    // Real (unscaled) seconds, and game seconds whatever the time scale.
    void Seconds(float s) { Engine::Loop::StepSeconds(s); }
    void Frames(int n) { Engine::Loop::StepFrames(n); }

    // Counts by the start of the name, so "UIFxGroup" also matches "UIFxGroupUpperLayer". Objects
    // already asked to be destroyed are left out, even if they are still in the world's list.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (Engine::GameObject* go : Engine::World::Get().AllGameObjects())
            if (go && !go->IsDestroyRequested() && go->name().rfind(prefix, 0) == 0) ++n;
        return n;
    }

    // Declared first and so destroyed last, after TearDown has cleared the data path that points
    // into it.
    TempFolder folder;
    std::unique_ptr<Engine::LogCapture> capture;
    std::vector<std::string> played;
    // Not owned here: the canvas and its transform belong to the scene and must not be used after
    // TearDown resets the world.
    Engine::Canvas* canvas = nullptr;
    Engine::Transform* ui = nullptr;
};

} // namespace HudTesting
