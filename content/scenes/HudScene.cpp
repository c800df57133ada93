// The fight's screen furniture on its own ("--scene hud"): both health bars taking hits with
// their damage trail, damage numbers, shouts, the camera's finisher views, coins flying to the
// counter and rising coins, the boss bar with its affix tabs, the failure marker and low health,
// on a loop.
// Space shakes the arena; SB_HUD_BOSS=1 starts with the boss bar.
#include "arena/CameraPresets.h"
#include "arena/EnvironmentBuilder.h"
#include "arena/EnvironmentKit.h"
#include "arena/HudTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "fight/CameraActions.h"
#include "fight/CameraStates.h"
#include "fight/HealthBar.h"
#include "fight/HealthBarController.h"
#include "fight/Player.h"
#include "fight/ScrollingDamage.h"
#include "fight/ScrollingFail.h"
#include "fight/ShoutText.h"
#include "flow/MainManager.h"
#include "game/Game.h"
#include "scenery/Environment.h"
#include "scenes/ContentScenes.h"
#include "screens/CoinWidget.h"
#include "screens/CurrencyVFX.h"
#include "screens/ScrollingCoin.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Belmaro;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;

constexpr Vector3 PlayerSpot{-1.5f, 0, 0};
constexpr Vector3 EnemySpot{1.5f, 0, 0};
// Seconds in one pass. It must stay beyond the last beat, now at 8.4, because Update rewinds once
// this time is reached and a later beat could be skipped.
constexpr float LoopLength = 9.0f;

// Plays a fixed list of timed beats over and over. Build fills the references while the object is
// inactive; Start then ties bars to fighters and makes the list, and Update fires whatever has
// come due. There is no turn loop, so the beats call the fighters, bars and effects directly.
class HudSceneDirector : public Engine::Component {
public:
    Engine::Ref<CameraStates> Rig;
    Engine::Ref<HealthBarController> Bars;
    // These and the three fighters must be set before Start, which uses them unchecked. Rig, Shout
    // and Coins are tested at each use and may stay empty.
    Engine::Ref<HealthBar> PlayerBar, EnemyBar, BossBar;
    Engine::Ref<Player> Human, Enemy, Boss;
    Engine::Ref<ShoutText> Shout;
    Engine::Ref<CurrencyVFX> Coins;
    bool StartWithBoss = false;

    void Start() override {
        // Each bar is tied to its fighter first, then the names are set, and only then does the
        // loop below read BarName, so the names are already in place when the bars start.
        PlayerBar->SubscribeTo(Human.get());
        EnemyBar->SubscribeTo(Enemy.get());
        BossBar->SubscribeTo(Boss.get());
        Human->SetName("Rico");
        Enemy->SetName("Sand Punk Lv.7");
        Boss->SetName("The Sheriff Lv.10");
        for (HealthBar* bar : {PlayerBar.get(), EnemyBar.get(), BossBar.get()})
            bar->StartProgressBar(bar->BarName(), 1);
        Game::SetCoins(1250);
        BuildTimeline();
    }

    void Update() override {
        const float t = Engine::Time::time - loopStart_;
        // A slow frame can make several beats due, so this runs them all in order. It stops at the
        // first one not yet due, which is why the list must be sorted by time.
        while (next_ < timeline_.size() && timeline_[next_].at <= t)
            timeline_[next_++].action();
        if (t >= LoopLength) {
            // The new pass counts from the current time, not from the exact end of the old one, so
            // the overshoot is dropped. Beat 0 fires on the next Update.
            loopStart_ = Engine::Time::time;
            next_ = 0;
        }
    }

private:
    struct Beat {
        // Seconds since loopStart_, not since the previous beat.
        float at;
        std::function<void()> action;
    };

    // Asked when a beat runs, not when the list is built, so the same beats strike the enemy or
    // the boss depending on bossFight_ at that moment.
    Player* Opponent() const { return bossFight_ ? Boss.get() : Enemy.get(); }

    // As the players' hit handlers do: the damage, then the number over the fighter.
    void Hit(Player* target, int damage, bool critical, bool bonus, bool immune) {
        if (!target) return;
        // A hit that would use up all the health resets the fighter first, so the loop never plays
        // a knockout. A hit of Health - 1 stays just under this limit.
        if (target->Health <= damage) target->Reset();
        // The critical, bonus and immune flags only change the number shown: even an immune hit
        // passes its full damage here.
        target->Damage(damage);
        // Everyone but Human counts as the enemy, so the boss's numbers also rise over EnemySpot.
        const bool enemy = target != Human.get();
        ScrollingDamage::ShowDamage((enemy ? EnemySpot : PlayerSpot) + Vector3{0, 1.4f, 0}, damage, enemy,
                                    critical, bonus, immune);
    }

