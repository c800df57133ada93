// The fighters on their own ("--scene fighters"): the two fighters facing each other on a plain
// ground, with their combos, reactions, finishers, ragdolls and every outfit.
//   1 player combo   2 enemy combo   3 player finisher combo   4 / 5 throw the enemy / the player
//   O / P previous / next player outfit   E next enemy outfit   W win poses   R run   G grow
//   U upgrade celebrations   K vault key   Space new fighters
// SB_FIGHTERS_DEMO=punch|finisher|ragdoll|tour plays a scripted demo from the first frames (for
// headless screenshots); SB_FIGHTERS_PLAYER="fighter outfit" and SB_FIGHTERS_ENEMY="skin name"
// pick the looks.
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "fight/CameraStates.h"
#include "fight/Character.h"
#include "fight/CharacterAnimations.h"
#include "fight/CharacterCustomisation.h"
#include "fight/PlayerAI.h"
#include "fight/PlayerHuman.h"
#include "fight/Ragdoll.h"
#include "fight/ShoutText.h"
#include "fighters/FighterTemplate.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "scenery/Environment.h"
#include "scenes/ContentScenes.h"
#include "tween/Tweens.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace Belmaro;
using Engine::Color;
using Engine::GameObject;
using Engine::KeyCode;
using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;

constexpr float StandApart = 1.7f; // distance between the fighters' feet

// An unset variable reads as an empty string, so callers can compare or parse the result without a
// null check. Building a std::string from the null pointer that getenv returns in that case would
// be undefined.
std::string Setting(const char* variable) {
    const char* v = std::getenv(variable);
    return v ? v : "";
}

// Runs the bench once Build has filled in the references below. Start collects the looks and
// spawns the first pair; after that Update does the dressing, the scripted demo, the keys and the
// change of a beaten pair.
class FightersDemo : public Engine::Component {
public:
    Ref<Engine::Transform> Stage;
    Ref<PlayerHuman> Human;
    Ref<PlayerAI> Enemy;
    Ref<ShoutText> Shout;
    Ref<CameraStates> Rig;
    Ref<Environment> Arena;
    Ref<Engine::Text> Caption;

    // The current pair, replaced by each Spawn. Both stay empty in the line-up demos until Space
    // is pressed, so code that uses them has to test them first.
    Ref<Character> player, enemy;

    // The lists have to be filled before Spawn, because dressing the new pair indexes into them
    // with the picks made here.
    void Start() override {
        if (Arena) Arena->activeEnvironment = 0;
        // Every outfit of the roster, and every enemy look of the three themes.
        const GameDatabase& db = GameDatabase::Global();
        // Flattens the roster into pairs of fighter id and visual index, so stepping through
        // outfits runs on from one fighter's last outfit to the next fighter's first.
        for (const Fighter& f : db.Fighters)
            for (int o = 0; o < static_cast<int>(f.FighterVisuals.size()); ++o)
                outfits_.push_back({f.FighterId, o});
        // For each environment the ordinary enemy looks come first and the boss look last. Names
        // the database does not know are skipped, and a look listed twice is kept twice.
        for (const EnvironmentData& env : db.Environments) {
            for (const std::string& name : env.EnvironmentEnemySkins)
                if (const SkinThemes* s = db.FindSkin(name)) enemySkins_.push_back(*s);
            if (const SkinThemes* s = db.FindSkin(env.EnvironmentBossSkin)) enemySkins_.push_back(*s);
        }
        std::istringstream pick(Setting("SB_FIGHTERS_PLAYER"));
        int fighter = 0, outfit = 0;
        // Both numbers must parse: "2 1" looks for visual 1 of fighter 2. A single number, or a
        // pair the roster lacks, leaves the first outfit selected.
        if (pick >> fighter >> outfit)
            for (size_t i = 0; i < outfits_.size(); ++i)
                if (outfits_[i].first == fighter && outfits_[i].second == outfit)
                    outfit_ = static_cast<int>(i);
        const std::string enemyLook = Setting("SB_FIGHTERS_ENEMY");
        // Without a match enemySkin_ stays at -1, which leaves the enemy in the skin it chose for
        // itself. If several entries share the name, the last one wins.
        for (size_t i = 0; i < enemySkins_.size(); ++i)
            if (enemySkins_[i].skinName == enemyLook) enemySkin_ = static_cast<int>(i);
        demo_ = Setting("SB_FIGHTERS_DEMO");
        // The line-ups return before Spawn, so no fighting pair stands among the previews.
        if (demo_ == "lineup" || demo_ == "enemies") {
            Lineup(demo_ == "enemies");
            return;
        }
        Spawn();
    }

