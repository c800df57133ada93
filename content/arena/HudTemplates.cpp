/*
 * Builds the fight's screen elements from code: roots are made switched off, pictures and labels
 * are hung under them, and the component on the root is handed the parts it works with. Both
 * fighters' bars and the boss's bar go through one layout routine that mirrors itself by side, and
 * BuildHealthBars then gathers the three under one controller. The floating texts are reached by
 * name instead, so RegisterFloatingTexts has to run before anything asks for them. Several steps
 * depend on the order in which children are created, both for drawing and for later lookup.
 */
#include "arena/HudTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "fight/FloatingText.h"
#include "ui/UiKit.h"

#include <cmath>

namespace ArenaContent {

using namespace Belmaro;
using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::TextAnchor;
using Engine::Vector2;
using UIContent::Icon;
using UIContent::Label;
using UIContent::Rect;
using UIContent::SlicedSideways;
using UIContent::Stretch;

namespace {

// With a height of 64 the bars reach from 173 to 237 units below the top edge, which keeps them
// above PlateBottom at 287.
constexpr float BarTopY = -205; // centre of the bars below the top edge
constexpr float BarHeight = 64;
constexpr float BarInset = 8;          // the rim the fills slide under
constexpr float BadgeRadius = 52;      // the portrait at the bar's outer end
constexpr float BadgeInset = 8;        // how far the badge's centre sits inside the bar's end
// LayOutBar divides this by the fill's width to get a share: on a bar 400 wide, 20 / 337.9 is
// about 0.059, so 1 health of 100 shows as roughly 6 percent of the fill.
constexpr float MinimumFillShown = 20; // canvas units of fill for any health above 0

// The cast is unchecked, so pass only objects that were created with a RectTransform; on a plain
// Transform the result would be invalid.
RectTransform* RectOf(GameObject* go) {
    return static_cast<RectTransform*>(go->transform());
}

// A root that stays inactive until its caller places it.
RectTransform* Root(const std::string& name, Vector2 size) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name);
    // Switched off straight away, before the builders add any component or child.
    go->SetActive(false);
    RectTransform* r = RectOf(go);
    r->SetSizeDelta(size);
    return r;
}

// One of the bar's two fills: a picture that slides under the rim, with its bar component.
ProgressBar2* Fill(RectTransform* mask, const std::string& name, const std::string& art, float emptyX) {
    const Vector2 size = mask->sizeDelta();
    RectTransform* r = Rect(mask, name, {0, 0}, size);
    auto* bar = r->gameObject()->AddComponent<ProgressBar2>();
    bar->MovableBar.Reset(SlicedSideways(r, art, 24));
    // At 0 the picture covers the mask exactly. At emptyX, one full mask width to the side, it
    // lies wholly outside and is clipped away.
    bar->FullBarLocation = 0;
    bar->EmptyBarLocation = emptyX;
    bar->progress = 1;
    bar->ProgressBarTweenSpeed = 0.3f;
    return bar;
}

// The three strings are picture paths. The width must equal the width of the root passed to
// LayOutBar: back and frame stretch with the root, while the badge, fills and name are computed
// from this number.
struct BarArt {
    std::string fill, frame, badge;
    float width;
};