    static void ComboOver(Player* target) {
        // With no turn loop to end a combo, the beat raises the fighter's callback by hand. An
        // empty callback is skipped.
        if (target && target->OnDamageDealth) target->OnDamageDealth();
    }

    void Say(ShoutText::ShoutTypes type) {
        if (Shout) Shout->Shout(type);
    }

    void BuildTimeline() {
        using S = ShoutText::ShoutTypes;
        // Set once, here. The flip at 5.2 seconds carries over into the next pass, so passes
        // alternate: one opens with the enemy and ends with the boss, the next does the reverse.
        bossFight_ = StartWithBoss;
        timeline_ = {
            {0.0f,
             [this] {
                 // All three fighters are reset, whichever is on show, because the opponent
                 // changes midway and the second one must also start its half afresh.
                 Human->Reset();
                 Enemy->Reset();
                 Boss->Reset();
                 PlayerBar->CleanDamage();
                 EnemyBar->CleanDamage();
                 BossBar->CleanDamage();
                 Bars->ShowHealthBars(bossFight_);
                 if (bossFight_) Bars->BossBar()->ShowAffixes(4, 0);
             }},
            {0.55f, [this] { Hit(Opponent(), 12, false, false, false); }},
            {0.85f,
             [this] {
                 Hit(Opponent(), 24, true, false, false);
                 Say(ShoutText::ShoutTypes::Critical);
             }},
            {1.05f, [this] { Hit(Human.get(), 7, false, false, true); }},
            {1.3f,
             [this] {
                 if (Coins) Coins->FlyTo(Coins->DialogOfflineCoins_Origin.get(), Coins->Target.get(), 0);
                 ScrollingCoin::DisplayCoin(EnemySpot + Vector3{0, 0.6f, 0}, 15, 0.0f);
             }},
            {1.45f,
             [this] {
                 Hit(Opponent(), 38, false, true, false);
                 Say(S::MegaDamage);
                 if (Rig) Rig->Set(Belmaro::CameraView::PlayerFinisherHit, false, false);
             }},
            // The combos are over: each bar's trail catches up.
            {2.6f, [this] { ComboOver(Human.get()); }},
            {2.9f, [this] { ComboOver(Opponent()); }},
            {3.3f, [this] { Human->Heal(5); }},
            {3.8f,
             [this] {
                 Hit(Human.get(), 16, false, false, false);
                 if (Rig) Rig->Set(Belmaro::CameraView::EnemyFinisherHit, false, false);
             }},
            {4.4f, [] { ScrollingFail::ShowFail(); }},
            {5.2f,
             [this] {
                 Bars->HideHealthBars(true);
                 // Flipped after the old bars are told to hide and 0.6 seconds before the new ones
                 // are shown. From here on, Opponent returns the other fighter.
                 bossFight_ = !bossFight_;
             }},
            {5.8f,
             [this] {
                 Bars->ShowHealthBars(bossFight_);
                 if (bossFight_) {
                     Bars->BossBar()->ShowAffixes(4, 0);
                     Say(S::BossFight);
                 }
             }},
            {6.6f,
             [this] {
                 Hit(Opponent(), 19, false, false, true);
                 Say(S::Overkill);
             }},
            {7.2f,
             [] {
                 ScrollingCoin::DisplayCoin(EnemySpot + Vector3{0, 0.4f, 0}, 40, 0.1f);
             }},
            // Low health: the fill still shows beside the portrait at 1 point of 120, and pulses.
            {7.5f,
             [this] {
                 // The damage is worked out from the health at this moment, so 1 point is left
                 // whatever the earlier beats took.
                 Hit(Human.get(), Human->Health - 1, false, false, false);
                 // Multiplying before dividing keeps the integer maths close to three quarters. A
                 // boss of 240 that lost 19 has 221, so the hit is 663 / 4 = 165 and 56 remain;
                 // the enemy, at 71, takes 53 and keeps 18.
                 Hit(Opponent(), Opponent()->Health * 3 / 4, false, false, false);
             }},
            {8.4f, [this] { Bars->HideHealthBars(false); }},
        };
    }

