/*
 * FightTest::SetUp clears the static state that outlives a single test, installs the small
 * database and opens an empty scene. A test then picks a current enemy with UseMainManager if it
 * needs one and builds its fighters, either through BareFight or from another source joined with
 * Wire. PlaySteps drives a running combo by raising clip events and stepping the loop between
 * them, while RecordHits and Listen collect what happened for the test to check. The fixture owns
 * the records and subscriptions, while the scene objects are held through plain pointers that are
 * of no use after TearDown resets the world.
 */
#pragma once
// Headless fights for scene tests: a small game database (the attack steps of the shipped game's
// shape, two fighters with finishers, a level with a normal enemy and a boss), a main scene
// manager to find the current enemy through, and two fighters wired to their players.
//
// Two kinds of fighter: a bare rig whose clip events the test raises itself (HitOpponent,
// AnimationEnd), so every hit happens exactly when the test says; and the real template
// (content/fighters), whose own clips drive the combo.
#include "board/WidgetCombo.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "fight/CameraStates.h"
#include "fight/Character.h"
#include "fight/CharacterAnimations.h"
#include "fight/CharacterCustomisation.h"
#include "fight/FightSounds.h"
#include "fight/PlayerAI.h"
#include "fight/PlayerHuman.h"
#include "fight/Ragdoll.h"
#include "fight/ShoutText.h"
#include "flow/MainManager.h"
#include "game/Balance.h"
#include "game/FreshGame.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "platform/TempFolder.h"
#include "tween/Tweens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace FightTesting {

using namespace Belmaro;

// Attack steps numbered like the shipped ones: 0, 1, 3, 4, 5 ordinary, the others finishers.
inline std::vector<AnimationStep> TestSteps() {
    // The modulo patterns give neighbouring steps different values, so a mixed-up step shows. Step
    // 7, for example, gets hit type 3, effect 2, limb 4 and block 1.
    std::vector<AnimationStep> steps;
    for (int i = 0; i < 14; ++i) {
        AnimationStep s;
        s.AnimationName = "Attack " + std::to_string(i);
        s.AnimationID = i;
        s.AnimationHitType = i % 4;
        // True for step 2 and for 6 to 13, which makes nine finishers among the fourteen steps.
        s.FinisherAttack = !(i == 0 || i == 1 || i == 3 || i == 4 || i == 5);
        s.DamageEffectID = static_cast<DamageEffectEnum>(1 + i % 6);
        s.EffectLimb = static_cast<EffectLimbEnum>(1 + i % 4);
        s.BlockID = i % 3;
        s.MyID = i;
        steps.push_back(s);
    }
    return steps;
}

// The part folders are the same for each skin, so skins built here differ only in name, eyes and
// face.
inline SkinThemes Skin(const std::string& name, int eyes = 4, int face = 0) {
    SkinThemes s;
    s.skinName = name;
    s.torso = "fighters/rico_hoodie/torso";
    s.head = "fighters/rico_hoodie/head";
    s.hands = "fighters/rico_hoodie/hands";
    s.legs = "fighters/rico_hoodie/legs";
    s.eyes = eyes;
    s.face = face;
    return s;
}

