#pragma once
// A scroll view: a content rect moved inside a viewport rect by dragging (with inertia that
// decays by decelerationRate) and by the wheel, held at its ends elastically or clamped, with
// optional scroll bars whose handles follow the content. The content must be a child of the
// viewport (unscaled), so its anchored position is in viewport units; the viewport usually
// carries a RectMask2D to clip the content. Scrolling runs on unscaled time, so slow motion
// never slows a menu. A graphic on this object or below it must catch the pointer (a clear
// Image over the viewport does).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class Scrollbar;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType {
        Unrestricted, // the content may leave the viewport
        Elastic,      // past an end it stretches under the finger and springs back
        Clamped,      // it stops at the ends
    };
    enum class ScrollbarVisibility { Permanent, AutoHide };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // empty: this object's rect
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f; // about the seconds the spring back takes
    bool inertia = true;
    float decelerationRate = 0.135f; // share of the velocity left after one second of gliding
    float scrollSensitivity = 60.0f; // content units per wheel step
    ScrollbarVisibility horizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
    ScrollbarVisibility verticalScrollbarVisibility = ScrollbarVisibility::Permanent;
    Event<Vector2> onValueChanged; // the normalized position, whenever the content or its bounds moved

    // The bars follow the content and move it when dragged; null detaches.
    void SetHorizontalScrollbar(Scrollbar* bar);
    void SetVerticalScrollbar(Scrollbar* bar);
    Scrollbar* horizontalScrollbar() const { return horizontalBar_.get(); }
    Scrollbar* verticalScrollbar() const { return verticalBar_.get(); }

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }
    RectTransform* viewRect() const;

    // 0 shows the left (bottom) end of the content, 1 the right (top) end. A content no larger
    // than the viewport reads 0 or 1 and does not move.
    Vector2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return NormalizedAxis(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
    float verticalNormalizedPosition() const { return NormalizedAxis(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    struct Measure {
        Bounds view, content; // in the viewport's space; content grown to at least the view
    };
    Measure Measured() const;
    bool AxisOn(int axis) const { return axis == 0 ? horizontal : vertical; }
    // How far the content must move to sit inside the bounds after moving it by `delta`.
    Vector2 Offset(const Measure& m, Vector2 delta) const;
    float NormalizedAxis(int axis) const;
    void SetNormalizedAxis(float value, int axis);
    void SetContentPosition(Vector2 p);
    bool CanDrag(const PointerEventData& e) const;
    void UpdateScrollbars(const Measure& m);

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 previousPosition_;
    Measure previous_;
    bool havePrevious_ = false;
    Ref<Scrollbar> horizontalBar_, verticalBar_;
    ScopedSubscription horizontalSub_, verticalSub_;
};

} // namespace Engine