    std::vector<Beat> timeline_;
    // Index of the first beat not yet fired in this pass; equal to the list's size once all have
    // run.
    size_t next_ = 0;
    float loopStart_ = 0;
    bool bossFight_ = false;
};

// Parents a ready-made piece of the screen, then switches it on. The piece must already have a
// RectTransform, since the cast is unchecked.
RectTransform* Place(Engine::Component* made, Engine::Transform* parent) {
    made->transform()->SetParent(parent, false);
    made->gameObject()->SetActive(true);
    return static_cast<RectTransform*>(made->transform());
}

RectTransform* UiRect(Engine::Transform* parent, const std::string& name, Vector2 anchor, Vector2 position,
                      Vector2 size) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* r = static_cast<RectTransform*>(go->transform());
    // Both anchors sit on one point, so the size delta is the full size and does not stretch with
    // the parent.
    r->SetAnchors(anchor, anchor);
    r->SetAnchoredPosition(position);
    r->SetSizeDelta(size);
    return r;
}

Engine::Image* UiPicture(RectTransform* r, const Engine::SpritePtr& sprite, bool sliced = false) {
    auto* image = r->gameObject()->AddComponent<Engine::Image>();
    image->sprite = sprite;
    image->type = sliced ? Engine::Image::Type::Sliced : Engine::Image::Type::Simple;
    // A sliced picture is meant to stretch to its rectangle, so only plain ones keep their
    // proportions.
    image->preserveAspect = !sliced;
    image->raycastTarget = false;
    return image;
}

// The board's place on the screen, as a still picture: this scene is about what sits above it.
void BoardPicture(Engine::Transform* canvas) {
    RectTransform* panel = UiRect(canvas, "BoardPicture", {0.5f, 0}, {0, 415}, {1020, 840});
    UiPicture(
        panel,
        Engine::Sprite::Create("board/env/desert/board_background.svg", {0.5f, 0.5f}, 100, {40, 40, 40, 40}),
        true);
    static const char* cards[] = {"pizza", "chips", "donut", "hotdog", "energy"};
    // Each number indexes the cards array above, so it must stay between 0 and 4. The first row is
    // the top one.
    static const int layout[5][7] = {{3, 0, 2, 2, 1, 4, 0},
                                     {1, 2, 4, 0, 3, 3, 2},
                                     {0, 3, 1, 2, 2, 0, 4},
                                     {4, 1, 0, 3, 1, 2, 3},
                                     {2, 4, 3, 1, 0, 1, 0}};
    const Engine::SpritePtr tile = Engine::Sprite::Load("board/tile_empty.svg");
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 7; ++col) {
            // Centres the grid on the panel: column 3 and row 2 fall at zero. The top left cell
            // lands at (-408, 272) and shows card 3, the hotdog. A step of 136 with cells of 132
            // leaves gaps of 4.
            const Vector2 at{(static_cast<float>(col) - 3.0f) * 136.0f,
                             (2.0f - static_cast<float>(row)) * 136.0f};
            RectTransform* cell = UiRect(panel, "Cell", {0.5f, 0.5f}, at, {132, 132});
            UiPicture(cell, tile);
            RectTransform* card = UiRect(cell, "Card", {0.5f, 0.5f}, {0, 0}, {112, 112});
            UiPicture(card,
                      Engine::Sprite::Load(std::string("board/cards/") + cards[layout[row][col]] + ".svg"));
        }
    }
}

Player* MakePlayer(const std::string& name, int health) {
    GameObject* go = GameObject::Create(name);
    // Kept inactive until both health values are set, so the player never becomes active without
    // them.
    go->SetActive(false);
    auto* player = go->AddComponent<Player>();
    player->HealthCapacity = health;
    player->Health = health;
    go->SetActive(true);
    return player;
}

