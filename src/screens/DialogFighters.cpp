/*
 * Moves the fighter pages sideways inside the holder and turns them by button, swipe or drag.
 * Buttons and swipes go straight to Slide, which changes PageId_ at once and holds sliding_ until
 * the movement ends. A drag runs from FighterPageDrag through BeginPageDrag, DragPages and
 * EndPageDrag, which only notes the release; LateUpdate then turns the page or snaps it back.
 * dragNeighbour_ and dragOffset_ tell Slide and SnapBack where the finger left the pages. Opening
 * and closing both reset this state, since killing slide_ also drops the callback that would clear
 * sliding_.
 */
#include "screens/DialogFighters.h"

#include "engine/core/Time.h"
#include "fight/Character.h"
#include "flow/MainManager.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "screens/DialogNavigation.h"
#include "screens/DialogUtil.h"
#include "tween/TransformTweens.h"
#include "tween/Tweening.h"
#include "tween/Tweens.h"

#include <algorithm>
#include <cmath>

namespace Belmaro {

namespace {

// A page without its own PageRect is moved by its transform, which therefore has to be a
// RectTransform: the cast is unchecked.
Engine::RectTransform* PageRectOf(FighterPage* page) {
    if (!page) return nullptr;
    if (Engine::RectTransform* rect = page->PageRect.get()) return rect;
    return static_cast<Engine::RectTransform*>(page->transform());
}

// Kills the tweens already running on the rect first, so that two of them never pull the same page
// to different places. Only x is animated.
void SlideTo(Engine::RectTransform* rect, float x, float duration) {
    if (!rect) return;
    Tweening::DOKill(rect);
    Tweening::ToPropertyAxis<&Engine::RectTransform::anchoredPosition,
                             &Engine::RectTransform::SetAnchoredPosition>(rect, x, Tweening::Axis::X,
                                                                          duration)
        .SetEase(Tweening::Ease::OutQuad)
        .SetUpdate(true);
}

} // namespace

void DialogFighters::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("ButtonPreviousPage", ButtonPreviousPage);
    group.Field("ButtonNextPage", ButtonNextPage);
    group.Value("PageOfscreenPosX");
    group.Value("Pages");
    group.Field("PageHolder", PageHolder);
    group.Field("Content", Content);
    group.Field("ScrollView", ScrollView);
    group.Field("ScrollBar", ScrollBar);
    group.Field("FighterName", FighterName);
    group.Field("FighterLock", FighterLock);
    group.Heading("Cards");
    group.Value("AnimCurve");
    group.Value("CardAimationDuration");
    group.Value("TimeTillNextCardAnim");
}

void DialogFighters::SetX(Engine::RectTransform* rect, float x) {
    if (rect) rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
}

float DialogFighters::GetX(const Engine::RectTransform* rect) {
    return rect ? rect->anchoredPosition().x : 0.0f;
}

// Out-of-range ids give null, which lets callers pass dragNeighbour_ while it is -1 and simply
// test the result.
FighterPage* DialogFighters::Page(int pageId) const {
    if (pageId < 0 || pageId >= static_cast<int>(Pages.size())) return nullptr;
    return Pages[static_cast<size_t>(pageId)].get();
}

int DialogFighters::WrappedPage(int page) const {
    const int count = static_cast<int>(Pages.size());
    if (count <= 0) return 0;
    // The remainder of a negative number is negative in C++, hence the added count. With 5 pages,
    // -1 gives (-1 + 5) % 5 = 4 and 5 gives 0.
    return ((page % count) + count) % count;
}

void DialogFighters::ConstructWidget() {
    Engine::Ref<DialogFighters> self(this);
    // The handler tests its own reference to the dialog before use, and DestructWidget ends the
    // subscription by replacing it with an empty one.
    swipeSub_ = SwipeManager::OnSwipe.Subscribe(this, [self](const SwipeAction& swipe) {
        if (self) self->Swiped(swipe);
    });
}