    // Every outfit at once, as menu previews (dressed from outside), for a look at the art.
    void Lineup(bool enemies) {
        const GameDatabase& db = GameDatabase::Global();
        // Holds pointers, not copies. Those to enemy looks point into enemySkins_, which is not
        // changed after Start, so they stay valid while the previews are dressed.
        std::vector<const SkinThemes*> skins;
        if (enemies) {
            for (const SkinThemes& s : enemySkins_)
                skins.push_back(&s);
        } else {
            for (auto [fighter, outfit] : outfits_)
                if (const FighterSkin* o = db.GetOutfit(fighter, outfit))
                    skins.push_back(db.FindSkin(o->TheSkin));
        }
        // Four to a row, 1.5 apart and centred on the stage, with the rows going down by 2.5.
        // Entry 0 lands at x -2.25 and y 0.5; entry 5 is column 1 of row 1, at x -0.75 and y -2.
        const int columns = 4;
        for (size_t i = 0; i < skins.size(); ++i) {
            GameObject* f = FighterContent::BuildFighter(Stage.get(), "Preview");
            const float x = (static_cast<float>(i % columns) - 1.5f) * 1.5f;
            const float y = 7.5f - static_cast<float>(i / columns) * 2.5f;
            f->transform()->SetLocalPosition({x, y - 7.0f, 0});
            f->transform()->SetLocalEulerAngles({0, enemies ? -90.0f : 90.0f, 0});
            auto* c = f->GetComponent<Character>();
            c->IsPlayerCharacter = !enemies;
            // Set before the fighter is activated, while the skin is put on after, so that the
            // look given here is the one that stays.
            c->CharacterCustomisation->BlockSkinChoice = true;
            f->SetActive(true);
            c->CharacterCustomisation->SetSkin(skins[i], 0, 0, true);
            c->ChangeMaterials(!enemies);
        }
        // A tween still running on the rig would go on moving it, so it is killed before the rig
        // is pulled back far enough to take in the grid.
        if (Rig) {
            Tweening::DOKill(Rig->transform());
            Rig->transform()->SetPosition({0, -0.2f, -17.0f});
            Rig->transform()->SetEulerAngles({0, 0, 0});
        }
    }

    // Dressing comes first, so a demo step or key press in the same frame meets a dressed pair.
    // The ShineTime value set near the end climbs from -0.3 to 1.3 in about 2.7 seconds and then
    // starts over; beginning below 0 and ending above 1 leaves a short gap between sweeps.
    void Update() override {
        using Engine::Input;
        // Each new pair of fighters is dressed once they have chosen their own skins.
        if (dressPending_ && player && enemy && player->started() && enemy->CharacterCustomisation &&
            enemy->CharacterCustomisation->SkinThemes()) {
            // Cleared before dressing, so a pair is dressed once and later outfit keys are not
            // overwritten on the next frame.
            dressPending_ = false;
            DressPlayer();
            DressEnemy();
        }
        Script();
        // Worked out after Script has run, so it reflects what the demo did this frame. The test
        // below also protects PlayerCombo and EnemyCombo, which use the fighters without checking
        // them.
        const bool busy = (player && player->ComboRunning()) || (enemy && enemy->ComboRunning());
        if (!busy && player && enemy) {
            if (Input::GetKeyDown(KeyCode::Alpha1)) PlayerCombo(false);
            if (Input::GetKeyDown(KeyCode::Alpha2)) EnemyCombo();
            if (Input::GetKeyDown(KeyCode::Alpha3)) PlayerCombo(true);
        }
        if (Input::GetKeyDown(KeyCode::Alpha4)) Throw(enemy.get());
        if (Input::GetKeyDown(KeyCode::Alpha5)) Throw(player.get());
        if (Input::GetKeyDown(KeyCode::P)) NextOutfit(1);
        if (Input::GetKeyDown(KeyCode::O)) NextOutfit(-1);
        if (Input::GetKeyDown(KeyCode::E)) NextEnemySkin();
        if (Input::GetKeyDown(KeyCode::W)) ToggleWon();
        if (Input::GetKeyDown(KeyCode::R)) ToggleRun();
        if (Input::GetKeyDown(KeyCode::G) && player) player->Grow(0.05f);
        if (Input::GetKeyDown(KeyCode::U)) Celebrate();
        if (Input::GetKeyDown(KeyCode::K)) VaultKey();
        if (Input::GetKeyDown(KeyCode::Space)) Spawn();
        // A beaten fighter lies there a moment, then a fresh pair steps in.
        if (beatenAt_ < 0 && Beaten()) beatenAt_ = Engine::Time::time;
        // A fighter that fell at 10.0 seconds is replaced once the clock passes 13.5. Demos other
        // than the tour skip this and leave the fallen fighter where it lies. Throws from keys 4
        // and 5 count as a defeat too, since Beaten looks at the ragdoll and not at health.
        if (beatenAt_ >= 0 && Engine::Time::time - beatenAt_ > 3.5f && (demo_.empty() || demo_ == "tour"))
            Spawn();
        // The sparkling outfit's shine sweeps across it.
        Engine::Shader::SetGlobalFloat("ShineTime",
                                       Engine::Mathf::Repeat(Engine::Time::time * 0.6f, 1.6f) - 0.3f);
        UpdateCaption();
    }

private:
    bool Beaten() const {
        for (Character* c : {player.get(), enemy.get()})
            if (c && c->CharacterRagdoll && c->CharacterRagdoll->Activated()) return true;
        return false;
    }