inline GameDatabase TestDatabase() {
    GameDatabase db;
    db.CharacterAnimations = TestSteps();
    for (int f = 0; f < 2; ++f) {
        Fighter fighter;
        fighter.FighterId = f;
        fighter.FighterName = "Fighter" + std::to_string(f);
        fighter.IsUnlocked = f == 0;
        // One fighter has several entries and the other just one, so both list lengths are at
        // hand.
        fighter.FighterFinishers = f == 0 ? std::vector<int>{0, 2, 6, 7} : std::vector<int>{8};
        for (int o = 0; o < 3; ++o) {
            FighterSkin outfit;
            outfit.OutfitId = o;
            outfit.SkinName = "Outfit" + std::to_string(o);
            outfit.OutfitType = o == 2 ? OutfitType::Special : OutfitType::Normal;
            // The same string names the outfit's skin and the entry added to db.Skins below, which
            // ties the two together. Fighter 0 with outfit 1 gives "Skin01", with eyes 5 and face
            // 1.
            outfit.TheSkin = "Skin" + std::to_string(f) + std::to_string(o);
            fighter.FighterVisuals.push_back(outfit);
            db.Skins.push_back(Skin(outfit.TheSkin, 4 + o, o));
        }
        db.Fighters.push_back(fighter);
    }
    db.Skins.push_back(Skin("TVAD", 6, 1));
    Level level;
    level.Name = "Test level";
    EnemyStats normal;
    normal.Name = "Normal";
    EnemyStats boss;
    boss.Name = "Boss";
    boss.EnemyType = EnemyType::Boss;
    boss.ExtraDamageItemID = 1;      // chips hurt twice as much
    boss.ResistanceDamageItemID = 2; // donuts half as much
    // A copy of the boss, so it keeps the name "Boss" and both item ids; only its type differs.
    EnemyStats worldBoss = boss;
    worldBoss.EnemyType = EnemyType::WorldBoss;
    // The order matters: tests choose by position, 0 for the normal enemy, 1 for the boss and 2
    // for the world boss.
    level.Enemies = {normal, boss, worldBoss};
    db.ActiveLevelsSet.Name = "Test";
    db.ActiveLevelsSet.Levels = {level};
    db.MaxPlayerShuffleMoves = 10;
    return db;
}

// A fighter that plays nothing by itself: the test raises its clip events.
struct BareFighter {
    // These pointers don't own anything. Bare fills them, and until then they are null.
    Character* character = nullptr;
    CharacterAnimations* anims = nullptr;
    Engine::Animator* animator = nullptr;
    Ragdoll* ragdoll = nullptr;
    std::vector<Engine::ParticleSystem*> effects; // DamageEffects
};

// Built on the first call and then shared by the bare fighters of the whole test run, so a change
// made to it in one test would reach the later ones.
inline std::shared_ptr<Engine::AnimatorController> BareController() {
    static auto ctl = [] {
        auto c = std::make_shared<Engine::AnimatorController>();
        c->Bool("Attack")
            .Float("AttackType")
            .Trigger("Hit")
            .Float("HitType")
            .Trigger("Block")
            .Float("BlockType");
        c->Bool("WonAnimation")
            .Float("WonType")
            .Trigger("GrowTrigger")
            .Float("RandomMultiplier")
            .Float("Speed");
        c->Trigger("CharEntranceTrigger")
            .Trigger("UpgradeCoin")
            .Trigger("UpgradeHealth")
            .Trigger("UpgradeDamage");
        // The clip gets a name, a length and a loop but no events, which is why hits and ends
        // happen only when a test raises them.
        auto still = [](const char* name) {
            auto clip = std::make_shared<Engine::AnimationClip>();
            clip->name = name;
            clip->length = 1.0f;
            clip->wrapMode = Engine::WrapMode::Loop;
            return clip;
        };
        auto& base = c->Layer("Base", 1.0f);
        base.states.push_back({"Idle", still("idle"), {}, {}, 1, {}});
        base.states.push_back({"AttackPool0", still("attack"), {}, {}, 1, {}});
        base.defaultState = "Idle";
        // This is layer 1. It starts at weight 0, so its pose doesn't show until something raises
        // the weight.
        auto& upper = c->Layer("Attitude", 0.0f);
        upper.states.push_back({"Attitude", still("attitude"), {}, {}, 1, {}});
        upper.defaultState = "Attitude";
        return c;
    }();
    return ctl;
}

class FightTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The statics below keep their values from one test to the next within a process. Each is
        // set back here, so a test doesn't depend on which one ran before it.
        FreshGame(77);
        Engine::Application::SetPersistentDataPath(folder.path());
        GameDatabase::SetGlobal(TestDatabase());
        MainManager::Inst.Reset();
        Character::PlayerCharacter.Reset();
        Character::FinisherStrength = 0;
        Character::InstaKill = Character::Godmode = Character::Finisher = false;
        CharacterCustomisation::lastSkin.reset();
        WidgetCombo::SetIsFinisher(false);
        // Capturing starts before the scene exists, so messages logged while a test builds its
        // objects are included.
        capture = std::make_unique<Engine::LogCapture>();
        Engine::Scenes::CreateScene("FightTest");
    }
    void TearDown() override {
        // Sounds, tweens and the static references to scene objects are let go before
        // World::Reset, so that none of them still points at an object when the world is cleared.
        FightSounds::Clear();
        Tweening::Tweens::Clear();
        MainManager::Inst.Reset();
        Character::PlayerCharacter.Reset();
        Character::FinisherStrength = 0;
        Character::InstaKill = Character::Godmode = Character::Finisher = false;
        Engine::World::Reset();
        Engine::Time::Reset();
        Game::ResetForTests();
        Balance::Config = OrvexGameConfig{};
        GameDatabase::Release();
        // The path is unset while the temporary folder still exists; the folder is a member and
        // goes only after TearDown has returned.
        Engine::Application::SetPersistentDataPath({});
        // Released last, so messages logged during the steps above are still captured.
        capture.reset();
    }

    // A main scene manager whose level holds a normal enemy, a boss and a world boss; `enemy`
    // picks the current one.
    MainManager* UseMainManager(int enemy) {
        // SetUp leaves MainManager::Inst empty, so a test that needs a current enemy has to call
        // this. The index isn't checked here; 0 to 2 fit the test level.
        auto* main = Engine::GameObject::Create("Main")->AddComponent<MainManager>();
        MainManager::Inst.Reset(main);
        Game::CurrentEnemy = enemy;
        return main;
    }

    BareFighter Bare(const std::string& name, bool player) {
        BareFighter f;
        Engine::GameObject* root = Engine::GameObject::Create(name);
        // The root stays inactive while its references are filled in, so the fighter isn't running
        // half wired. The caller activates it, as BareFight does once both sides are joined.
        root->SetActive(false);
        Engine::GameObject* model = Engine::GameObject::Create("Visual", root->transform());
        f.animator = model->AddComponent<Engine::Animator>();
        f.animator->SetController(BareController());
        f.anims = model->AddComponent<CharacterAnimations>();
        f.character = root->AddComponent<Character>();
        f.character->IsPlayerCharacter = player;
        f.character->CharacterAnimator.Reset(f.animator);
        f.character->CharacterAnimations.Reset(f.anims);
        float x = 0;
        for (const char* limb : {"LeftFist", "RightFist", "LeftFoot", "RightFoot"}) {
            Engine::Transform* t = Engine::GameObject::Create(limb, model->transform())->transform();
            // x is raised before it is used, so the limbs stand at 1, 2, 3 and 4 in the order of
            // the list.
            t->SetLocalPosition({x += 1.0f, 1.0f, 0.0f}); // apart, so a test can tell which one
            if (std::string(limb) == "LeftFist") f.character->LeftFist.Reset(t);
            if (std::string(limb) == "RightFist") f.character->RightFist.Reset(t);
            if (std::string(limb) == "LeftFoot") f.character->LeftFoot.Reset(t);
            if (std::string(limb) == "RightFoot") f.character->RightFoot.Reset(t);
        }
        // Six effects, as many as the different effect ids that TestSteps hands out (1 to 6).
        for (int i = 0; i < 6; ++i) {
            Engine::GameObject* holder =
                Engine::GameObject::Create("Holder" + std::to_string(i), root->transform());
            auto* ps = Engine::GameObject::Create("Effect" + std::to_string(i), holder->transform())
                           ->AddComponent<Engine::ParticleSystem>();
            // With no play on awake and no steady rate, particles can come only from the burst
            // after something has started the effect.
            ps->playOnAwake = false;
            ps->bursts = {{0, 3}};
            ps->rateOverTime = 0;
            f.effects.push_back(ps);
            // Both lists grow together, so effects[i] in a test is the same system as
            // DamageEffects[i] on the character.
            f.character->DamageEffects.emplace_back(ps);
        }
        // The link goes both ways: the ragdoll knows its character and the character its ragdoll.
        f.ragdoll = Engine::GameObject::Create("Ragdoll", root->transform())->AddComponent<Ragdoll>();
        f.ragdoll->Character.Reset(f.character);
        f.character->CharacterRagdoll.Reset(f.ragdoll);
        f.character->ProtectiveColliderShield.Reset(Engine::GameObject::Create("Shield", root->transform()));
        return f;
    }

    // Two bare fighters facing each other, each bound to its player; active.
    void BareFight() {
        // Both fighters have to exist before Wire is called, because each one is given the other
        // as its opponent.
        player = Bare("CharacterHuman", true);
        enemy = Bare("CharacterAI", false);
        human = Engine::GameObject::Create("PlayerHuman")->AddComponent<PlayerHuman>();
        ai = Engine::GameObject::Create("PlayerAI")->AddComponent<PlayerAI>();
        human->Name = "Hero";
        ai->Name = "Rival";
        Wire(player.character, enemy.character, human);
        Wire(enemy.character, player.character, ai);
        // A single shout object serves both fighters, so a test reads shoutText whichever side
        // shouted.
        auto* shoutObject = Engine::GameObject::Create("Shout");
        shout = shoutObject->AddComponent<ShoutText>();
        shoutText = shoutObject->AddComponent<Engine::Text>();
        shout->MyText.Reset(shoutText);
        for (Character* c : {player.character, enemy.character})
            c->ShoutText.Reset(shout);
        // Activation waits until both sides have opponent, player and shout text. The one frame
        // after it lets the fighters settle before the test acts.
        player.character->gameObject()->SetActive(true);
        enemy.character->gameObject()->SetActive(true);
        Engine::Loop::StepFrames(1);
    }
    // Sets one side only, so a fight needs two calls with the roles swapped. BindCharacter comes
    // last, when the character already knows its opponent and its player.
    static void Wire(Character* c, Character* opponent, Player* side) {
        c->EnemyCharacter.Reset(opponent);
        c->CharacterPlayer.Reset(side);
        side->BindCharacter(c);
    }

    // Plays the running combo of `f` hit by hit: each step's hit event, a frame, its end event,
    // a frame. `afterHit(k)` runs after hit k has landed.
    static void PlaySteps(BareFighter& f, int steps, const std::function<void(int)>& afterHit = {}) {
        // The combo must already be running. Two steps take four frames: hit, frame, afterHit(0),
        // end, frame, and the same again with afterHit(1).
        for (int k = 0; k < steps; ++k) {
            f.anims->HitOpponent();
            Engine::Loop::StepFrames(1);
            if (afterHit) afterHit(k);
            f.anims->AnimationEnd();
            Engine::Loop::StepFrames(1);
        }
    }

    // Every hit the fighter takes: (damage, superShake, critical, bonus, immune).
    struct Hit {
        int damage;
        bool superShake, critical, bonus, immune;
    };
    std::vector<Hit>& RecordHits(Character* c) {
        // The handler and `records` share ownership of the vector. The returned reference
        // therefore stays valid when `records` grows, since only the pointers move, and lasts as
        // long as the fixture.
        auto hits = std::make_shared<std::vector<Hit>>();
        records.push_back(hits);
        // A scoped subscription ends with its object, so it is stored in the fixture to keep
        // recording for the whole test.
        subscriptions.emplace_back(c->OnGetHit.Subscribe([hits](int d, bool s, bool cr, bool b, bool i) {
            hits->push_back({d, s, cr, b, i});
        }));
        return *hits;
    }

    // Order of named moments, as cues and events report them.
    std::vector<std::string> order;
    void Listen(SoundCue& cue, std::string name) {
        // This replaces the handler the cue had and ignores the float it is given. The new handler
        // keeps `this`, so the cue must not be played once the fixture is gone.
        cue.Play = [this, name](float) { order.push_back(name); };
    }

    // Members are destroyed in reverse order, so the subscriptions go first and the folder last.
    TempFolder folder;
    std::unique_ptr<Engine::LogCapture> capture;
    BareFighter player, enemy;
    PlayerHuman* human = nullptr;
    PlayerAI* ai = nullptr;
    ShoutText* shout = nullptr;
    Engine::Text* shoutText = nullptr;
    std::vector<std::shared_ptr<std::vector<Hit>>> records;
    std::vector<Engine::ScopedSubscription> subscriptions;
};

} // namespace FightTesting
