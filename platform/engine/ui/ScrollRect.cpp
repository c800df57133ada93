/*
 * Scrolls a content rect behind a view by drag, wheel, scrollbar or remaining speed, always by
 * changing the content's anchored position. Measured expresses both rects in the view's space, and
 * Offset tells how far the content must shift to cover the view again; the input handlers and
 * LateUpdate build on these two. A drag positions the content directly while LateUpdate samples
 * its speed into velocity_, which drives the glide after release. LateUpdate also compares the
 * result with the previous pass to refresh the bars and raise onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Scrollbar.h"

#include <cmath>
#include <limits>

namespace Engine {

namespace {
float& Along(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Along(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far a finger pulling `over` units past an end moves the content: less and less the
// further it pulls, never more than one view size.
float RubberDelta(float over, float viewSize) {
    // A pull of 100 in a view of 400 gives k = 1 - 1 / 1.1375, about 0.12, so the content moves
    // about 48.
    if (viewSize <= 0) return 0;
    float k = 1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f);
    return k * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// A critically damped spring toward `target` that never overshoots it.
float SpringTo(float current, float target, float& speed, float smoothTime, float dt) {
    // The floor keeps omega finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float next = target + (change + temp) * decay;
    // True once the step has reached or crossed the target from the side it started on; it then
    // lands there and stops.
    if ((target - current > 0) == (next > target)) {
        next = target;
        speed = 0;
    }
    return next;
}

constexpr float kStopSpeed = 1.0f; // content units per second
} // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

ScrollRect::Measure ScrollRect::Measured() const {
    Measure m;
    RectTransform* view = viewRect();
    if (!view) return m;
    Rect vr = view->rect();
    m.view = {{vr.x, vr.y}, {vr.xMax(), vr.yMax()}};
    RectTransform* c = content.get();
    if (!c) {
        // Without content nothing counts as hidden or overshot.
        m.content = m.view;
        return m;
    }
    // Bounding the four transformed corners takes the content's scale and rotation into account.
    auto corners = c->GetWorldCorners();
    Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 hi{-lo.x, -lo.y};
    for (const Vector3& w : corners) {
        Vector3 p = view->InverseTransformPoint(w);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // A content smaller than the view behaves as if it filled it, kept where its pivot says.
    const Vector2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        // A content 100 high in a view of 400 has an excess of 300; with pivot y at 1 all of it
        // goes below, so the content stays at the top.
        float excess = Along(m.view.size(), a) - (Along(hi, a) - Along(lo, a));
        if (excess > 0) {
            Along(lo, a) -= excess * Along(pivot, a);
            Along(hi, a) += excess * (1.0f - Along(pivot, a));
        }
    }
    m.content = {lo, hi};
    return m;
}

Vector2 ScrollRect::Offset(const Measure& m, Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    for (int a = 0; a < 2; ++a) {
        if (!AxisOn(a)) continue;
        // Delta is a move not yet made, so callers can test a position before applying it. With a
        // view of 0..100 and content of 0..300, a delta of 20 uncovers the low end and returns
        // -20, while -250 leaves the high end at 50 and returns 50.
        float lo = Along(m.content.min, a) + Along(delta, a);
        float hi = Along(m.content.max, a) + Along(delta, a);
        if (lo > Along(m.view.min, a))
            Along(offset, a) = Along(m.view.min, a) - lo;
        else if (hi < Along(m.view.max, a))
            Along(offset, a) = Along(m.view.max, a) - hi;
    }
    return offset;
}

float ScrollRect::NormalizedAxis(int a) const {
    Measure m = Measured();
    float hidden = Along(m.content.size(), a) - Along(m.view.size(), a);
    // With nothing hidden there is no range to divide by, so the answer is one end or the other.
    if (hidden <= 0.001f) return Along(m.view.min, a) > Along(m.content.min, a) ? 1.0f : 0.0f;
    // 0 means the lower or left edges meet, 1 the upper or right ones. A view of 0..100 over
    // content of -50..250 hides 200 and gives 50 / 200 = 0.25.
    return (Along(m.view.min, a) - Along(m.content.min, a)) / hidden;
}

void ScrollRect::SetNormalizedAxis(float value, int a) {
    RectTransform* c = content.get();
    // A NaN would spread into the anchored position and every later measurement.
    if (!c || std::isnan(value)) return;
    Measure m = Measured();
    float hidden = Along(m.content.size(), a) - Along(m.view.size(), a);
    float wantedMin = Along(m.view.min, a) - value * hidden;
    Vector2 p = c->anchoredPosition();
    float moved = wantedMin - Along(m.content.min, a);
    if (std::fabs(moved) <= 0.001f) return;
    Along(p, a) += moved;
    c->SetAnchoredPosition(p);
    // Clears the speed so that an old glide does not carry the content away from the place just
    // set.
    Along(velocity_, a) = 0;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedAxis(p.x, 0);
    SetNormalizedAxis(p.y, 1);
}

void ScrollRect::SetContentPosition(Vector2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p != now) c->SetAnchoredPosition(p);
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
    horizontalBar_.Reset(bar);
    horizontalSub_.Reset();
    if (bar)
        horizontalSub_ =
            bar->onValueChanged.Subscribe(this, [this](float v) { SetHorizontalNormalizedPosition(v); });
    // Makes the next LateUpdate fill in the new bar without raising onValueChanged.
    havePrevious_ = false;
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    verticalBar_.Reset(bar);
    verticalSub_.Reset();
    if (bar)
        verticalSub_ =
            bar->onValueChanged.Subscribe(this, [this](float v) { SetVerticalNormalizedPosition(v); });
    havePrevious_ = false;
}

void ScrollRect::UpdateScrollbars(const Measure& m) {
    const Vector2 offset = Offset(m, {});
    Scrollbar* bars[2] = {horizontalBar_.get(), verticalBar_.get()};
    const ScrollbarVisibility shows[2] = {horizontalScrollbarVisibility, verticalScrollbarVisibility};
    for (int a = 0; a < 2; ++a) {
        Scrollbar* bar = bars[a];
        if (!bar) continue;
        float contentSize = Along(m.content.size(), a);
        float viewSize = Along(m.view.size(), a);
        if (shows[a] == ScrollbarVisibility::AutoHide) {
            bool needed = contentSize > viewSize + 0.01f;
            if (bar->gameObject()->activeSelf() != needed) bar->gameObject()->SetActive(needed);
        }
        // Stretched past an end, the handle shrinks with the part of the view still covered.
        float share = contentSize > 0 ? (viewSize - std::fabs(Along(offset, a))) / contentSize : 1.0f;
        // With content 400 and view 100 the share is 0.25; pulled 20 past an end it drops to 80 /
        // 400 = 0.2.
        bar->SetSize(share);
        // A notification would come back through the subscription into SetNormalizedAxis and could
        // cancel the glide that is being shown.
        bar->SetValueWithoutNotify(NormalizedAxis(a));
    }
}

void ScrollRect::OnEnable() {
    havePrevious_ = false;
}

void ScrollRect::OnDisable() {
    // A drag cut off by disabling does not resume; OnDrag is ignored until another OnBeginDrag.
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    // Unscaled time lets the list glide and spring back while game time is paused.
    const float dt = Time::unscaledDeltaTime;
    Measure m = Measured();
    Vector2 offset = Offset(m, {});
    if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 p = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            float& v = Along(velocity_, a);
            if (!AxisOn(a)) {
                v = 0;
                continue;
            }
            // The spring goes before inertia and works without it; speed left from the glide feeds
            // into the spring.
            if (movementType == MovementType::Elastic && Along(offset, a) != 0) {
                float& x = Along(p, a);
                x = SpringTo(x, x + Along(offset, a), v, elasticity, dt);
                if (std::fabs(v) < kStopSpeed) v = 0;
            } else if (inertia) {
                // The rate is the share of speed kept per second, whatever the frame rate: at
                // 0.25, half a second keeps 0.5.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < kStopSpeed) v = 0;
                Along(p, a) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // m was measured before the move, so the whole step of this frame is passed as the
            // delta.
            Vector2 clampBy = Offset(m, p - c->anchoredPosition());
            p += clampBy;
            // Stopped by an end: no speed left to push against it.
            for (int a = 0; a < 2; ++a)
                if (Along(clampBy, a) != 0) Along(velocity_, a) = 0;
        }
        SetContentPosition(p);
    }
    if (dragging_ && inertia && dt > 0) {
        Vector2 measured = (c->anchoredPosition() - previousPosition_) / dt;
        // Blends towards the measured speed, by a fifth per frame at 0.02 seconds, so one uneven
        // frame does not decide the throw, and a finger held still lets the speed die away.
        velocity_ = velocity_ + (measured - velocity_) * std::min(1.0f, dt * 10.0f);
    }
    // Measured again because the step above may have moved the content.
    Measure now = Measured();
    Vector2 position = c->anchoredPosition();
    if (!havePrevious_ || !(now.view == previous_.view) || !(now.content == previous_.content) ||
        position != previousPosition_) {
        UpdateScrollbars(now);
        if (havePrevious_) onValueChanged(normalizedPosition());
    }
    // Stores what was measured before the handlers ran, so a handler that moves the content is
    // noticed on the next pass.
    previous_ = now;
    previousPosition_ = position;
    havePrevious_ = true;
}

bool ScrollRect::CanDrag(const PointerEventData& e) const {
    return isActiveAndEnabled() && content && e.button == PointerEventData::InputButton::Left;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    // A finger on a gliding list catches it.
    if (CanDrag(e)) velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!CanDrag(e)) return;
    RectTransform* view = viewRect();
    // From the press, so the content stays under the finger once the drag threshold is passed.
    if (!view || !view->ScreenPointToLocalPoint(e.pressPosition, pointerStart_)) return;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !CanDrag(e)) return;
    Vector2 local;
    if (!viewRect()->ScreenPointToLocalPoint(e.position, local)) return;
    // Worked out from the start of the drag rather than from the last event, so limits applied on
    // the way do not add up and the content meets the finger again when it returns.
    Vector2 p = contentStart_ + (local - pointerStart_);
    const Vector2 now = content->anchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    const Measure m = Measured();
    Vector2 offset = Offset(m, p - now);
    // Brings the content back to the end it passed; for Elastic the loop then gives part of the
    // pull back. A pull of 100 in a view of 400 ends about 48 past the end.
    p += offset;
    if (movementType == MovementType::Elastic)
        for (int a = 0; a < 2; ++a)
            if (Along(offset, a) != 0) Along(p, a) -= RubberDelta(Along(offset, a), Along(m.view.size(), a));
    SetContentPosition(p);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button == PointerEventData::InputButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    Vector2 wheel = e.scrollDelta;
    // A vertical list takes a sideways wheel as vertical, and the other way round.
    if (vertical && !horizontal && std::fabs(wheel.x) > std::fabs(wheel.y)) wheel = {0, wheel.x};
    if (horizontal && !vertical && std::fabs(wheel.y) > std::fabs(wheel.x)) wheel = {wheel.y, 0};
    // The wheel turned away from the user shows what is above (the content moves down), and
    // turned right what is to the right.
    Vector2 p = content->anchoredPosition() - wheel * scrollSensitivity;
    // Only Clamped is corrected here; an Elastic content may pass its end and is drawn back by
    // LateUpdate.
    if (movementType == MovementType::Clamped) p += Offset(Measured(), p - content->anchoredPosition());
    SetContentPosition(p);
    e.Use();
}

} // namespace Engine
