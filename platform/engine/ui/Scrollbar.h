#pragma once
// A scroll bar: a handle sliding inside its parent rect (the sliding area, usually a child of
// the bar). `size` is the handle's share of the track, `value` its position from the start of
// the direction (0..1). Dragging the handle moves it under the pointer; pressing the track and
// dragging centres the handle on the pointer. A ScrollRect keeps both in step with its content.
// The bar needs a graphic (the track) on it or below it to catch the pointer.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

class Scrollbar : public Component,
                  public IInitializePotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> handleRect; // anchored by the bar; its offsets are left as they are
    Direction direction = Direction::BottomToTop;
    int numberOfSteps = 0; // more than 1: the value snaps to that many evenly spaced steps
    bool interactable = true;
    Event<float> onValueChanged; // the new value, after a change from the pointer or SetValue

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float size() const { return size_; }
    void SetSize(float s);
    bool dragging() const { return dragging_; }

    RectTransform::Axis axis() const;
    bool reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }

    // Places the handle for the current value and size.
    void UpdateVisuals();

    void OnEnable() override { UpdateVisuals(); }
    void OnDisable() override { dragging_ = false; }
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    float Snapped(float v) const;
    bool CanDrag(const PointerEventData& e) const;
    // The value that puts the handle's grabbed point under `screenPoint`.
    bool ValueAt(Vector2 screenPoint, float& out) const;

    float value_ = 0;
    float size_ = 0.2f;
    float grabOffset_ = 0; // pointer minus handle centre along the axis, in track units
    bool dragging_ = false;
};

} // namespace Engine