// Lays out a bar under `root`: name, back, the trail and health fills under the rim, the
// number, the badge at the outer end and the heal number.
void LayOutBar(HealthBar* bar, RectTransform* root, const BarArt& art, bool onLeft) {
    // The badge's side: -1 for left, 1 for right. Offsets multiplied by it mirror the layout, and
    // those with a minus sign lean away from the badge.
    const float side = onLeft ? -1.0f : 1.0f;
    const float w = art.width;
    // For a width of 400 this is 138 from the centre, about where the badge's circle ends on the
    // inside (192 - 52 = 140), so the name starts beside the portrait.
    RectTransform* name = Rect(root, "Name", {side * (w / 2 - 62), BarHeight / 2 - 4}, {w - 40, 50},
                               {0.5f, 0.5f}, {onLeft ? 0.0f : 1.0f, 0});
    bar->ProgressBarName.Reset(
        Label(name, "FIGHTER",
              {38, Color::white(), onLeft ? TextAnchor::LowerLeft : TextAnchor::LowerRight, 3, 5}));

    // Children made later draw over earlier ones, so the order here matters: back, fills, frame,
    // number, badge.
    SlicedSideways(Stretch(root, "Back"), "ui/bar_back.svg", 24);
    // The fills start beside the portrait badge, not under it: the mask begins where the badge's
    // circle meets the bar's inner edge, so even a sliver of health shows.
    const float fillHeight = BarHeight - 2 * BarInset;
    const float badgeCentre = w / 2 - BadgeInset;
    // Half the width of the badge's circle at the height of the fill's edge, by Pythagoras: the
    // fill is 48 high, so sqrt(52 * 52 - 24 * 24) is about 46.1. With the badge's centre at 192
    // the fill then starts 145.9 from the middle.
    const float halfChord = std::sqrt(BadgeRadius * BadgeRadius - fillHeight * fillHeight / 4);
    const float outer = badgeCentre - halfChord; // the fill's end at the badge
    const float inner = w / 2 - BarInset;        // the fill's far end
    const float fillWidth = outer + inner;
    // The fill is longer on the side away from the badge, so its centre shifts that way. For the
    // player's bar it runs from -145.9 to 192, a width of 337.9 centred at 23.1.
    RectTransform* mask = Rect(root, "Mask", {-side * (inner - outer) / 2, 0}, {fillWidth, fillHeight});
    mask->gameObject()->AddComponent<Engine::RectMask2D>();
    // The sign makes the fills leave towards the badge: negative for the player, positive for the
    // enemy. What is left of the health therefore stays next to the portrait.
    const float travel = fillWidth * side;
    // Made before the health fill so that it lies behind it and shows only where the health has
    // already gone.
    bar->DamageProgressBar.Reset(Fill(mask, "Trail", "ui/bar_trail.svg", travel));
    ProgressBar2* health = Fill(mask, "Health", art.fill, travel);
    bar->HealthProgressBar.Reset(health);
    // One health of a hundred still shows as a rounded end beside the badge.
    for (ProgressBar2* fill : {health, bar->DamageProgressBar.get()})
        fill->MinimumShown = MinimumFillShown / fillWidth;
    // Comes after the mask, so that the rim is drawn over the edges of the fills.
    SlicedSideways(Stretch(root, "Frame"), art.frame, 24);

    RectTransform* number = Rect(root, "Number", {-side * 26, 1}, {w - 120, 50});
    health->ProgressBarText.Reset(
        Label(number, "100", {32, Color::white(), TextAnchor::MiddleCenter, 2.5f, 3}));
    // Turns the progress of 0 to 1 into the number shown; a full bar reads 100, as the label does
    // at the start.
    health->ProgressBarMultiplier = 100;

    // The badge juts out past the bar: on a width of 400 it reaches 192 + 52 = 244, while the bar
    // ends at 200.
    Icon(Rect(root, "Badge", {side * badgeCentre, 2}, {2 * BadgeRadius, 2 * BadgeRadius}), art.badge);

    RectTransform* heal = Rect(root, "Heal", {0, -20.4f}, {240, 60});
    // Starts empty and with an alpha of 0, so nothing shows until there is a heal to display.
    Engine::Text* healText = Label(heal, "", {46, Color(0, 1, 0, 0), TextAnchor::MiddleCenter, 3, 4});
    bar->HealText.Reset(healText);
}

RectTransform* AffixTab(RectTransform* parent, const std::string& name, const std::string& art,
                        const std::string& caption, Vector2 at) {
    // The tab's own picture sits on the tab itself and takes no child place. Food must be created
    // before Caption to remain the first child.
    RectTransform* tab = Rect(parent, name, at, {150, 44});
    Icon(tab, art);
    // The first child shows the food.
    Icon(Rect(tab, "Food", {-48, 1}, {30, 30}), "board/cards/pizza.svg");
    Label(Rect(tab, "Caption", {8, 1}, {76, 36}), caption,
          {22, Color::white(), TextAnchor::MiddleCenter, 2, 2});
    return tab;
}

