/*
 * Builds the intro dialog with its upgrade cards, level map and PLAY button, the navigation bar,
 * and the level bar shown apart from them. The builders create objects and pictures, then hand the
 * widgets the references and sprites they work with. Buy, watch and claim buttons end in
 * WidgetUpgrade::Upgrade, PLAY in DialogIntro::Close, and the tabs in DialogNavigation's handlers.
 * Later siblings draw over earlier ones, so the order of creation matters wherever parts overlap.
 */
#include "ui/StartScreen.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "game/Game.h"
#include "screens/ButtonAd.h"
#include "screens/WidgetAd.h"
#include "screens/WidgetLevelMap.h"
#include "screens/WidgetUpgrade.h"
#include "ui/UiKit.h"

#include <string>

namespace UIContent {

using namespace Belmaro;
using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

namespace {

const std::string Art = "ui/screens/";

// Loads sprites that a widget keeps to swap in later. It prepends Art, so BuildCard loads the
// coin, which lies outside that folder, by its full path.
Engine::SpritePtr Sprite(const std::string& name) {
    return Engine::Sprite::Load(Art + name);
}

const Vector2 Bottom{0.5f, 0};
const Vector2 Top{0.5f, 1};

// What the tray shows while the cards are hidden (no coins yet): what the cards will be for.
class TrayHint : public Keel::UI::Widget {
public:
    // A child of the widget's object, not that object itself: hiding it leaves the widget active,
    // so a later UpdateView can show it again.
    Engine::Ref<GameObject> Content;
    void UpdateView() override {
        if (Content) Content->SetActive(Game::Coins <= 0);
    }
};

void BuildTrayHint(Engine::Transform* root) {
    RectTransform* holder = Rect(root, "TrayHint", {0, CardsY}, {1000, 400}, Bottom);
    auto* hint = holder->gameObject()->AddComponent<TrayHint>();
    RectTransform* content = Stretch(holder, "Content");
    // The loop below runs to 3 to match this array. The icons land at x -200, 0 and 200, in the
    // same order as the cards.
    const char* icons[] = {"icon_health.svg", "icon_damage.svg", "icon_income.svg"};
    for (int i = 0; i < 3; ++i)
        Picture(Rect(content, std::string("Icon") + std::to_string(i),
                     {(static_cast<float>(i) - 1) * 200, 90}, {130, 130}),
                Art + icons[i], false, true)
            ->color = Color(1, 1, 1, 0.8f);
    Label(content, "Text", {0, -80}, {960, 140},
          "Win fights to earn coins,\nthen make your fighter stronger here!",
          {.size = 44, .color = Color::Hex("#5A3418"), .outline = 0, .shadow = 0});
    hint->Content.Reset(content->gameObject());
}

// ---- Upgrade cards -------------------------------------------------------------------------------

struct CardLook {
    // The theme is pasted into names: "health" gives the object Upgrade_health and the art
    // card_health.svg and inside_health.svg, so a new theme needs both drawings.
    const char* theme;
    const char* title;
    const char* icon;
};

constexpr Vector2 CardSize{320, 420};
constexpr Vector2 CardButtonSize{280, 110};
// Buy, watch and claim buttons share this place and size. At 110 tall they span -201 to -91,
// ending 9 above the card's lower edge at -210.
constexpr float CardButtonY = -146;

// The coin and price of the buy button.
void PriceRow(WidgetUpgrade* card, RectTransform* button) {
    RectTransform* coin = Rect(button, "Coin", {-84, 6}, {62, 62});
    card->CoinImage.Reset(Picture(coin, "ui/coin.svg", false, true));
    card->PriceText.Reset(Label(button, "Price", {26, 6}, {170, 70}, "0", {.size = 46}));
}

// The watch button: ready, a film camera and "FREE"; waiting, the same greyed with a wait sign.
void WatchButton(WidgetUpgrade* card, RectTransform* slot) {
    // The click arrives through ClickEvent rather than the usual callback, hence the nullptr here
    // and the subscription below.
    auto* watch = MakeButton<ButtonAdUpgrade>(slot, Art + "button_ad.svg", nullptr);
    Engine::Ref<WidgetUpgrade> ref(card);
    watch->ClickEvent.Subscribe(watch, [ref](bool) {
        if (ref) ref->Upgrade();
    });
    RectTransform* ready = Stretch(slot, "Ready");
    Picture(Rect(ready, "Video", {-78, 6}, {70, 64}), Art + "icon_video.svg", false, true);
    Label(ready, "Free", {28, 6}, {160, 70}, "FREE", {.size = 46});
    RectTransform* waiting = Stretch(slot, "Waiting");
    // Stretched over the slot so that it covers the button_ad.svg face of the slot itself; hiding
    // the group uncovers that face.
    Picture(Stretch(waiting, "Gray"), Art + "button_gray.svg");
    Picture(Rect(waiting, "Video", {-78, 6}, {70, 64}), Art + "icon_video.svg", false, true)->color =
        Color(1, 1, 1, 0.6f);
    Label(waiting, "Wait", {28, 6}, {160, 70}, "NO AD", {.size = 36, .color = Color::Hex("#EDEAF0")});
    auto* look = slot->gameObject()->AddComponent<WidgetAd>();
    look->GroupReady.Reset(ready->gameObject());
    look->GroupWaiting.Reset(waiting->gameObject());
    watch->WidgetAd.Reset(look);
    card->ButtonWatch.Reset(slot->gameObject());
}

// Card must derive from WidgetUpgrade, because the helpers and callbacks below take it as one.
template <class Card> Card* BuildCard(Engine::Transform* parent, const CardLook& look, float x) {
    RectTransform* root = Rect(parent, std::string("Upgrade_") + look.theme, {x, 0}, CardSize);
    // The rays behind a card with coins to claim; the card draws over them.
    RectTransform* shine = Rect(root, "Shine", {0, 10}, {470, 470});
    // At 470 square behind a 320 by 420 card, and lifted by 10, the rays show 75 at each side, 35
    // above and 15 below.
    Picture(shine, Art + "shine.svg");
    // The background is a child, not a picture on the root, because a parent's picture draws
    // beneath its children and the rays would then cover it.
    RectTransform* back = Stretch(root, "Background");
    auto* card = root->gameObject()->AddComponent<Card>();
    card->BackgroundImage.Reset(Picture(back, Art + "card_" + look.theme + ".svg"));
    // The coloured sprite follows the theme, while the gray one is the same for each card; the
    // inside panel below is split likewise.
    card->BackgroundColor = Sprite(std::string("card_") + look.theme + ".svg");
    card->BackgroundGray = Sprite("card_gray.svg");
    card->Shine.Reset(shine->gameObject());

    Label(root, "Title", {0, 168}, {300, 56}, look.title, {.size = 40});
    RectTransform* level = Rect(root, "Level", {0, 120}, {150, 46});
    Tint(level, Color::Hex("#2B1431").WithAlpha(0.45f), false);
    Label(level, "Lv", {-30, 0}, {60, 46}, "LV", {.size = 28, .color = Color::Hex("#FFE680"), .shadow = 0});
    card->LevelText.Reset(Label(level, "Value", {24, 0}, {80, 46}, "1", {.size = 34, .shadow = 0}));

    RectTransform* inside = Rect(root, "Inside", {0, -4}, {280, 190});
    card->InsideImage.Reset(Picture(inside, Art + "inside_" + look.theme + ".svg"));
    card->InsideColor = Sprite(std::string("inside_") + look.theme + ".svg");
    card->InsideGray = Sprite("inside_gray.svg");
    Picture(Rect(inside, "Icon", {0, 30}, {104, 104}), Art + look.icon, false, true);
    card->DescriptionText.Reset(
        Label(inside, "Value", {0, -54}, {260, 60}, "", {.size = 46, .color = Color::white(), .outline = 4}));

    card->CoinColor = Engine::Sprite::Load("ui/coin.svg");
    card->CoinGray = Sprite("coin_gray.svg");
    card->ButtonColor = Sprite("button_buy.svg");
    card->ButtonGray = Sprite("button_gray.svg");

    RectTransform* buy = Rect(root, "ButtonBuy", {0, CardButtonY}, CardButtonSize);
    Engine::Ref<WidgetUpgrade> ref(card);
    auto* buyButton = MakeButton(buy, Art + "button_buy.svg", [ref] {
        if (ref) ref->Upgrade();
    });
    // The template keyword is needed because buyButton's type is deduced inside a template;
    // without it the < could be read as a comparison.
    card->ButtonImage.Reset(buyButton->template GetComponent<Engine::Image>());
    card->ButtonBuy.Reset(buy->gameObject());
    PriceRow(card, buy);

    // Same rectangle as the buy button and made after it, so it lies on top while both are active.
    // The card holds both objects.
    WatchButton(card, Rect(root, "ButtonWatch", {0, CardButtonY}, CardButtonSize));
    return card;
}

// Only the income card gets this third button. It is added after BuildCard has returned, so it
// lies over buy and watch in the same place. Upgrade takes no argument here, so the call does not
// say which button was pressed.
void ClaimButton(WidgetUpgradeCritical* card) {
    RectTransform* claim = Rect(card->transform(), "ButtonClaim", {0, CardButtonY}, CardButtonSize);
    Engine::Ref<WidgetUpgrade> ref(card);
    MakeButton(claim, Art + "button_claim.svg", [ref] {
        if (ref) ref->Upgrade();
    });
    Label(claim, "Claim", {22, 26}, {180, 36}, "CLAIM",
          {.size = 28, .color = Color::Hex("#FFF8D6"), .shadow = 0});
    Picture(Rect(claim, "Coin", {-88, 6}, {58, 58}), "ui/coin.svg", false, true);
    card->CoinGainText.Reset(Label(claim, "Amount", {22, -12}, {180, 50}, "0", {.size = 42}));
    card->ButtonClaim.Reset(claim->gameObject());
}

// ---- Level map -----------------------------------------------------------------------------------

constexpr int StickSlots = 14;     // the longest run of levels in one environment
constexpr float StickSpacing = 44; // wider than a badge: neighbouring badges never overlap

WidgetLevelMap* BuildMap(Engine::Transform* parent) {
    RectTransform* panel = Rect(parent, "WidgetLevelMap", {0, MapTopY}, {1020, 250}, Top);
    Picture(panel, Art + "map_panel.svg");
    auto* map = panel->gameObject()->AddComponent<WidgetLevelMap>();

    RectTransform* current = Rect(panel, "CurrentMap", {-405, 4}, {170, 170});
    map->CurrentMapImage.Reset(Picture(current, Art + "map_desert.svg", false, true));
    Label(panel, "Here", {-405, -98}, {200, 40}, "HERE", {.size = 28, .color = Color::Hex("#FFE680")});
    RectTransform* next = Rect(panel, "NextMap", {405, 4}, {140, 140});
    map->NextMapImage.Reset(Picture(next, Art + "map_office.svg", false, true));
    Label(panel, "Next", {405, -98}, {200, 40}, "NEXT", {.size = 28, .color = Color::Hex("#C9B8DA")});

    // The sticks stand on one line; a badge rides on top of each special one.
    RectTransform* holder = Rect(panel, "LevelStickHolder", {0, -86}, {StickSpacing * StickSlots, 10});
    // Centres the row on the holder: 14 sticks have 13 gaps, so the first is at -44 * 13 / 2 =
    // -286 and the last at 286. Counting 14 gaps would shift the row 22 to the left.
    const float first = -StickSpacing * (StickSlots - 1) / 2.0f;
    for (int i = 0; i < StickSlots; ++i) {
        // The pivot at the lower middle puts the stick's foot on the line, so a change of height
        // grows it upwards.
        RectTransform* slot =
            Rect(holder, "Stick" + std::to_string(i), {first + StickSpacing * static_cast<float>(i), 0},
                 {16, 50}, {0.5f, 0.5f}, {0.5f, 0});
        // Anchored to the stick's top edge with its own pivot at the bottom, the badge stays 8
        // above the stick whatever the stick's height.
        RectTransform* badge = Rect(slot, "Badge", {0, 8}, {42, 44}, {0.5f, 1}, {0.5f, 0});
        Picture(badge, Art + "badge_map_boss.svg", false, true);
        Picture(slot, Art + "stick.svg");
    }
    map->LevelStickHolder.Reset(holder->gameObject());
    // The call takes no arguments, so what it reads must already be in place: keep it after the
    // loop that makes the sticks and after LevelStickHolder is assigned.
    map->GetSticksInfoInScene();
    // The order sets each place's position in EnvironmentMaps: desert, office, station. The two
    // pictures above start with the first two.
    for (const char* place : {"map_desert.svg", "map_office.svg", "map_station.svg"})
        map->EnvironmentMaps.push_back({Sprite(place)});
    map->BossHeaderImage = Sprite("badge_map_boss.svg");
    map->UpgradeHeaderImage = Sprite("badge_map_upgrade.svg");
    map->GiftHeaderImage = Sprite("badge_map_gift.svg");
    map->CompleteHeaderImage = Sprite("badge_map_complete.svg");

    // The level number, as a title over the sticks.
    RectTransform* stage = Rect(panel, "Stage", {0, 76}, {400, 64});
    // The caption is right-aligned and ends at 0, the number left-aligned from 14, so the gap
    // between them holds for one digit or several.
    auto* widget = stage->gameObject()->AddComponent<WidgetStage>();
    Label(stage, "Caption", {-100, 0}, {200, 64}, "LEVEL",
          {.size = 46, .color = Color::Hex("#FFE680"), .alignment = Engine::TextAnchor::MiddleRight});
    widget->Stage.Reset(Label(stage, "Number", {74, 0}, {120, 64}, "1",
                              {.size = 54, .alignment = Engine::TextAnchor::MiddleLeft}));
    return map;
}

// ---- The intro dialog ----------------------------------------------------------------------------

DialogIntro* BuildIntro(Engine::Transform* canvas) {
    RectTransform* root = Stretch(canvas, "DialogIntro");
    GameObject* go = root->gameObject();
    go->SetActive(false);
    Engine::Animation* clips = AddDialogAnimations(go, false);
    auto* intro = go->AddComponent<DialogIntro>();
    intro->Animations.Reset(clips);

    // The tray over the board.
    RectTransform* tray = Rect(root, "Tray", {0, 0}, {1080, TrayTop + 30}, Bottom, Bottom);
    Picture(tray, Art + "sheet.svg", true); // catches presses meant for the board under it

    RectTransform* power = Rect(root, "CombatPower", {0, TrayTop}, {460, 106}, Bottom);
    Picture(power, Art + "power_pill.svg");
    Picture(Rect(power, "Icon", {-176, 6}, {92, 92}), Art + "icon_swords.svg", false, true);
    Label(power, "Caption", {-30, 6}, {200, 50}, "POWER",
          {.size = 34, .color = Color::Hex("#C9B8DA"), .alignment = Engine::TextAnchor::MiddleCenter});
    intro->CombatPowerText.Reset(Label(power, "Value", {118, 6}, {180, 70}, "0",
                                       {.size = 52, .color = Color::Hex("#FFE680"), .outline = 4}));

    // Sits at the same height as the card group and is made before it, so visible cards draw over
    // the hint.
    BuildTrayHint(root);
    RectTransform* cards = Rect(root, "UpgradeGroup", {0, CardsY}, {1080, 430}, Bottom);
    // Cards 320 wide and 347 apart leave 27 between neighbours and 33 at each side of the 1080
    // wide group.
    auto* health = BuildCard<WidgetUpgradeHealth>(cards, {"health", "HEALTH", "icon_health.svg"}, -347);
    auto* damage = BuildCard<WidgetUpgradeDamage>(cards, {"damage", "DAMAGE", "icon_damage.svg"}, 0);
    auto* income = BuildCard<WidgetUpgradeCritical>(cards, {"income", "INCOME", "icon_income.svg"}, 347);
    ClaimButton(income);
    intro->Upgrades = {Engine::Ref<WidgetUpgrade>(health), Engine::Ref<WidgetUpgrade>(damage),
                       Engine::Ref<WidgetUpgrade>(income)};
    intro->UpgradeGroup = {Engine::Ref<RectTransform>(cards)};

    RectTransform* play = Rect(root, "ButtonPlay", {0, PlayButtonY}, {600, 190}, Bottom);
    Engine::Ref<DialogIntro> ref(intro);
    auto* playButton = MakeButton(play, Art + "button_play.svg", [ref] {
        if (ref) ref->Close();
    });
    playButton->TweenClick = false; // the pulse owns the button's scale
    Label(play, "Caption", {0, 12}, {540, 120}, "PLAY", {.size = 92, .outline = 5, .shadow = 7});
    intro->ButtonPlay.Reset(play);

    intro->WidgetLevelMap.Reset(BuildMap(root));
    return intro;
}

// ---- Navigation bar ------------------------------------------------------------------------------

struct Tab {
    const char* caption;
    const char* icon;
    // Changes only the look here: a fainter icon and caption, and a lock picture. The button is
    // still made and its press still reaches the navigation bar's handler.
    bool locked;
};

DialogNavigation* BuildNavigation(Engine::Transform* canvas) {
    RectTransform* root = Rect(canvas, "DialogNavigation", {0, 0}, {1080, NavigationHeight}, Bottom, Bottom);
    GameObject* go = root->gameObject();
    go->SetActive(false);
    Picture(root, Art + "nav_bar.svg", true);
    Engine::Animation* clips = AddDialogAnimations(go, false);
    auto* bar = go->AddComponent<DialogNavigation>();
    bar->Animations.Reset(clips);
    bar->IdleImage = Sprite("nav_idle.svg");
    bar->SelectedImage = Sprite("nav_selected.svg");

    // A tab's position in this array is its identity: it sets the place on the bar, the case in
    // the switch below, the badge at index 2 and the entry in NavigationButtons. Reordering tabs
    // means changing the switch and the badge test as well.
    const Tab tabs[] = {{"SHOP", "icon_shop.svg", true},
                        {"VAULT", "icon_vault.svg", true},
                        {"FIGHTERS", "icon_fighters.svg", false},
                        {"EVENTS", "icon_trophy.svg", true},
                        {"CLUBS", "icon_swords.svg", true}};
    RectTransform* row = Rect(root, "Buttons", {0, 0}, {1080, NavigationHeight});
    Engine::Ref<DialogNavigation> ref(bar);
    for (int i = 0; i < 5; ++i) {
        const Tab& tab = tabs[i];
        RectTransform* button = Rect(row, std::string("Button_") + tab.caption,
                                     {(static_cast<float>(i) - 2) * 216, -2}, DialogNavigation::IdleSize);
        auto press = [ref, i] {
            DialogNavigation* nav = ref.get();
            if (!nav) return;
            switch (i) {
            case 0:
                nav->Zero_ButtonPressed(i);
                break;
            case 1:
                nav->One_ButtonPressed(i);
                break;
            case 2:
                nav->FightersButtonPressed(i);
                break;
            case 3:
                nav->Three_ButtonPressed(i);
                break;
            default:
                nav->Four_ButtonPressed(i);
                break;
            }
        };
        MakeButton(button, Art + "nav_idle.svg", press)->TweenClick = false;
        Picture(Rect(button, "Icon", {0, 24}, {112, 112}), Art + tab.icon, false, true)->color =
            tab.locked ? Color(1, 1, 1, 0.55f) : Color::white();
        Label(button, "Caption", {0, -74}, {190, 44}, tab.caption,
              {.size = 30, .color = tab.locked ? Color(1, 1, 1, 0.75f) : Color::white()});
        if (tab.locked) Picture(Rect(button, "Lock", {52, 66}, {54, 54}), Art + "icon_lock.svg", false, true);
        if (i == 2) {
            RectTransform* badge = Rect(button, "NewOutfitIndicator", {66, 90}, {60, 60});
            Picture(badge, Art + "nav_badge.svg", false, true);
            bar->NewOutfitIndicator.Reset(badge->gameObject());
        }
        // Appended in loop order, so a button's place in the list equals the index its press
        // handler receives.
        bar->NavigationButtons.emplace_back(button->gameObject());
    }
    return bar;
}

} // namespace

// The navigation bar is built after the intro on the same canvas, so it draws over the lower part
// of the tray. With a null manager the caller has only the returned pointers to work with.
StartScreen BuildStartScreen(Engine::Transform* canvas, MainManager* manager) {
    StartScreen screen;
    screen.Intro = BuildIntro(canvas);
    screen.Navigation = BuildNavigation(canvas);
    if (manager) {
        manager->DialogIntro.Reset(screen.Intro);
        manager->DialogNavigation.Reset(screen.Navigation);
    }
    return screen;
}

// ---- Level bar -----------------------------------------------------------------------------------

LevelWidget* BuildLevelBar(Engine::Transform* parent, MainManager* manager) {
    // The bar is kept out of the way by its starting position, not by being inactive, so the
    // manager also receives the group's transform below.
    RectTransform* group = Rect(parent, "LevelWidgetsGroup", LevelBarHidden, {640, 96}, Top);
    auto* groupWidget = group->gameObject()->AddComponent<Keel::UI::Widget>();
    Picture(group, Art + "power_pill.svg");

    RectTransform* stage = Rect(group, "Stage", {-262, 4}, {96, 96});
    Picture(stage, Art + "round_button.svg", false, true);
    auto* stageWidget = stage->gameObject()->AddComponent<WidgetStage>();
    stageWidget->Stage.Reset(
        Label(stage, "Number", {0, 4}, {96, 70}, "1", {.size = 44, .color = Color::Hex("#FFE680")}));

    RectTransform* dots = Rect(group, "Dots", {44, 4}, {500, 96});
    auto* widget = dots->gameObject()->AddComponent<LevelWidget>();
    // Each sprite is stored under its state's enum value, so the order of these pairs does not
    // matter, but LevelImages needs a slot for each state. std::pair deduces const char* for names
    // of different lengths, which gives the list one element type.
    for (auto [state, art] : {std::pair{LevelWidget::LevelStates::NotCompleted, "dot_not.svg"},
                              std::pair{LevelWidget::LevelStates::Current, "dot_current.svg"},
                              std::pair{LevelWidget::LevelStates::Completed, "dot_done.svg"},
                              std::pair{LevelWidget::LevelStates::Boss, "dot_boss.svg"},
                              std::pair{LevelWidget::LevelStates::CompletedBoss, "dot_boss_done.svg"}})
        widget->LevelImages[static_cast<size_t>(state)] = Sprite(art);
    for (int i = 0; i < LevelDots; ++i) {
        // The last dot is the boss and is larger, 76 by 80 against 58 by 62, so changing LevelDots
        // moves the boss with it.
        const bool boss = i == LevelDots - 1;
        RectTransform* dot =
            Rect(dots, "Dot" + std::to_string(i), {0, 0}, boss ? Vector2{76, 80} : Vector2{58, 62});
        auto* image = Picture(dot, Art + "dot_not.svg", false, true);
        // Nothing is laid out here: the dots all start inactive at the same point, and the widget
        // gets their images and the Spacing to work with.
        dot->gameObject()->SetActive(false);
        widget->WidgetsGO.emplace_back(image);
    }
    widget->Spacing = 70;
    // The arrow's anchored point sits 120 (140 over the boss) above the dot's centre, 8 to the
    // right; the pivot puts the drawn arrow just over the dot.
    RectTransform* arrow =
        Rect(dots, "Indicator", {0, 120}, {56, 48}, {0.5f, 0.5f}, {0.5f + 8.0f / 56.0f, 1.9f});
    // Worked through for a common dot: the pivot is 1.9 * 48 = 91.2 above the arrow's lower edge,
    // so with the anchored point at 120 the arrow spans 28.8 to 76.8 above the dot's centre. At
    // 140 it starts at 48.8, clear of the boss's half height of 40.
    Picture(arrow, Art + "arrow.svg");
    // Zero scale hides the arrow while its object stays active; it appears once something scales
    // it up.
    arrow->SetLocalScale(Engine::Vector3::zero());
    widget->Indicator.Reset(arrow);

    if (manager) {
        manager->LevelWidgetsGroup.Reset(groupWidget);
        manager->LevelWidgetsGroupTransform.Reset(group);
        manager->LevelWidget.Reset(widget);
    }
    return widget;
}

} // namespace UIContent