// Builds everything under an inactive root and activates it last, because the director's Start
// needs all the bars and fighters. The order inside matters too: the arena needs the rig's camera,
// and the coins need the counter's icon.
void Build(Engine::Scene&) {
    GameObject* root = GameObject::Create("HudScene");
    root->SetActive(false);
    auto* director = root->AddComponent<HudSceneDirector>();
    // Only the variable's presence counts: SB_HUD_BOSS=0 also starts with the boss.
    director->StartWithBoss = std::getenv("SB_HUD_BOSS") != nullptr;

    CameraStates* rig = ArenaContent::BuildCameraRig();
    rig->gameObject()->SetActive(true);
    director->Rig.Reset(rig);

    Environment* arena = ArenaContent::BuildArena(rig->CameraStateCamera->transform());
    arena->gameObject()->SetActive(true);
    arena->SetEnvironment(0, EnvironmentType::Endless);
    for (auto [name, art, at] : {std::tuple{"Player", "common/standin_player.svg", PlayerSpot},
                                 std::tuple{"Enemy", "common/standin_enemy.svg", EnemySpot}})
        ArenaContent::Upright(root->transform(), name, art, at, 0)->SetSortingLayerName("Default");
    // Space shakes the arena's fixed parts, as a development aid.
    root->AddComponent<CameraActions>();

    Engine::Canvas* canvas = ArenaContent::BuildHudCanvas("HUD", 10);
    Engine::Transform* ui = canvas->transform();
    BoardPicture(ui);
    Place(ArenaContent::BuildHudPlate(), ui);

    HealthBarController* bars = ArenaContent::BuildHealthBars();
    Place(bars, ui);
    director->Bars.Reset(bars);
    director->PlayerBar.Reset(bars->PlayerHealthBarRect->GetComponent<HealthBar>());
    director->EnemyBar.Reset(bars->EnemyHealthBarRect->GetComponent<HealthBar>());
    director->BossBar.Reset(bars->EnemyBossHealthBarRect->GetComponent<HealthBar>());

    // The shout animates its own scale: a holder places and sizes it, on the street as in the fight.
    RectTransform* holder = UiRect(ui, "ShoutHolder", {0.5f, 0.5f}, {0, -50}, {0, 0});
    holder->SetLocalScale(Vector3::one() * 0.5f);
    ShoutText* shout = ArenaContent::BuildShoutText();
    Place(shout, holder);
    director->Shout.Reset(shout);

    CoinWidget* counter = ArenaContent::BuildCoinWidget();
    RectTransform* counterRect = Place(counter, ui);
    // Pinned to the top left corner, so the offset below reads as 250 to the right and 84 down.
    counterRect->SetAnchors({0, 1}, {0, 1});
    counterRect->SetAnchoredPosition({250, -84});

    RectTransform* fx = ArenaContent::BuildLayer(ui, "UIFxGroup");
    RectTransform* upper = ArenaContent::BuildLayer(ui, "UIFxGroupUpperLayer");

    CurrencyVFX* coins = ArenaContent::BuildCurrencyVFX(16);
    Place(coins, ui);
    // The flight ends on the counter's own icon, so moving the counter moves the target with it.
    coins->Target.Reset(ArenaContent::CoinWidgetIcon(counter));
    coins->DialogOfflineCoins_Origin->SetAnchoredPosition({260, 380});
    director->Coins.Reset(coins);

    director->Human.Reset(MakePlayer("PlayerHuman", 120));
    director->Enemy.Reset(MakePlayer("PlayerAI", 90));
    director->Boss.Reset(MakePlayer("PlayerBoss", 240));

    // What the floating texts and coins reach through the main scene's manager. It never starts:
    // this scene has no turn loop, only the references the screen furniture asks for.
    GameObject* mainObject = GameObject::Create("Main");
    mainObject->SetActive(false);
    auto* main = mainObject->AddComponent<MainManager>();
    main->MainCamera.Reset(rig->CameraStateCamera.get());
    main->MainCameraXForm.Reset(rig);
    main->UIFxGroup.Reset(fx);
    main->UIFxGroupUpperLayer.Reset(upper);
    main->CoinWidget.Reset(counter);
    main->CurrencyVFX.Reset(coins);
    main->FxShoutText.Reset(shout);
    main->HealthBarController.Reset(bars);
    main->HealthBar1 = director->PlayerBar;
    main->HealthBar2 = director->EnemyBar;
    // Set by hand because the inactive manager is never started, and before the root is activated
    // so that the first beats already find it.
    MainManager::Inst.Reset(main);
    root->SetActive(true);
}

} // namespace

namespace ContentScenes {

void RegisterHud() {
    // Only hands over the builder under the name used with --scene; nothing is built here.
    Engine::Scenes::Register("hud", Build);
}

} // namespace ContentScenes