// Registration takes functions that return a GameObject, while the builders return their
// component, so these three small wrappers convert between them.
GameObject* BuildScrollingDamageObject() {
    return BuildScrollingDamage()->gameObject();
}
GameObject* BuildScrollingFailObject() {
    return BuildScrollingFail()->gameObject();
}
GameObject* BuildScrollingCoinObject() {
    return BuildScrollingCoin()->gameObject();
}

} // namespace

void RegisterFloatingTexts() {
    FloatingText::RegisterTemplate(ScrollingDamageTemplateName, BuildScrollingDamageObject);
    FloatingText::RegisterTemplate(ScrollingFailTemplateName, BuildScrollingFailObject);
    FloatingText::RegisterTemplate(ScrollingCoinTemplateName, BuildScrollingCoinObject);
}

Engine::Canvas* BuildHudCanvas(const std::string& name, int sortingOrder) {
    return UIContent::BuildScreensCanvas(name, sortingOrder);
}

RectTransform* BuildHudPlate() {
    RectTransform* plate = Root("HudPlate", {0, 300});
    // Anchored to both top corners, the plate takes its width from the parent; the size's 0 then
    // means no wider and no narrower. The pivot at the top edge lets the 300 units hang down from
    // the screen's top.
    plate->SetAnchors({0, 1}, {1, 1});
    plate->SetPivot({0.5f, 1});
    plate->SetAnchoredPosition({0, 0});
    plate->SetSizeDelta({0, 300});
    SlicedSideways(plate, "ui/hud_plate.svg", 40);
    return plate;
}

RectTransform* BuildLayer(Engine::Transform* parent, const std::string& name) {
    return Stretch(parent, name);
}

HealthBar* BuildHealthBar(BarSide side) {
    const bool player = side == BarSide::Player;
    // This 400 and the one in the art below are the same width and must change together.
    RectTransform* root = Root(player ? "PlayerHealthBar" : "EnemyHealthBar", {400, BarHeight});
    root->SetAnchors({0.5f, 1}, {0.5f, 1});
    root->SetAnchoredPosition(
        {player ? HealthBarController::PlayerHiddenX : HealthBarController::EnemyHiddenX, BarTopY});
    auto* bar = root->gameObject()->AddComponent<HealthBar>();
    LayOutBar(bar, root,
              {player ? "ui/bar_fill_player.svg" : "ui/bar_fill_enemy.svg", "ui/bar_frame.svg",
               player ? "ui/badge_player.svg" : "ui/badge_enemy.svg", 400},
              player);
    return bar;
}

BossHealthBar* BuildBossHealthBar() {
    RectTransform* root = Root("BossHealthBar", {440, BarHeight});
    // The boss takes the enemy's place: it waits at the same hidden position and has its badge on
    // the right.
    root->SetAnchors({0.5f, 1}, {0.5f, 1});
    root->SetAnchoredPosition({HealthBarController::EnemyHiddenX, BarTopY});
    auto* bar = root->gameObject()->AddComponent<BossHealthBar>();
    // The tabs come first so that they wait behind the bar; the extra-damage tab sits on top.
    bar->ResistRect.Reset(
        AffixTab(root, "ResistRect", "ui/affix_resist.svg", "RESIST", BossHealthBar::ResistRectHidden));
    bar->DamageRect.Reset(
        AffixTab(root, "DamageRect", "ui/affix_weak.svg", "WEAK", BossHealthBar::DamageRectHidden));
    LayOutBar(bar, root, {"ui/bar_fill_boss.svg", "ui/bar_frame_boss.svg", "ui/badge_boss.svg", 440}, false);
    return bar;
}