    // Replaces the pair while the stage, the two sides, the rig and the arena stay. The picks
    // outfit_ and enemySkin_ are kept as well, so the new pair gets the looks of the old one.
    void Spawn() {
        for (Character* c : {player.get(), enemy.get()})
            if (c) Engine::Object::Destroy(c->gameObject());
        // Ends the wait for a fresh pair; a stale time here would make Update spawn again on the
        // next frame.
        beatenAt_ = -1;
        // Time scale is global and outlives the fighters, so any slow motion left by the last pair
        // is ended here.
        Engine::Time::timeScale = 1.0f;
        GameObject* p = FighterContent::BuildFighter(Stage.get(), "CharacterHuman");
        GameObject* e = FighterContent::BuildFighter(Stage.get(), "CharacterAI");
        // Half the distance to either side of the stage's centre, so -0.85 and 0.85, with opposite
        // yaws to make the two face each other.
        p->transform()->SetLocalPosition({-StandApart / 2, 0, 0});
        p->transform()->SetLocalEulerAngles({0, 90, 0});
        e->transform()->SetLocalPosition({StandApart / 2, 0, 0});
        e->transform()->SetLocalEulerAngles({0, -90, 0});
        // Both characters are fetched before either is wired, since each is handed the other as
        // its opponent.
        player.Reset(p->GetComponent<Character>());
        enemy.Reset(e->GetComponent<Character>());
        // Wired as the main scene wires its fighters.
        Wire(player.get(), enemy.get(), Human.get(), true);
        Wire(enemy.get(), player.get(), Enemy.get(), false);
        // The sides are the same objects for every pair, so they are reset after the new
        // characters are bound and before those are activated.
        if (Human) Human->Reset();
        if (Enemy) Enemy->Reset();
        p->SetActive(true);
        e->SetActive(true);
        // Dressing is put off to Update, because a skin put on now would come before the one the
        // fighter chooses when it starts.
        dressPending_ = true;
    }

    // Must run before the fighter is activated, so that it starts with its opponent, side, shout
    // label, rig and arena in place. A null side is tolerated, a null character is not.
    void Wire(Character* c, Character* opponent, Player* side, bool human) {
        c->EnemyCharacter.Reset(opponent);
        c->CharacterPlayer.Reset(side);
        c->IsPlayerCharacter = human;
        c->ShoutText = Shout;
        c->CameraStates = Rig;
        if (c->CharacterCustomisation) c->CharacterCustomisation->Environment = Arena;
        if (side) side->BindCharacter(c);
    }