void DialogFighters::DestructWidget() {
    swipeSub_ = Engine::ScopedSubscription();
}

// The page id doubles as the index into both the saved fighters and the database. An id outside
// the saved list shows as locked, and one outside the database gets a blank name.
void DialogFighters::ShowFighterHeader(int pageId) {
    const FighterInfo* saved = pageId >= 0 && pageId < static_cast<int>(Game::Fighters.size())
                                   ? &Game::Fighters[static_cast<size_t>(pageId)]
                                   : nullptr;
    SetFighterLock(!saved || !saved->Unlocked);
    if (Engine::Text* name = FighterName.get()) {
        const auto& fighters = GameDatabase::Global().Fighters;
        name->text = pageId >= 0 && pageId < static_cast<int>(fighters.size())
                         ? fighters[static_cast<size_t>(pageId)].FighterName
                         : std::string();
    }
}

void DialogFighters::SetFighterLock(bool shown) {
    if (FighterLock) FighterLock->SetActive(shown);
}

void DialogFighters::OnOpen() {
    slide_.Kill();
    sliding_ = dragging_ = releasePending_ = false;
    dragOffset_ = 0;
    dragNeighbour_ = -1;
    // The inner max keeps the upper bound from falling to -1 when there are no pages, since
    // std::clamp needs low <= high. PageId_ is then 0, Page returns null and the page steps below
    // are skipped.
    PageId_ = std::clamp(Game::CurrentFighterId, 0, std::max(0, static_cast<int>(Pages.size()) - 1));
    if (Engine::ScrollRect* scroll = ScrollView.get()) scroll->StopMovement();
    if (Engine::RectTransform* content = Content.get())
        content->SetAnchoredPosition({content->anchoredPosition().x, 0});
    for (int p = 0; p < static_cast<int>(Pages.size()); ++p) {
        FighterPage* page = Page(p);
        Engine::RectTransform* rect = PageRectOf(page);
        if (!rect) continue;
        Tweening::DOKill(rect);
        const bool shown = p == PageId_;
        // Every page but the shown one waits on the right, whatever side it last left by; Slide
        // and DragPages move it to the side they need.
        SetX(rect, shown ? 0.0f : static_cast<float>(PageOfscreenPosX));
        // Cards left half-grown by an earlier visit stand full size off screen.
        for (auto& card : page->OutfitCards)
            if (card) {
                Tweening::DOKill(card->transform());
                // The shown page's cards start at zero because AnimatePageCards only grows them to
                // 1 and sets no starting size.
                card->transform()->SetLocalScale(shown ? Engine::Vector3::zero() : Engine::Vector3::one());
            }
        if (shown) {
            page->SetPageHeight();
            AnimatePageCards(p);
            if (Engine::RectTransform* holder = PageHolder.get())
                holder->SetAnchoredPosition({GetX(holder), 0});
        }
    }
    ShowFighterHeader(PageId_);
    if (FighterPage* page = Page(PageId_)) page->RefreshPage();
    // Needed when a slide was cut short: its callback, which would have made the controls usable
    // again, was killed with slide_.
    SetPageControlsUsable(true);
}

void DialogFighters::OnClose() {
    slide_.Kill();
    sliding_ = dragging_ = releasePending_ = false;
    // Clicked cards may have dressed the arena fighter in something not equipped, so the looks are
    // put back from the current fighter and outfit. This comes before the manager check and
    // happens without a manager too.
    if (Character* player = Character::PlayerCharacter.get())
        player->RefreshPlayerLooks(true, Game::CurrentFighterId, Game::CurrentFighterVisual, true);
    MainManager* main = MainManager::Inst.get();
    if (!main) return;
    if (auto* navigation = dynamic_cast<DialogNavigation*>(main->DialogNavigation.get()))
        navigation->SetButtonsSelection(-1);
    // The start screen was only hidden behind this dialog: shown again, it keeps what its opener
    // asked for when it closes (the level's set-up waits on it). Only a start screen that is
    // gone is opened anew.
    Keel::UI::Dialog* intro = main->DialogIntro.get();
    if (intro && IsOpen(intro)) {
        intro->Open(DefaultShowTransitionClipName, nullptr, intro->OnDialogClose);
    } else {
        main->OpenIntroDialog();
    }
}