HealthBarController* BuildHealthBars() {
    GameObject* go = GameObject::CreateWith<RectTransform>("HealthBars");
    go->SetActive(false);
    RectTransform* layer = RectOf(go);
    layer->SetAnchors({0, 0}, {1, 1});
    layer->SetOffsetMin({0, 0});
    layer->SetOffsetMax({0, 0});
    auto* controller = go->AddComponent<HealthBarController>();
    // A braced list is evaluated from left to right, so the children end up as player, enemy,
    // boss. The lookups by index after the loop rely on that order.
    for (Engine::Component* bar : std::initializer_list<Engine::Component*>{
             BuildHealthBar(BarSide::Player), BuildHealthBar(BarSide::Enemy), BuildBossHealthBar()}) {
        bar->transform()->SetParent(layer, false);
        // Each bar is switched on while the layer above it is still off, so the caller only has to
        // activate the layer.
        bar->gameObject()->SetActive(true);
    }
    controller->PlayerHealthBarRect.Reset(RectOf(layer->GetChild(0)->gameObject()));
    controller->EnemyHealthBarRect.Reset(RectOf(layer->GetChild(1)->gameObject()));
    controller->EnemyBossHealthBarRect.Reset(RectOf(layer->GetChild(2)->gameObject()));
    return controller;
}

ScrollingDamage* BuildScrollingDamage() {
    RectTransform* root = Root("ScrollingDamage", {320, 130});
    auto* damage = root->gameObject()->AddComponent<ScrollingDamage>();
    damage->MyRect.Reset(root);
    RectTransform* text = Rect(root, "Text", {0, 0}, {320, 130});
    damage->DamageText.Reset(Label(text, "0", {88, NormalDamageColor, TextAnchor::MiddleCenter, 5, 8}));
    damage->NormalDamageColor = NormalDamageColor;
    damage->CriticalDamageColor = CriticalDamageColor;
    damage->BonusDamageColor = BonusDamageColor;
    damage->ImmuneDamageColor = ImmuneDamageColor;
    // 287 + 6 = 293 units below the top, so the numbers stay clear of the plate.
    damage->KeepBelowTop = PlateBottom + 6;
    return damage;
}

ScrollingFail* BuildScrollingFail() {
    RectTransform* root = Root("ScrollingFail", {560, 104});
    auto* fail = root->gameObject()->AddComponent<ScrollingFail>();
    fail->MyRect.Reset(root);
    // Sits on the root, so that panel, coin and text can be faded as one.
    fail->MyCanvasGroup.Reset(root->gameObject()->AddComponent<Engine::CanvasGroup>());
    SlicedSideways(Stretch(root, "Panel"), "ui/fail_panel.svg", 48);
    Icon(Rect(root, "Coin", {-218, 4}, {78, 78}), "ui/coin.svg");
    Label(Rect(root, "Text", {34, 5}, {440, 80}), "NOT ENOUGH COINS",
          {40, Color::white(), TextAnchor::MiddleCenter, 3, 4});
    return fail;
}

ShoutText* BuildShoutText() {
    RectTransform* root = Root("FxShoutText", {900, 340});
    root->SetLocalScale(Engine::Vector3::zero());
    auto* shout = root->gameObject()->AddComponent<ShoutText>();
    Icon(Rect(root, "Burst", {0, 0}, {800, 375}), "ui/shout_burst.svg");
    RectTransform* text = Rect(root, "Label", {0, 6}, {900, 200});
    // The label has to exist before the two lookups that follow, because it puts the shadow and
    // the outline on the text object.
    shout->MyText.Reset(
        Label(text, "CRITICAL",
              {100, Color::Hex("#F58500"), TextAnchor::MiddleCenter, 6, 11, Color::Hex("#9F5A01")}));
    shout->MyShadow.Reset(text->gameObject()->GetComponent<Engine::Shadow>());
    // The outline is a Shadow too: find it by its own type.
    shout->MyOutline.Reset(text->gameObject()->GetComponent<Engine::Outline>());
    return shout;
}