    // Stores the pick in the game-wide current fighter and visual before refreshing the looks, so
    // code that reads those values agrees with what is on screen. outfit_ needs no range check: it
    // starts at 0 and changes to valid indices.
    void DressPlayer() {
        if (!player || outfits_.empty()) return;
        const auto [fighter, outfit] = outfits_[static_cast<size_t>(outfit_)];
        Game::CurrentFighterId = fighter;
        Game::CurrentFighterVisual = outfit;
        player->RefreshPlayerLooks(true, fighter, outfit, true);
    }
    void DressEnemy() {
        // An index of -1 means no look was picked, and the enemy keeps its own.
        if (!enemy || enemySkins_.empty() || enemySkin_ < 0) return;
        enemy->CharacterCustomisation->SetSkin(&enemySkins_[static_cast<size_t>(enemySkin_)], 0, 0, true);
    }
    // The second modulo handles stepping back from the start: with 5 outfits, 0 - 1 gives -1,
    // adding 5 gives 4, and 4 is the last entry. Stepping forward from 4 gives 0.
    void NextOutfit(int step) {
        if (outfits_.empty()) return;
        const int n = static_cast<int>(outfits_.size());
        outfit_ = ((outfit_ + step) % n + n) % n;
        DressPlayer();
    }
    void NextEnemySkin() {
        if (enemySkins_.empty()) return;
        // From -1 the first press gives entry 0. After that the index wraps round the list and
        // does not return to -1.
        enemySkin_ = (enemySkin_ + 1) % static_cast<int>(enemySkins_.size());
        DressEnemy();
    }

    // The caller makes sure that both fighters exist and that no combo is running.
    void PlayerCombo(bool finisher) {
        // FinisherStrength is static and keeps its value between combos, so a plain combo has to
        // set it back to 0 or it would inherit the 3 of an earlier finisher.
        Character::FinisherStrength = finisher ? 3 : 0;
        player->AnimateCombo(player->GenerateCombo(finisher ? 3 : 4), 9, -1);
    }
    void EnemyCombo() { enemy->InitiateComboDamage(3, 8, false); }
    void Throw(Character* c) {
        // A fighter already thrown is left alone, so pressing the key again neither restarts the
        // ragdoll nor uses up a variation.
        if (!c || (c->CharacterRagdoll && c->CharacterRagdoll->Activated())) return;
        c->ActivateRagdoll(throwVariation_);
        // Steps through variations 0 to 13 and back to 0. The counter is shared: throwing the
        // enemy and then the player uses two successive variations.
        throwVariation_ = (throwVariation_ + 1) % 14;
    }
    // One flag serves both fighters, so a press puts them in the same state instead of flipping
    // each on its own.
    void ToggleWon() {
        won_ = !won_;
        for (Character* c : {player.get(), enemy.get()})
            if (c) c->ToggleWonState(won_);
    }
    void ToggleRun() {
        run_ = !run_;
        for (Character* c : {player.get(), enemy.get()})
            if (c) c->ToggleRunState(run_);
    }
    // Successive calls play coin, health, damage and then coin again. The counter moves on even
    // though the switch uses its old value, so setting it to 2 beforehand picks the damage
    // celebration.
    void Celebrate() {
        if (!player || !player->CharacterAnimations) return;
        CharacterAnimations* a = player->CharacterAnimations.get();
        switch (celebration_++ % 3) {
        case 0:
            a->UpgradeCoinAnimation();
            break;
        case 1:
            a->UpgradeHealthAnimation();
            break;
        default:
            a->UpgradeDamageAnimation();
            break;
        }
    }
    void VaultKey() {
        if (!enemy) return;
        if (!enemy->HoldsVaultKey) {
            enemy->SpawnVaultKey();
        } else {
            enemy->DropVaultKey();
            // Cleared here after the drop, so the next press takes the other branch and gives the
            // enemy a new key.
            enemy->HoldsVaultKey = false;
        }
    }

