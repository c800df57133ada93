/*
 * Translates between the anchored description of a rect and the local position of its Transform,
 * in both directions. Setters change the anchored fields, derive the local position and, where the
 * rect may have changed, lay out the children; OnTransformChanged reads a direct move back into
 * anchoredPosition_. lastLocal_ and lastParent_ hold the position and parent already accounted
 * for, and syncing_ mutes the callback while this class moves the Transform itself. Sizes are not
 * stored: rect() works them out through the parents at each call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace Engine {

namespace {
bool SplitAnchors(Vector2 min, Vector2 max) {
    return min.x != max.x || min.y != max.y;
}

// Where a screen point lands on the rect as drawn, in fractions of its width and height.
// Works on the world corners, so any scale (even zero on one axis) or rotation is fine.
bool ScreenToRectFraction(const std::array<Vector3, 4>& c, Vector2 p, float& a, float& b) {
    // c[0] bottom-left, c[1] top-left, c[3] bottom-right.
    double ux = c[3].x - c[0].x, uy = c[3].y - c[0].y; // along the width
    double vx = c[1].x - c[0].x, vy = c[1].y - c[0].y; // along the height
    // The signed area spanned by the two edges. Near zero the rect is collapsed or edge-on and the
    // fractions below have no solution; a mirrored rect merely gives a negative area, which
    // divides out correctly.
    double det = ux * vy - uy * vx;
    if (std::fabs(det) < 1e-9) return false;
    double px = p.x - c[0].x, py = p.y - c[0].y;
    // Solves p = c[0] + a * width edge + b * height edge. For an upright 200x100 rect and a point
    // (50, 25) from its corner, det is 20000 and both fractions are 0.25.
    a = static_cast<float>((px * vy - py * vx) / det);
    b = static_cast<float>((ux * py - uy * px) / det);
    return true;
}
} // namespace

RectTransform* RectTransform::parentRect() const {
    return dynamic_cast<RectTransform*>(parent());
}

Vector3 RectTransform::anchoredPosition3D() const {
    return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z};
}

Rect RectTransform::rect() const {
    Vector2 parentSize{};
    if (RectTransform* p = parentRect()) {
        Rect pr = p->rect();
        parentSize = {pr.width, pr.height};
    } else if (gameObject()) {
        // The top of a UI tree: a canvas here sizes it to the screen.
        if (Canvas* c = gameObject()->GetComponent<Canvas>(); c && c->enabled()) c->EnsureLaidOut();
    }
    // The anchors' span of the parent plus sizeDelta_: anchors 0 to 1 in a parent 800 wide with a
    // delta of -20 give 780. With equal anchors, or no parent rect, the size is sizeDelta_ alone.
    Vector2 size = Vector2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    RectTransform* p = parentRect();
    if (!p) return {};
    Rect pr = p->rect();
    // Between split anchors the reference point sits at the pivot's fraction of the span; with
    // equal anchors it is the anchor itself.
    Vector2 a = anchorMin_ + Vector2::Scale(anchorMax_ - anchorMin_, pivot_);
    return {pr.x + pr.width * a.x, pr.y + pr.height * a.y};
}

void RectTransform::ApplyLayout() {
    lastParent_ = parent();
    Vector2 ref = AnchorReference();
    Vector3 lp = localPosition();
    Vector3 want{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, lp.z};
    // Recorded before the move, so that later callbacks compare against the derived position and
    // do not take it for an outside change.
    lastLocal_ = {want.x, want.y};
    if (want.x != lp.x || want.y != lp.y) {
        syncing_ = true;
        SetLocalPosition(want);
        syncing_ = false;
    }
    // Runs even when this rect did not move, because a new size or pivot shifts the children's
    // reference points.
    ApplyChildren();
}

void RectTransform::ApplyChildren() {
    for (Transform* c : children()) {
        auto* rc = dynamic_cast<RectTransform*>(c);
        if (!rc) continue;
        // A child's own rect only changes with ours when its anchors span part of ours; its
        // position always follows.
        if (SplitAnchors(rc->anchorMin_, rc->anchorMax_)) {
            rc->ApplyLayout();
        } else {
            // With equal anchors the child's own rect stays as it was, so moving the child is
            // enough and its descendants need no new layout.
            rc->lastParent_ = rc->parent();
            Vector2 ref = rc->AnchorReference();
            Vector3 lp = rc->localPosition();
            Vector3 want{ref.x + rc->anchoredPosition_.x, ref.y + rc->anchoredPosition_.y, lp.z};
            rc->lastLocal_ = {want.x, want.y};
            if (want.x != lp.x || want.y != lp.y) {
                rc->syncing_ = true;
                rc->SetLocalPosition(want);
                rc->syncing_ = false;
            }
        }
    }
}

void RectTransform::OnTransformChanged() {
    if (syncing_) return;
    Vector3 lp = localPosition();
    bool moved = lp.x != lastLocal_.x || lp.y != lastLocal_.y;
    if (parent() != lastParent_) {
        lastParent_ = parent();
        if (moved) {
            // Reparented keeping the world position: the anchored position follows.
            anchoredPosition_ = Vector2{lp.x, lp.y} - AnchorReference();
            lastLocal_ = {lp.x, lp.y};
            // Split anchors take their span from the new parent, so this rect may have a new size.
            ApplyChildren();
        } else {
            // Reparented keeping local values: the anchored layout applies in the new parent.
            ApplyLayout();
        }
        return;
    }
    // Under the same parent a move cannot change the size, so the children keep their layout. A
    // change of z, rotation or scale alone leaves the anchored position untouched.
    if (moved) {
        anchoredPosition_ = Vector2{lp.x, lp.y} - AnchorReference();
        lastLocal_ = {lp.x, lp.y};
    }
}

void RectTransform::SetAnchorMin(Vector2 v) {
    anchorMin_ = v;
    ApplyLayout();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    anchorMax_ = v;
    ApplyLayout();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    ApplyLayout();
}
void RectTransform::SetPivot(Vector2 v) {
    pivot_ = v;
    ApplyLayout();
}

// Moves only this rect. Children are placed relative to its pivot, so they follow without a new
// layout.
void RectTransform::SetAnchoredPosition(Vector2 v) {
    anchoredPosition_ = v;
    lastParent_ = parent();
    Vector2 ref = AnchorReference();
    Vector3 lp = localPosition();
    Vector3 want{ref.x + v.x, ref.y + v.y, lp.z};
    lastLocal_ = {want.x, want.y};
    if (want.x != lp.x || want.y != lp.y) {
        syncing_ = true;
        SetLocalPosition(want);
        syncing_ = false;
    }
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    SetAnchoredPosition({v.x, v.y});
    Vector3 lp = localPosition();
    // Depth is no part of the anchored layout, so it goes through the ordinary setter; x and y
    // still equal lastLocal_.
    if (lp.z != v.z) SetLocalPosition({lp.x, lp.y, v.z});
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    // The pivot's place does not depend on the size, so only the children have to be laid out.
    ApplyChildren();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Moves the lower-left corner and leaves the upper-right one fixed. With a centred pivot,
    // width 100 and d.x of 10, the width becomes 90 and the position gains 5, so the right edge
    // stays at 5 + 45 = 50.
    Vector2 d = v - offsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += Vector2::Scale(d, Vector2::one() - pivot_);
    ApplyLayout();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += Vector2::Scale(d, pivot_);
    ApplyLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 parentSize{};
    if (RectTransform* p = parentRect()) {
        Rect pr = p->rect();
        parentSize = {pr.width, pr.height};
    }
    // Inverts the size formula of rect(): a length of 300 with anchors 0 to 1 in a parent 800 wide
    // needs a delta of -500. The other axis keeps its value.
    Vector2 sd = sizeDelta_;
    if (axis == Axis::Horizontal)
        sd.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    else
        sd.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    bool far = edge == Edge::Top || edge == Edge::Right;
    float anchor = far ? 1.0f : 0.0f;
    auto pick = [vertical](Vector2& v) -> float& { return vertical ? v.y : v.x; };
    pick(anchorMin_) = anchor;
    pick(anchorMax_) = anchor;
    pick(sizeDelta_) = size;
    float pv = pick(pivot_);
    // Places the pivot so that the chosen edge lies `inset` inside the parent. From the right with
    // inset 10, size 100 and pivot 0.5 this is -60, so the rect spans -110 to -10 from that edge.
    pick(anchoredPosition_) = far ? -inset - size * (1.0f - pv) : inset + size * pv;
    ApplyLayout();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    const Matrix4x4& m = localToWorldMatrix();
    for (auto& v : c)
        v = m.MultiplyPoint3x4(v);
    return c;
}

bool RectTransform::ContainsScreenPoint(Vector2 p) const {
    float a, b;
    if (!ScreenToRectFraction(GetWorldCorners(), p, a, b)) return false;
    return a >= 0 && a <= 1 && b >= 0 && b <= 1;
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 p, Vector2& local) const {
    float a, b;
    if (!ScreenToRectFraction(GetWorldCorners(), p, a, b)) return false;
    Rect r = rect();
    // The fractions are not limited to 0..1, so a point outside the rect converts too; dragging
    // beyond the view relies on this.
    local = {r.x + a * r.width, r.y + b * r.height};
    return true;
}

} // namespace Engine
