#pragma once
// Fades and gates a whole UI subtree. Groups combine down the hierarchy (alpha multiplies,
// the flags must all be true) until a group that ignores its parents. Disabled groups and
// groups on inactive objects do not count.
#include "engine/core/Component.h"

namespace Engine {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined values for `go` from the groups on it and above it.
    static float EffectiveAlpha(const GameObject* go);
    static bool EffectiveInteractable(const GameObject* go);
    static bool EffectiveBlocksRaycasts(const GameObject* go);
};

} // namespace Engine