    // The scripted demos, by frame from the start.
    void Script() {
        // The count advances only while a demo is named and both fighters exist, so frame 0 is the
        // first update with a pair. It is not reset by Spawn: steps tied to one frame number play
        // once, while the tour goes on across pairs.
        if (demo_.empty() || !player || !enemy) return;
        const int f = frame_++;
        if (demo_ == "punch" && f == 12) player->AnimateCombo({0, 3, 1, 4}, 9, -1);
        // The enemy is weakened before the finisher: for a capacity of 60 this asks for 40 points
        // of damage, to bring a full enemy down to 20.
        if (demo_ == "finisher" && f == 12) {
            if (Enemy) Enemy->Damage(Enemy->HealthCapacity - 20);
            Character::FinisherStrength = 3;
            player->AnimateCombo({0, 7}, 9, -1);
        }
        if (demo_ == "ragdoll" && f == 12)
            enemy->ActivateRagdoll(static_cast<int>(Ragdoll::ForceVariation::Uppercut));
        // This demo and several below, such as won, run, upgrade, key and attack, are further
        // values that SB_FIGHTERS_DEMO accepts.
        if (demo_ == "enemy" && f == 12) enemy->AnimateCombo({0, 1, 5, 4}, 8, -1);
        if (demo_ == "won" && f == 5) ToggleWon();
        if (demo_ == "run" && f == 5) ToggleRun();
        if (demo_ == "upgrade" && f == 60) {
            // Forces the damage celebration, whatever was played before.
            celebration_ = 2;
            Celebrate();
        }
        if (demo_ == "key" && f == 5) VaultKey();
        // SB_FIGHTERS_ATTACK=n plays that attack number alone (SB_FIGHTERS_SIDE=enemy: the enemy's).
        if (demo_ == "attack" && f == 12) {
            // With the variable unset, atoi gets an empty string and returns 0, so attack 0 is
            // played.
            const int attack = std::atoi(Setting("SB_FIGHTERS_ATTACK").c_str());
            (Setting("SB_FIGHTERS_SIDE") == "enemy" ? enemy : player)->DebugFinisher(attack);
        }
        if (demo_ == "tour") {
            const bool busy = player->ComboRunning() || enemy->ComboRunning();
            // One slot in every 150 frames: 20 plays the player's combo, 170 the enemy's, 320 the
            // finisher, and 470 the player's again. If a combo is still running at that frame the
            // slot is skipped, not delayed.
            if (f % 150 == 20 && !busy) {
                switch ((f / 150) % 3) {
                case 0:
                    PlayerCombo(false);
                    break;
                case 1:
                    EnemyCombo();
                    break;
                default:
                    PlayerCombo(true);
                    break;
                }
            }
        }
    }

    // Rebuilt on every update, so changes to health and outfit show without anything having to
    // report them.
    void UpdateCaption() {
        if (!Caption) return;
        auto line = [](const Player* p) {
            if (!p) return std::string();
            return "<b>" + p->Name + "</b>  " + std::to_string(p->Health) + "/" +
                   std::to_string(p->HealthCapacity);
        };
        std::string outfit;
        if (!outfits_.empty()) {
            const auto [fighter, index] = outfits_[static_cast<size_t>(outfit_)];
            // The fighter id doubles as the index into Fighters for the name, so the ids must
            // match the positions in that list.
            if (const FighterSkin* s = GameDatabase::Global().GetOutfit(fighter, index))
                outfit = GameDatabase::Global().Fighters[static_cast<size_t>(fighter)].FighterName + " · " +
                         s->SkinName;
        }
        Caption->text = line(Human.get()) + "      " + line(Enemy.get()) + "\n<size=30>" + outfit + "</size>";
    }

    std::vector<std::pair<int, int>> outfits_;
    // Copies of the database entries. SetSkin receives pointers into this vector, so it must not
    // grow or be reordered once Start has filled it.
    std::vector<SkinThemes> enemySkins_;
    int outfit_ = 0;
    int enemySkin_ = -1;
    int throwVariation_ = 0;
    int celebration_ = 0;
    int frame_ = 0;
    bool won_ = false, run_ = false, dressPending_ = false;
    // Time at which a ragdoll was first seen active, or -1 while both fighters stand. It is set
    // once per defeat, so the delay is not restarted on later frames.
    float beatenAt_ = -1;
    std::string demo_;
};

// Size is applied as scale to the shared white sprite, which is tinted to the colour. Higher
// orders draw over lower ones, which is how the curb at -39 shows in front of the wall at -40.
Engine::SpriteRenderer* Panel(Engine::Transform* parent, const std::string& name, Color color, Vector3 at,
                              Vector2 size, Vector3 euler, int order) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalEulerAngles(euler);
    go->transform()->SetLocalScale({size.x, size.y, 1});
    auto* r = go->AddComponent<Engine::SpriteRenderer>();
    r->sprite = Engine::Sprite::White();
    r->color = color;
    r->sortingOrder = order;
    return r;
}