// Grows the page's active cards one after another, each starting TimeTillNextCardAnim after the
// one before. With the default 0.5 and a duration of 1, three cards start at 0, 0.5 and 1.0 and
// the last is done at 2.0. Empty or inactive entries take up no time slot. An animation still
// running from an earlier call is killed first.
void DialogFighters::AnimatePageCards(int pageId) {
    cardsAnimation_.Kill();
    FighterPage* page = Page(pageId);
    if (!page) return;
    Tweening::SequenceHandle sequence = Tweening::Tweens::Sequence();
    float at = 0;
    for (auto& ref : page->OutfitCards) {
        OutfitCard* card = ref.get();
        if (!card || !card->gameObject()->activeSelf()) continue;
        Tweening::TweenHandle grow = Tweening::DOScale(card->transform(), 1.0f, CardAimationDuration);
        if (AnimCurve.empty()) {
            grow.SetEase(Tweening::Ease::OutBack);
        } else {
            grow.SetEase(AnimCurve);
        }
        sequence.Insert(at, grow);
        at += TimeTillNextCardAnim;
    }
    cardsAnimation_ = sequence.SetUpdate(true).SetTarget(this);
}

void DialogFighters::SetScrollBar(bool on) {
    if (Engine::ScrollRect* scroll = ScrollView.get()) {
        scroll->vertical = on;
        // Stops leftover scrolling speed, which would otherwise carry the content on after
        // scrolling is turned off.
        if (!on) scroll->StopMovement();
    }
    if (Engine::Scrollbar* bar = ScrollBar.get()) bar->gameObject()->SetActive(on);
}

void DialogFighters::SetPageControlsUsable(bool usable) {
    if (ButtonPreviousPage) ButtonPreviousPage->SetInteractive(usable);
    if (ButtonNextPage) ButtonNextPage->SetInteractive(usable);
    if (ScrollBar) ScrollBar->interactable = usable;
}

void DialogFighters::NextPagePressed() {
    if (sliding_) return;
    Slide(WrappedPage(PageId_ + 1), +1);
}

void DialogFighters::PreviousPagePressed() {
    if (sliding_) return;
    Slide(WrappedPage(PageId_ - 1), -1);
}

// Brings newPage in and sends the current page out the opposite way. Direction +1 brings the new
// page from the right: with an offset of 1080 it goes from 1080 to 0 while the old one goes from 0
// to -1080. Callers check sliding_ first and pass an already wrapped page id.
void DialogFighters::Slide(int newPage, int direction) {
    FighterPage* incoming = Page(newPage);
    FighterPage* outgoing = Page(PageId_);
    // One fighter: nowhere to go, the page settles where it was.
    if (!incoming || !outgoing || incoming == outgoing) {
        SnapBack();
        return;
    }
    // Cancels a release still waiting for LateUpdate, so one touch that gives both a swipe and a
    // drag release turns only one page.
    releasePending_ = false;
    ShowFighterHeader(newPage);
    incoming->RefreshPage();
    SetPageControlsUsable(false);
    sliding_ = true;
    const float off = static_cast<float>(PageOfscreenPosX);
    Engine::RectTransform* in = PageRectOf(incoming);
    Engine::RectTransform* out = PageRectOf(outgoing);
    // A page the drag pulled in goes on from where the finger left it.
    if (dragNeighbour_ != newPage) {
        // The drag had pulled in a different page from the one now coming, for example when a
        // swipe goes the other way. That page is parked off screen so it does not stay visible
        // beside the slide.
        if (FighterPage* other = Page(dragNeighbour_); other && other != outgoing)
            SetX(PageRectOf(other), off);
        in->SetAnchoredPosition({static_cast<float>(direction) * off, 0});
    }
    SlideTo(in, 0, SlideDuration);
    SlideTo(out, -static_cast<float>(direction) * off, SlideDuration);
    dragOffset_ = 0;
    dragNeighbour_ = -1;
    // The new page counts as current from here on, while the pages are still moving; sliding_
    // keeps further turns and drags out until the callback runs.
    PageId_ = newPage;
    Engine::Ref<DialogFighters> self(this);
    slide_.Kill();
    // This sequence moves nothing itself. It waits as long as the two page tweens last and then
    // gives the controls back.
    slide_ = Tweening::Tweens::Sequence()
                 .AppendInterval(SlideDuration)
                 .AppendCallback([self] {
                     if (!self) return;
                     self->sliding_ = false;
                     self->SetPageControlsUsable(true);
                 })
                 .SetUpdate(true)
                 .SetTarget(this);
}

