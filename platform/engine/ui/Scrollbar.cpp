/*
 * Turns pointer drags into a value from 0 to 1 and shows that value by moving the handle's anchors
 * within its parent rect. A drag first notes where the handle was grabbed; each move then converts
 * the screen point to track space, derives a value and hands it to SetValue, which snaps, redraws
 * and notifies. UpdateVisuals and ValueAt apply the same geometry in opposite directions, so a
 * change to one needs the matching change in the other.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

namespace Engine {

namespace {
float& Along(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Along(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
} // namespace

RectTransform::Axis Scrollbar::axis() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft
               ? RectTransform::Axis::Horizontal
               : RectTransform::Axis::Vertical;
}

float Scrollbar::Snapped(float v) const {
    v = Mathf::Clamp01(v);
    if (numberOfSteps > 1) {
        // Five steps have four gaps, so 0.6 becomes round(2.4) / 4 = 0.5, and both 0 and 1 stay
        // reachable.
        float steps = static_cast<float>(numberOfSteps - 1);
        v = std::round(v * steps) / steps;
    }
    return v;
}

void Scrollbar::SetValue(float v) {
    if (std::isnan(v)) return;
    v = Snapped(v);
    // Compared after snapping, so a drag that stays within one step raises no event.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    onValueChanged(value_);
}

void Scrollbar::SetValueWithoutNotify(float v) {
    if (std::isnan(v)) return;
    value_ = Snapped(v);
    UpdateVisuals();
}

void Scrollbar::SetSize(float s) {
    if (std::isnan(s)) return;
    size_ = Mathf::Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    const int a = static_cast<int>(axis());
    // The value covers only the track the handle leaves free: value 0.5 with size 0.2 starts at
    // 0.4 and ends at 0.6, and value 1 ends exactly at 1.
    const float start = value_ * (1.0f - size_);
    Vector2 min{0, 0}, max{1, 1};
    if (reversed()) {
        Along(min, a) = 1.0f - start - size_;
        Along(max, a) = 1.0f - start;
    } else {
        Along(min, a) = start;
        Along(max, a) = start + size_;
    }
    if (handle->anchorMin() != min || handle->anchorMax() != max) handle->SetAnchors(min, max);
}

bool Scrollbar::CanDrag(const PointerEventData& e) const {
    return interactable && isActiveAndEnabled() && handleRect &&
           e.button == PointerEventData::InputButton::Left;
}

bool Scrollbar::ValueAt(Vector2 screenPoint, float& out) const {
    RectTransform* handle = handleRect.get();
    RectTransform* track = handle ? handle->parentRect() : nullptr;
    Vector2 local;
    if (!track || !track->ScreenPointToLocalPoint(screenPoint, local)) return false;
    const int a = static_cast<int>(axis());
    const Rect r = track->rect();
    const float length = a == 0 ? r.width : r.height;
    const float handleLength = length * size_;
    const float travel = length - handleLength;
    // A handle that fills the track has nowhere to go; stopping here avoids dividing by zero and
    // keeps the current value.
    if (travel <= 0) return false;
    // Where the handle's centre lies at value 0. On a track 100 long with size 0.2, travel is 80
    // and this is 10 past the edge, so a centre at 50 gives 0.5.
    const float from = (a == 0 ? r.x : r.y) + handleLength * 0.5f;
    float v = (Along(local, a) - grabOffset_ - from) / travel;
    out = reversed() ? 1.0f - v : v;
    return true;
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) {
    // The handle follows the finger from the first pixel.
    if (CanDrag(e)) e.useDragThreshold = false;
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    if (!CanDrag(e)) return;
    dragging_ = true;
    grabOffset_ = 0;
    RectTransform* handle = handleRect.get();
    RectTransform* track = handle->parentRect();
    Vector2 local;
    // Uses the press position because the pointer may have moved since. A press outside the handle
    // leaves the offset at 0, which centres the handle on the pointer.
    if (track && handle->ContainsScreenPoint(e.pressPosition) &&
        track->ScreenPointToLocalPoint(e.pressPosition, local)) {
        Rect hr = handle->rect();
        Vector3 centre = track->InverseTransformPoint(handle->TransformPoint(Vector3(hr.center())));
        const int a = static_cast<int>(axis());
        grabOffset_ = Along(local, a) - Along(Vector2(centre), a);
    }
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (!dragging_ || !CanDrag(e)) return;
    float v;
    if (ValueAt(e.position, v)) SetValue(v);
}

void Scrollbar::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

} // namespace Engine