// Both anchors are the same point, so the label keeps exactly the given size and does not stretch
// with the canvas. The position is the offset of its centre from that point: the hint's anchor at
// the bottom edge with y 140 puts its middle 140 above it.
Engine::Text* Label(Engine::Transform* canvas, const std::string& name, Vector2 anchor, Vector2 position,
                    Vector2 size, int fontSize) {
    GameObject* go = GameObject::CreateWith<Engine::RectTransform>(name, canvas);
    auto* r = static_cast<Engine::RectTransform*>(go->transform());
    r->SetAnchors(anchor, anchor);
    r->SetPivot({0.5f, 0.5f});
    r->SetAnchoredPosition(position);
    r->SetSizeDelta(size);
    auto* text = go->AddComponent<Engine::Text>();
    text->fontSize = fontSize;
    text->color = Color::Hex("#FFF6E6");
    text->alignment = Engine::TextAnchor::MiddleCenter;
    auto* shadow = go->AddComponent<Engine::Shadow>();
    shadow->effectColor = Color(0.05f, 0.03f, 0.1f, 0.7f);
    shadow->effectDistance = {0, -4};
    return text;
}

CameraStateInfo View(const char* name, Vector3 at, Vector3 euler, float fov, float time,
                     bool noBoss = false) {
    CameraStateInfo v;
    v.CameraStateName = name;
    v.CameraStateLocation = at;
    v.CameraStateRotation = euler;
    v.CameraFovState = fov;
    v.TweenTime = time;
    v.TweenEase = Tweening::Ease::InOutSine;
    v.OverrideBoss = noBoss;
    return v;
}

