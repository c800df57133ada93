#pragma once
// The fighters dialog: one page per fighter of the database, paged with its two buttons, by a
// swipe, or by dragging the pages under the finger (they follow it, and on release snap to the
// next page or back, a quick flick counting as a swipe). The player's fighter in the arena wears
// whatever card was clicked last; closing puts the equipped looks back and reopens the start
// screen.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "framework/ui/Button.h"
#include "framework/ui/Dialog.h"
#include "screens/FighterPage.h"
#include "screens/SwipeManager.h"
#include "tween/SequenceHandle.h"

#include <vector>

namespace Belmaro {

class DialogFighters : public Keel::UI::Dialog {
public:
    static constexpr float SlideDuration = 0.2f;
    // A release snaps on to the next page when the pages, carried on by the release speed for
    // this long, would have moved more than half a page.
    static constexpr float FlickCarry = 0.15f;

    Engine::Ref<Keel::UI::Button> ButtonPreviousPage, ButtonNextPage;
    int PageOfscreenPosX = 1080;
    std::vector<Engine::Ref<FighterPage>> Pages; // fighter order
    Engine::Ref<Engine::RectTransform> PageHolder;
    Engine::Ref<Engine::RectTransform> Content;
    Engine::Ref<Engine::ScrollRect> ScrollView;
    Engine::Ref<Engine::Scrollbar> ScrollBar;
    Engine::Ref<Engine::Text> FighterName;
    Engine::Ref<Engine::GameObject> FighterLock;
    Engine::AnimationCurve AnimCurve;
    float CardAimationDuration = 1.0f;
    float TimeTillNextCardAnim = 0.5f;

    int PageId() const { return PageId_; }
    FighterPage* Page(int pageId) const;
    bool Sliding() const { return sliding_; }

    void NextPagePressed();
    void PreviousPagePressed();
    void SetScrollBar(bool on);
    void AnimatePageCards(int pageId);
    void SetFighterLock(bool shown);

    // The pages under the finger: the drag's horizontal travel in the holder's units, and the
    // release with its speed (units per second).
    bool BeginPageDrag();
    void DragPages(float offset);
    void EndPageDrag(float velocity);
    bool DraggingPages() const { return dragging_; }

    void DeclareFields(Keel::ConstructionGroup& group) override;
    void LateUpdate() override;

protected:
    void OnOpen() override;
    void OnClose() override;
    void ConstructWidget() override;
    void DestructWidget() override;

private:
    int WrappedPage(int page) const;
    void Slide(int newPage, int direction);
    void SnapBack();
    void SetPageControlsUsable(bool usable);
    void Swiped(const SwipeAction& swipe);
    void ShowFighterHeader(int pageId);
    static void SetX(Engine::RectTransform* rect, float x);
    static float GetX(const Engine::RectTransform* rect);

    int PageId_ = 0;
    bool sliding_ = false;
    bool dragging_ = false;
    bool releasePending_ = false;
    float dragOffset_ = 0;
    float releaseVelocity_ = 0;
    int dragNeighbour_ = -1; // the page the drag pulls in, -1 none
    Tweening::SequenceHandle cardsAnimation_;
    Tweening::SequenceHandle slide_;
    Engine::ScopedSubscription swipeSub_;
};

// On the scroll view, before its ScrollRect: takes a drag that starts sideways for the pages
// (the scroll view sits out that drag) and leaves up-and-down drags to the scroll view.
class FighterPageDrag : public Engine::Component,
                        public Engine::IInitializePotentialDragHandler,
                        public Engine::IBeginDragHandler,
                        public Engine::IDragHandler,
                        public Engine::IEndDragHandler {
public:
    Engine::Ref<DialogFighters> Dialog;

    void OnInitializePotentialDrag(Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    void OnDisable() override;

private:
    float ToHolderUnits(float screenPixels) const;
    void Release(float velocity);

    bool active_ = false;
    float velocity_ = 0; // holder units per second, smoothed
    float lastOffset_ = 0;
    float lastTime_ = 0;
};

} // namespace Belmaro
