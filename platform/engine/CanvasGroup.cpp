/*
 * Combines the canvas groups on an object and its ancestors into one effective alpha and two
 * yes/no flags. Alpha multiplies along the chain, while a flag is off as soon as one counted group
 * turns it off.
 */
#include "engine/CanvasGroup.h"

#include "engine/GameObject.h"

namespace Engine {

namespace {
// Walks the groups that count for `go`, nearest first; `fn` returns false to stop.
template <class Fn> void ForEachGroup(const GameObject* go, Fn fn) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!fn(*g)) return;
            // The walk ends after this object's other groups have had their turn, so two groups of
            // 0.5 here still give 0.25.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}
} // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
    float a = 1.0f;
    ForEachGroup(go, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject* go) {
    bool on = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { return on = g.interactable; });
    return on;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* go) {
    bool on = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { return on = g.blocksRaycasts; });
    return on;
}

} // namespace Engine
