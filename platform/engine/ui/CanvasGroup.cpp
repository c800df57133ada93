/*
 * Works out the combined alpha and flags that canvas groups give an object, and lets animation
 * clips drive a group's alpha. The three queries share one upward walk, ForEachGroup, and
 * recompute on each call, so a changed group counts at the next query. A null object yields alpha
 * 1 and both flags true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"

namespace Engine {

namespace {
// Clips fade whole panels (the dialogs' transitions) through the group's alpha.
[[maybe_unused]] const bool g_alphaBinding = [] {
    AnimationBindings::Register(
        "CanvasGroup.alpha",
        [](GameObject* go, float v) {
            if (auto* g = go->GetComponent<CanvasGroup>()) g->alpha = v;
        },
        [](GameObject* go) {
            auto* g = go->GetComponent<CanvasGroup>();
            return g ? g->alpha : 1.0f;
        });
    return true;
}();

// Walks the groups that count for `go`, nearest first; `fn` returns false to stop.
template <class Fn> void ForEachGroup(const GameObject* go, Fn fn) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!fn(*g)) return;
            // Acted on only after the whole object is done, so other groups beside an ignoring one
            // still count.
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
    // The assigned value is also the return value, so the first false ends the walk and is the
    // answer.
    ForEachGroup(go, [&](const CanvasGroup& g) { return on = g.interactable; });
    return on;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject* go) {
    bool on = true;
    ForEachGroup(go, [&](const CanvasGroup& g) { return on = g.blocksRaycasts; });
    return on;
}

} // namespace Engine
