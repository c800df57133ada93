/*
 * Builds two dialogs in code, the roster of fighters with their outfits and the claim of a new
 * outfit, and connects them to the main manager. BuildFightersScreens is the way in; the roster
 * gets one page per fighter in the database, and each page one card per outfit. The builders
 * create the objects, store references to them in the dialogs' fields and subscribe the buttons,
 * while the behaviour stays in the dialog classes. Later siblings lie over earlier ones, so the
 * order of creation matters.
 */
#include "ui/FightersScreen.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectMask2D.h"
#include "game/GameDatabase.h"
#include "screens/ButtonAd.h"
#include "screens/DialogNavigation.h"
#include "screens/WidgetAd.h"
#include "ui/DialogKit.h"
#include "ui/UiKit.h"

#include <string>

namespace UIContent {

using namespace Belmaro;
using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

namespace {

const std::string Art = "ui/fighters/";
const std::string ScreenArt = "ui/screens/";
const Vector2 Bottom{0.5f, 0};
const Vector2 Top{0.5f, 1};
const Vector2 Centre{0.5f, 0.5f};

// The outline in BuildCard is sized by hand to fit this, so change them together: 232 x 312 leaves
// a rim of 16 on each side of 200 x 280.
constexpr Vector2 CardSize{200, 280};

// Gives each card all its markers up front, so a change of state only has to show or hide them.
// Placing is left to BuildPage, which lays the cards out once they all exist.
OutfitCard* BuildCard(RectTransform* page, int fighterId, int outfitId) {
    RectTransform* r = Rect(page, "Card" + std::to_string(outfitId), {0, 0}, CardSize, Top, Centre);
    auto* card = r->gameObject()->AddComponent<OutfitCard>();
    card->FighterId = fighterId;
    card->OutfitId = outfitId;

    // First among the children, so the picture covers its middle and only the rim shows.
    RectTransform* outline = Rect(r, "Outline", {0, 0}, {232, 312});
    Picture(outline, Art + "card_outline.svg");
    outline->gameObject()->SetActive(false);
    card->Outline.Reset(outline->gameObject());

    RectTransform* image = Rect(r, "ImageOutfit", {0, 0}, CardSize);
    card->ImageOutfit.Reset(Picture(image, "outfits/rico_hoodie.svg", true));

    RectTransform* owned = Rect(r, "TextOwned", {0, -118}, {150, 54});
    Picture(owned, Art + "owned_tag.svg");
    Label(owned, "Label", {0, 4}, {150, 44}, "OWNED", {.size = 28, .outline = 3, .shadow = 3});
    card->TextOwned.Reset(owned->gameObject());

    RectTransform* lock = Rect(r, "Lock", {0, -96}, {92, 92});
    Picture(lock, ScreenArt + "icon_lock.svg", false, true);
    card->Lock.Reset(lock->gameObject());

    // Special outfits are everyone's: a star in the corner says so.
    RectTransform* special = Rect(r, "SpecialMark", {-72, 114}, {70, 70});
    Picture(special, ScreenArt + "star.svg", false, true);
    special->gameObject()->SetActive(false);
    card->SpecialMark.Reset(special->gameObject());

    RectTransform* fresh = Rect(r, "NewOutfitIndicator", {74, 118}, {64, 64});
    Picture(fresh, ScreenArt + "nav_badge.svg", false, true);
    card->NewOutfitIndicator.Reset(fresh->gameObject());
    return card;
}

// Builds one fighter's page, parked at offscreenX. The cards must be in OutfitCards before the two
// calls at the end, which work on the finished list.
FighterPage* BuildPage(RectTransform* holder, const Fighter& fighter, float offscreenX) {
    RectTransform* r = Rect(holder, "Page_" + fighter.FighterName, {offscreenX, 0},
                            {FighterPage::PageWidth, FighterPage::RowHeight * 2}, Top, Top);
    auto* page = r->gameObject()->AddComponent<FighterPage>();
    page->FighterId = fighter.FighterId;
    page->PageRect.Reset(r);
    // The position in FighterVisuals becomes the outfit id, so reordering that list changes which
    // id an outfit has.
    for (int i = 0; i < static_cast<int>(fighter.FighterVisuals.size()); ++i)
        page->OutfitCards.emplace_back(BuildCard(r, fighter.FighterId, i));
    page->SetPageCards_FromDatabase();
    page->LayOutCards();
    return page;
}

Keel::UI::Button* ArrowButton(RectTransform* root, const std::string& name, float x, bool pointsLeft,
                              std::function<void()> onClick) {
    RectTransform* r = Rect(root, name, {x, RosterGridBottom + RosterGridHeight / 2}, {150, 160}, Bottom);
    Tint(r, Color(0, 0, 0, 0), true); // the whole square takes the press
    RectTransform* arrow = Rect(r, "Arrow", {0, 0}, {140, 150});
    Picture(arrow, Art + "page_arrow.svg");
    // One picture serves both arrows; only this child is mirrored, not the button around it.
    if (pointsLeft) arrow->SetLocalScale({-1, 1, 1});
    auto* button = MakeButton(r, "", std::move(onClick));
    return button;
}

} // namespace

// Builds the roster on an object switched off from the start, so its fields are filled before it
// first becomes active. The pages are made here from the database, which must therefore be loaded
// before this call.
DialogFighters* BuildDialogFighters(Engine::Transform* canvas) {
    RectTransform* root = Stretch(canvas, "DialogFighters");
    GameObject* go = root->gameObject();
    go->SetActive(false);
    auto* dialog = go->AddComponent<DialogFighters>();
    dialog->Animations.Reset(AddDialogAnimations(go, false));
    // Quick pops, one after the other, so the whole page is there within a second.
    dialog->CardAimationDuration = 0.35f;
    dialog->TimeTillNextCardAnim = 0.07f;
    // Parked pages wait just outside the window, so a dragged page brings its neighbour close.
    dialog->PageOfscreenPosX = 760;
    // The button handlers capture this reference and test it at each press instead of keeping the
    // raw pointer, since a press comes long after this function has returned.
    Engine::Ref<DialogFighters> ref(dialog);

    // The tray over the board; it takes the presses meant for the board under it.
    RectTransform* tray = Rect(root, "Tray", {0, 0}, {1080, RosterTrayHeight}, Bottom, Bottom);
    Picture(tray, ScreenArt + "sheet.svg", true);

    // The grid: pages slide sideways inside a window between the two arrows.
    RectTransform* view =
        Rect(root, "ScrollView", {0, RosterGridBottom}, {860, RosterGridHeight}, Bottom, Bottom);
    // Transparent, yet it receives input, so a drag can also start in the gaps between cards. The
    // mask added next hides the parked pages outside the window.
    Tint(view, Color(0, 0, 0, 0), true);
    view->gameObject()->AddComponent<Engine::RectMask2D>();
    auto* drag = view->gameObject()->AddComponent<FighterPageDrag>(); // before the scroll view: it goes first
    drag->Dialog.Reset(dialog);
    auto* scroll = view->gameObject()->AddComponent<Engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->vertical = false;
    RectTransform* content =
        Rect(view, "Content", {0, 0}, {FighterPage::PageWidth, FighterPage::RowHeight * 2}, Top, Top);
    scroll->content.Reset(content);
    RectTransform* holder =
        Rect(content, "PageHolder", {0, 0}, {FighterPage::PageWidth, FighterPage::RowHeight * 2}, Top, Top);
    dialog->ScrollView.Reset(scroll);
    dialog->Content.Reset(content);
    dialog->PageHolder.Reset(holder);
    // Pages follow the database order and all start parked at x 760. The window is 860 wide, so
    // its edge is at 430 and a parked page's centre lies 330 beyond it.
    for (const Fighter& fighter : GameDatabase::Global().Fighters)
        dialog->Pages.emplace_back(BuildPage(holder, fighter, static_cast<float>(dialog->PageOfscreenPosX)));

    // Hangs on the root rather than on the view, whose mask would cut off whatever leaves the
    // window. It starts hidden.
    RectTransform* track =
        Rect(root, "ScrollBar", {FighterPage::PageWidth / 2 + 24, RosterGridBottom + RosterGridHeight / 2},
             {14, RosterGridHeight - 20}, Bottom);
    Tint(track, Color(0.17f, 0.08f, 0.19f, 0.25f), true);
    auto* bar = track->gameObject()->AddComponent<Engine::Scrollbar>();
    RectTransform* handle = Rect(track, "Handle", {0, 0}, {0, 0});
    Tint(handle, DialogKit::Cream, false);
    bar->handleRect.Reset(handle);
    scroll->SetVerticalScrollbar(bar);
    track->gameObject()->SetActive(false);
    dialog->ScrollBar.Reset(bar);

    // Centred at 452 and 150 wide, an arrow reaches in to 377, past the window's edge at 430; it
    // comes after the view among the siblings, so it gets the presses there.
    dialog->ButtonPreviousPage.Reset(ArrowButton(root, "ButtonPreviousPage", -452, true, [ref] {
        if (ref && ref->Interactive()) ref->PreviousPagePressed();
    }));
    dialog->ButtonNextPage.Reset(ArrowButton(root, "ButtonNextPage", 452, false, [ref] {
        if (ref && ref->Interactive()) ref->NextPagePressed();
    }));

    // The fighter's name on a pill at the tray's top edge.
    RectTransform* pill = Rect(root, "NamePill", {0, RosterNameY}, {520, 110}, Bottom);
    Picture(pill, ScreenArt + "power_pill.svg");
    dialog->FighterName.Reset(
        Label(pill, "FighterName", {0, 2}, {420, 80}, "", {.size = 54, .outline = 4, .shadow = 5}));

    // Locked: a lock on the pill, and a big one on the fighter's chest in the arena (the
    // fighter itself shows as a silhouette).
    RectTransform* locked = Stretch(root, "FighterLock");
    RectTransform* small = Rect(locked, "PillLock", {-222, RosterNameY + 4}, {84, 84}, Bottom);
    Picture(small, ScreenArt + "icon_lock.svg", false, true);
    RectTransform* big = Rect(locked, "FighterChestLock", {-60, -690}, {180, 180}, Top);
    Picture(big, Art + "lock_badge.svg");
    // Both locks share this parent, so one switch shows or hides the pair.
    locked->gameObject()->SetActive(false);
    dialog->FighterLock.Reset(locked->gameObject());

    RectTransform* close = Rect(root, "ButtonClose", {472, RosterNameY + 6}, {110, 110}, Bottom);
    MakeButton(close, ScreenArt + "icon_close.svg", [ref] {
        if (ref && ref->Interactive()) ref->Close(0);
    });
    return dialog;
}

DialogClaimOutfit* BuildDialogClaimOutfit(Engine::Transform* canvas) {
    using namespace DialogKit;
    DialogFrame frame = BuildDialogFrame("DialogClaimOutfit", {820, 1180}, {0, 40});
    // The frame was built without a parent; its anchors span the canvas only once it hangs there.
    frame.root->SetParent(canvas, false);
    auto* dialog = frame.root->gameObject()->AddComponent<DialogClaimOutfit>();
    UseFrameClips(dialog, frame);
    Ribbon(frame.panel, "ui/menu/ribbon_gold.svg", "NEW OUTFIT!", 680);

    RectTransform* glow = Rect(frame.panel, "Glow", {0, 130}, {760, 760});
    Picture(glow, "vault/glow.svg");
    RectTransform* picture = Rect(frame.panel, "Outfit", {0, 130}, {400, 560});
    dialog->Outfit.Reset(Picture(picture, "outfits/rico_tracksuit.svg"));
    DialogKit::TextLook name;
    name.size = 54;
    name.outline = 4;
    dialog->OutfitName.Reset(Label(frame.panel, "OutfitName", {0, -205}, {760, 80}, "", name));

    Engine::Text* label = nullptr;
    auto* claim = PillButton<ButtonAdClaimOutfit>(frame.panel, "ButtonClaim", {0, -340}, {560, 150},
                                                  ButtonColor::Green, &label);
    // PillButton creates the caption empty and hands it back through the pointer. Moving it 40 to
    // the right makes room for the ad icon at -170.
    label->text = "CLAIM";
    label->rectTransform()->SetAnchoredPosition({40, 6});
    RectTransform* adIcon = Rect(claim->transform(), "AdIcon", {-170, 6}, {96, 80});
    Picture(adIcon, "ui/menu/icon_ad.svg");
    RectTransform* waiting = Stretch(claim->transform(), "Waiting", 8);
    Tint(waiting, Color(0.2f, 0.15f, 0.25f, 0.55f), false);
    auto* adLook = claim->gameObject()->AddComponent<WidgetAd>();
    adLook->GroupWaiting.Reset(waiting->gameObject());
    // An empty object: the widget gets a ready group, but that state draws nothing beyond the
    // button's normal face.
    RectTransform* ready = DialogKit::Rect(claim->transform(), "Ready", {0, 0}, {0, 0});
    adLook->GroupReady.Reset(ready->gameObject());
    claim->WidgetAd.Reset(adLook);
    Engine::Ref<DialogClaimOutfit> ref(dialog);
    claim->ClickEvent.Subscribe(dialog, [ref](bool) {
        if (ref && ref->Interactive()) ref->ClaimPressed();
    });

    DialogKit::TextLook quiet;
    quiet.size = 44;
    quiet.outline = 3;
    quiet.shadow = 4;
    Engine::Text* loseIt = Label(frame.panel, "LoseIt", {0, -480}, {360, 80}, "No thanks", quiet);
    loseIt->raycastTarget = true;
    // Starts fully transparent and is not raised here; until its alpha passes 0.5 the handler
    // below ignores the press.
    loseIt->color = Color(1, 1, 1, 0);
    auto* decline = loseIt->gameObject()->AddComponent<Keel::UI::Button>();
    decline->ClickEvent.Subscribe(dialog, [ref](bool) {
        // Not before it has shown: an invisible control is not an answer.
        if (ref && ref->Interactive() && ref->LoseItText && ref->LoseItText->color.a > 0.5f) ref->LoseIt();
    });
    dialog->LoseItText.Reset(loseIt);
    return dialog;
}

// Builds both dialogs and the swipe object and returns them even without a manager; a null manager
// only skips the wiring.
FightersScreens BuildFightersScreens(Engine::Transform* screens, Engine::Transform* dialogs,
                                     MainManager* manager) {
    FightersScreens out;
    out.Fighters = BuildDialogFighters(screens);
    out.ClaimOutfit = BuildDialogClaimOutfit(dialogs);
    out.Swipes = GameObject::Create("SwipeManager")->AddComponent<SwipeManager>();
    if (!manager) return out;
    manager->DialogFighters.Reset(out.Fighters);
    manager->DialogClaimOutfit.Reset(out.ClaimOutfit);
    // Skipped when the navigation is unset or of another type. Taking the bar's index moves the
    // bar one place up: with the bar at 3 and the roster after it, the roster becomes 3 and the
    // bar 4. This needs both under the same parent.
    if (auto* navigation = dynamic_cast<DialogNavigation*>(manager->DialogNavigation.get())) {
        // Under the navigation bar: the bar stays in sight and in use over the roster's tray.
        out.Fighters->transform()->SetSiblingIndex(navigation->transform()->GetSiblingIndex());
        Engine::Ref<DialogFighters> roster(out.Fighters);
        // Lets the navigation refresh the selected page without knowing the roster. PageId is read
        // at each call, and a null page is skipped.
        navigation->RefreshEquippedFighterPage = [roster] {
            if (!roster) return;
            if (FighterPage* page = roster->Page(roster->PageId())) page->RefreshPage();
        };
    }
    return out;
}

} // namespace UIContent