CoinWidget* BuildCoinWidget() {
    RectTransform* root = Root("CoinWidget", {250, 84});
    auto* widget = root->gameObject()->AddComponent<CoinWidget>();
    SlicedSideways(Stretch(root, "Panel"), "ui/coin_counter.svg", 40);
    // CoinWidgetIcon finds this child by its name, so renaming it here would make that lookup
    // return null.
    Icon(Rect(root, "Icon", {-112, 2}, {96, 96}), "ui/coin.svg");
    RectTransform* text = Rect(root, "Text", {24, 2}, {180, 70});
    widget->TextCoin.Reset(Label(text, "0", {46, Color::white(), TextAnchor::MiddleCenter, 3, 4}));
    return widget;
}

// Gives null both for a missing widget and for a widget without the icon child, so callers have to
// check the result.
RectTransform* CoinWidgetIcon(CoinWidget* widget) {
    if (!widget) return nullptr;
    Engine::Transform* icon = widget->transform()->Find("Icon");
    return icon ? RectOf(icon->gameObject()) : nullptr;
}

RectTransform* BuildFlyingCoin() {
    RectTransform* coin = Root("FlyingCoin", {70, 70});
    Icon(coin, "ui/coin.svg");
    return coin;
}

CurrencyVFX* BuildCurrencyVFX(int poolSize) {
    GameObject* go = GameObject::CreateWith<RectTransform>("CurrencyVFX");
    go->SetActive(false);
    RectTransform* layer = RectOf(go);
    layer->SetAnchors({0, 0}, {1, 1});
    layer->SetOffsetMin({0, 0});
    layer->SetOffsetMax({0, 0});
    auto* vfx = go->AddComponent<CurrencyVFX>();
    vfx->MovableRect.Reset(Rect(layer, "MovableOrigin", {0, 0}, {10, 10}));
    vfx->DialogOfflineCoins_Origin.Reset(Rect(layer, "DialogOrigin", {0, 80}, {10, 10}));
    // The coins are left inactive, as Root made them, unlike the bars in BuildHealthBars. A pool
    // size of 0 or less adds none.
    for (int i = 0; i < poolSize; ++i) {
        RectTransform* coin = BuildFlyingCoin();
        coin->SetParent(layer, false);
        coin->gameObject()->SetName("FlyingCoin " + std::to_string(i));
        vfx->CoinRects.emplace_back(coin);
    }
    // One flag per coin at the same index, all free at first. The two lists must keep the same
    // length.
    vfx->CoinRectsOccupied.assign(vfx->CoinRects.size(), false);
    return vfx;
}

ScrollingCoin* BuildScrollingCoin() {
    // It pops up at 1.2 times this size and flies at half of it: small enough that a burst of
    // coins does not bury the fighters, with a number that still reads at half size.
    RectTransform* root = Root("ScrollingCoin", {220, 96});
    auto* coin = root->gameObject()->AddComponent<ScrollingCoin>();
    coin->MyRect.Reset(root);
    Icon(Rect(root, "Coin", {-52, 0}, {90, 90}), "ui/coin.svg");
    RectTransform* text = Rect(root, "Text", {-2, 3}, {150, 90}, {0.5f, 0.5f}, {0, 0.5f});
    // Left-aligned, so a longer number grows away from the coin, whose right edge is at -52 + 45 =
    // -7.
    coin->MyText.Reset(Label(text, "0", {68, Color::Hex("#FFF3B0"), TextAnchor::MiddleLeft, 5, 7}));
    return coin;
}

Keel::FpsCounter* BuildFpsReadout() {
    RectTransform* root = Root("FpsReadout", {200, 44});
    // Anchor and pivot share the top right corner, so the position is simply the gap to that
    // corner: 16 to the left and 12 down.
    root->SetAnchors({1, 1}, {1, 1});
    root->SetPivot({1, 1});
    root->SetAnchoredPosition({-16, -12});
    // The text sits on the root itself, without a child, and is empty until the counter writes to
    // it.
    Engine::Text* text = Label(root, "", {30, Color::Hex("#B8FFB0"), TextAnchor::UpperRight, 2, 0});
    auto* counter = root->gameObject()->AddComponent<Keel::FpsCounter>();
    counter->ReadoutText.Reset(text);
    return counter;
}

} // namespace ArenaContent