void DialogFighters::SnapBack() {
    releasePending_ = false;
    const float off = static_cast<float>(PageOfscreenPosX);
    // A negative offset had pulled the neighbour in from the right, so it goes back to the right,
    // and a positive one to the left. This must be read before dragOffset_ is cleared below.
    if (FighterPage* neighbour = Page(dragNeighbour_); neighbour && dragNeighbour_ != PageId_)
        SlideTo(PageRectOf(neighbour), dragOffset_ < 0 ? off : -off, SlideDuration);
    SlideTo(PageRectOf(Page(PageId_)), 0, SlideDuration);
    dragOffset_ = 0;
    dragNeighbour_ = -1;
}

void DialogFighters::Swiped(const SwipeAction& swipe) {
    // Swipes count only on the dialog the player is looking at, not while it opens or closes.
    if (!IsOpen(this) || !gameObject()->activeInHierarchy() || !Interactive()) return;
    if (swipe.direction == SwipeDirection::Right) {
        PreviousPagePressed();
    } else if (swipe.direction == SwipeDirection::Left) {
        NextPagePressed();
    }
}

// Returns false when a drag may not start, with fewer than two pages or during a slide, for
// instance. FighterPageDrag then stays inactive and leaves the scroll view enabled.
bool DialogFighters::BeginPageDrag() {
    if (sliding_ || dragging_ || Pages.size() < 2 || !IsOpen(this) || !Interactive()) return false;
    dragging_ = true;
    releasePending_ = false;
    dragOffset_ = 0;
    dragNeighbour_ = -1;
    return true;
}

void DialogFighters::DragPages(float offset) {
    if (!dragging_) return;
    const float off = static_cast<float>(PageOfscreenPosX);
    // Past a whole page the finger pulls no further.
    offset = std::clamp(offset, -off, off);
    dragOffset_ = offset;
    SetX(PageRectOf(Page(PageId_)), offset);
    if (offset == 0) return;
    // Pulling left uncovers the next page, pulling right the previous one. With two pages both are
    // the same page, which just changes sides.
    const int neighbour = WrappedPage(PageId_ + (offset < 0 ? 1 : -1));
    if (neighbour == PageId_) return;
    if (neighbour != dragNeighbour_) {
        if (FighterPage* previous = Page(dragNeighbour_); previous && dragNeighbour_ != PageId_)
            SetX(PageRectOf(previous), off);
        dragNeighbour_ = neighbour;
        // A newly pulled-in page gets its cards set, laid out and at full size once, when it
        // becomes the neighbour, not on each move of the finger.
        if (FighterPage* page = Page(neighbour)) {
            page->SetPageCards();
            page->LayOutCards();
            for (auto& card : page->OutfitCards)
                if (card) card->transform()->SetLocalScale(Engine::Vector3::one());
        }
    }
    // Keeps the neighbour exactly one page offset away from the current page. With 1080, an offset
    // of -300 puts it at 780 and an offset of 300 puts it at -780.
    SetX(PageRectOf(Page(neighbour)), (offset < 0 ? off : -off) + offset);
}

