#pragma once
// A Transform with a rectangle laid out in its parent's rectangle: anchors (fractions of
// the parent's rect), a pivot (fraction of its own rect), an anchored position (the pivot
// relative to the anchor point) and a size delta (size beyond the anchors' span).
// The anchored values are the truth; the local position follows them and is re-derived
// when the parent's rect changes. Moving the Transform directly (local or world position,
// reparenting with worldPositionStays) updates the anchored position to match.
// Under a screen-space canvas, world units are screen pixels (origin bottom-left).
#include "engine/core/Transform.h"

#include <array>

namespace Engine {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector3 anchoredPosition3D() const;
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetAnchoredPosition3D(Vector3 v);
    void SetSizeDelta(Vector2 v);

    // The rectangle in this object's own space (the pivot is the origin).
    Rect rect() const;
    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // Makes the rect `size` long along `axis` without moving the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge, `inset` from it, `size` long.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;
    // Whether a screen point (a world point under a screen-space canvas) falls inside the
    // rect as drawn; false for a rect squashed to nothing.
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // The screen point in this rect's own space; false when the rect is edge-on.
    bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& local) const;

    // The parent's RectTransform, or null under a plain Transform or at the root.
    RectTransform* parentRect() const;

    // Re-derives the local position from the anchored values here and below (the canvas
    // calls it when the screen changes).
    void ApplyLayout();

    void OnTransformChanged() override;

private:
    Vector2 AnchorReference() const;
    void ApplyChildren();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100, 100};
    Vector2 lastLocal_{}; // the local position as last derived or seen
    const Transform* lastParent_ = nullptr;
    bool syncing_ = false;
};

} // namespace Engine