// Builds everything that outlives a pair of fighters and hands it to FightersDemo at the end. The
// fighters themselves are not made here but in its Spawn.
void Build(Engine::Scene&) {
    GameObject* root = GameObject::Create("FightersScene");

    // The camera rig with its views (0 the fight, the others the close-ups of Character).
    GameObject* rig = GameObject::Create("CameraRig");
    auto* states = rig->AddComponent<CameraStates>();
    // Views are found by their position in this list, so reordering them would change which shot
    // is taken. Player and enemy shots mirror each other: the finisher kills stand at x 1.0 with
    // yaw -7 and at x -1.0 with yaw 7.
    states->PresetCameraStates = {
        View("Fight", {0, 1.55f, -8.2f}, {5, 0, 0}, 40, 0.5f),
        View("PlayerFinisherKill", {1.0f, 1.35f, -5.6f}, {2, -7, 0}, 38, 0.35f),
        View("Intro", {0, 2.3f, -10.5f}, {8, 0, 0}, 40, 0.8f, true),
        View("Lost", {-0.6f, 1.2f, -6.4f}, {0, 5, 0}, 38, 0.8f),
        View("PlayerFinisher", {0.5f, 1.4f, -6.4f}, {3, -3, 0}, 38, 0.3f),
        View("EnemyFinisherKill", {-1.0f, 1.35f, -5.6f}, {2, 7, 0}, 38, 0.35f),
        View("EnemyFinisher", {-0.5f, 1.4f, -6.4f}, {3, 3, 0}, 38, 0.3f),
        View("PlayerKill", {0.7f, 1.45f, -7.0f}, {4, -4, 0}, 40, 0.4f),
        View("EnemyKill", {-0.7f, 1.45f, -7.0f}, {4, 4, 0}, 40, 0.4f),
    };
    // Starts the rig directly in the fight view, so the first frame does not show it at the
    // origin.
    rig->transform()->SetPosition(states->PresetCameraStates[0].CameraStateLocation);
    rig->transform()->SetEulerAngles(states->PresetCameraStates[0].CameraStateRotation);
    GameObject* camObject = GameObject::Create("Main Camera", rig->transform());
    camObject->SetTag("MainCamera");
    auto* camera = camObject->AddComponent<Engine::Camera>();
    camera->fieldOfView = 40;
    camera->backgroundColor = Color::Hex("#2A2140");
    states->CameraStateCamera.Reset(camera);

    // A plain ground, a wall behind it and the arena that shakes the camera on hits.
    Engine::Transform* set = GameObject::Create("Set", root->transform())->transform();
    Panel(set, "Wall", Color::Hex("#3D3456"), {0, 2.5f, 6.0f}, {40, 8}, {0, 0, 0}, -40);
    // Turned 90 degrees about x to lie flat, so its second size is depth: 14 units centred on z 2
    // reach from -5 to 9 and pass under the wall at z 6.
    Panel(set, "Ground", Color::Hex("#6A6070"), {0, 0, 2.0f}, {40, 14}, {90, 0, 0}, -30);
    Panel(set, "Curb", Color::Hex("#8A8092"), {0, 0.06f, 5.9f}, {40, 0.12f}, {0, 0, 0}, -39);
    GameObject* arenaObject = GameObject::Create("Arena", root->transform());
    auto* arena = arenaObject->AddComponent<Environment>();
    // The arena gets the camera object and not the rig above it, so a shake moves the camera
    // within the rig and does not disturb the rig's own moves between views.
    arena->cam.Reset(camObject->transform());
    EnvironmentItems env;
    env.EnvironmentName = "Fighters";
    const GameDatabase& db = GameDatabase::Global();
    if (!db.Environments.empty()) {
        for (const std::string& name : db.Environments.front().EnvironmentEnemySkins)
            if (const SkinThemes* s = db.FindSkin(name)) env.themeSkin.push_back(*s);
        if (const SkinThemes* s = db.FindSkin(db.Environments.front().EnvironmentBossSkin))
            env.bossThemeSkin = *s;
    }
    // Added even when the database has no environments, because FightersDemo selects environment 0
    // and that entry has to exist.
    arena->environments.push_back(env);

    // The two sides.
    auto* human = GameObject::Create("PlayerHuman", root->transform())->AddComponent<PlayerHuman>();
    human->LogColor = Color::Hex("#7FD1FF");
    human->SetName("YOU");
    auto* enemySide = GameObject::Create("PlayerAI", root->transform())->AddComponent<PlayerAI>();
    enemySide->LogColor = Color::Hex("#FF8A7F");
    enemySide->Level = 1;
    enemySide->HealthCapacity = 60;

    // The shout label and the captions.
    GameObject* canvasObject = GameObject::CreateWith<Engine::RectTransform>("HUD");
    canvasObject->AddComponent<Engine::Canvas>();
    Engine::Text* shoutLabel =
        Label(canvasObject->transform(), "Shout", {0.5f, 0.5f}, {0, 560}, {1000, 200}, 110);
    shoutLabel->fontStyle = Engine::FontStyle::Bold;
    shoutLabel->text = "";
    auto* shout = shoutLabel->gameObject()->AddComponent<ShoutText>();
    shout->MyText.Reset(shoutLabel);
    // Label has already added the shadow, so it is fetched here, whereas the outline is added just
    // for the shout.
    shout->MyShadow.Reset(shoutLabel->GetComponent<Engine::Shadow>());
    auto* outline = shoutLabel->gameObject()->AddComponent<Engine::Outline>();
    outline->effectDistance = {3, -3};
    shout->MyOutline.Reset(outline);
    // At scale zero the label is invisible until something scales it up.
    shoutLabel->transform()->SetLocalScale(Vector3::zero());
    Engine::Text* caption =
        Label(canvasObject->transform(), "Caption", {0.5f, 1}, {0, -110}, {1040, 160}, 44);
    Engine::Text* hint = Label(canvasObject->transform(), "Hint", {0.5f, 0}, {0, 140}, {1040, 240}, 30);
    hint->text = "1 combo  ·  2 enemy combo  ·  3 finisher  ·  4 / 5 ragdoll\n"
                 "O / P outfit  ·  E enemy  ·  W win  ·  R run  ·  G grow\nU upgrade  ·  K vault key  ·  "
                 "Space new pair";

    // These references must be in place before the component's Start runs, since it spawns the
    // first pair into Stage and wires it to the sides, the shout, the rig and the arena.
    auto* demo = root->AddComponent<FightersDemo>();
    demo->Stage.Reset(root->transform());
    demo->Human.Reset(human);
    demo->Enemy.Reset(enemySide);
    demo->Shout.Reset(shout);
    demo->Rig.Reset(states);
    demo->Arena.Reset(arena);
    demo->Caption.Reset(caption);
}

} // namespace

namespace ContentScenes {

// Stores the builder under its name; the scene itself is built when it is loaded.
void RegisterFighters() {
    Engine::Scenes::Register("fighters", Build);
}

} // namespace ContentScenes