void DialogFighters::EndPageDrag(float velocity) {
    if (!dragging_) return;
    dragging_ = false;
    // Decided at the end of the frame: a swipe of the same touch, reported meanwhile, turns the
    // page first.
    releasePending_ = true;
    releaseVelocity_ = velocity;
}

void DialogFighters::LateUpdate() {
    if (!releasePending_) return;
    releasePending_ = false;
    if (sliding_) return;
    // Adds the distance the release speed would cover in FlickCarry seconds. An offset of -200 at
    // -3000 units per second gives -200 - 450 = -650, and the sign picks the page to turn to.
    const float carried = dragOffset_ + releaseVelocity_ * FlickCarry;
    if (std::fabs(carried) > FighterPage::PageWidth / 2) {
        if (carried < 0) {
            NextPagePressed();
        } else {
            PreviousPagePressed();
        }
    } else {
        SnapBack();
    }
}

// ---- FighterPageDrag ------------------------------------------------------------------------------

float FighterPageDrag::ToHolderUnits(float screenPixels) const {
    DialogFighters* dialog = Dialog.get();
    Engine::RectTransform* holder = dialog ? dialog->PageHolder.get() : nullptr;
    const float scale = holder ? holder->lossyScale().x : 1.0f;
    // The holder's scale turns pixels into its own units: at a scale of 0.5, 100 pixels are 200
    // units. A scale of zero or less cannot be divided by usefully, so the pixels pass unchanged.
    return scale > 0 ? screenPixels / scale : screenPixels;
}

void FighterPageDrag::OnInitializePotentialDrag(Engine::PointerEventData& /*eventData*/) {
    velocity_ = 0;
}

void FighterPageDrag::OnBeginDrag(Engine::PointerEventData& eventData) {
    const Engine::Vector2 travel = eventData.position - eventData.pressPosition;
    DialogFighters* dialog = Dialog.get();
    // Up and down belongs to the scroll view.
    if (!dialog || std::fabs(travel.x) <= std::fabs(travel.y) || !dialog->BeginPageDrag()) return;
    active_ = true;
    velocity_ = 0;
    lastOffset_ = ToHolderUnits(travel.x);
    lastTime_ = Engine::Time::unscaledTime;
    if (Engine::ScrollRect* scroll = dialog->ScrollView.get()) scroll->SetEnabled(false);
    dialog->DragPages(lastOffset_);
}

void FighterPageDrag::OnDrag(Engine::PointerEventData& eventData) {
    DialogFighters* dialog = Dialog.get();
    if (!active_ || !dialog) return;
    const float offset = ToHolderUnits(eventData.position.x - eventData.pressPosition.x);
    const float now = Engine::Time::unscaledTime;
    const float dt = now - lastTime_;
    // The release speed follows the last few moves of the finger.
    if (offset != lastOffset_ && dt > 0) {
        velocity_ = velocity_ * 0.4f + (offset - lastOffset_) / dt * 0.6f;
        lastOffset_ = offset;
        lastTime_ = now;
    }
    dialog->DragPages(offset);
}

void FighterPageDrag::OnEndDrag(Engine::PointerEventData& eventData) {
    if (!active_) return;
    // Takes in the final position first, because a last move also renews lastTime_, which the rest
    // check below reads.
    OnDrag(eventData);
    // A finger that stopped before lifting throws nothing.
    if (Engine::Time::unscaledTime - lastTime_ > 0.1f) velocity_ = 0;
    Release(velocity_);
}

void FighterPageDrag::OnDisable() {
    // A drag cut off by disabling never reaches its end event. Releasing it here with no speed
    // enables the scroll view again and ends the dialog's drag.
    if (active_) Release(0);
}

void FighterPageDrag::Release(float velocity) {
    active_ = false;
    DialogFighters* dialog = Dialog.get();
    if (!dialog) return;
    if (Engine::ScrollRect* scroll = dialog->ScrollView.get()) scroll->SetEnabled(true);
    dialog->EndPageDrag(velocity);
}

} // namespace Belmaro
