/*
 * Answers a graphic's questions about its place in the hierarchy: its rect, nearest enabled
 * canvas, combined alpha and whether a point hits it. Results are looked up on each call instead
 * of stored, so reparenting needs no notification here.
 */
#include "engine/ui/UIGraphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

RectTransform* UIGraphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* UIGraphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) return c;
    return nullptr;
}

float UIGraphic::EffectiveAlpha() const {
    return color.a * CanvasGroup::EffectiveAlpha(gameObject());
}

bool UIGraphic::Raycast(Vector2 screenPoint) const {
    RectTransform* rt = rectTransform();
    if (!rt || !rt->ContainsScreenPoint(screenPoint)) return false;
    if (!CanvasGroup::EffectiveBlocksRaycasts(gameObject())) return false;
    // Starts at the graphic's own object and climbs to the root; one enabled filter that refuses
    // is enough to reject the hit.
    for (Transform* t = transform(); t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (auto* f = dynamic_cast<const ICanvasRaycastFilter*>(c.get()); f && c->enabled())
                if (!f->IsRaycastLocationValid(screenPoint)) return false;
    return true;
}

void UIGraphic::Draw(UIDrawContext&) {}

} // namespace Engine
