#pragma once
// One group of a chunk's props that is thrown together, nearest first.
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"

#include <string>
#include <vector>

namespace Belmaro {

struct PropsItems {
    float jumpRange = 1.5f;      // jump height of a throw
    float rotationRange = 10.0f; // degrees
    std::vector<Engine::Ref<Engine::Transform>> props;
    std::vector<Engine::Ref<Engine::Animator>> propsAnimators; // get "Animate Prop" on each throw
    bool isSorted = false;
    std::string refreshDate; // when the lists were last rebuilt

    // Nearest to the camera (smallest world z) first.
    void SortByDistance();
    // Authoring aid: the props are the children of `thisTransform`; children tagged with "Static"
    // in their tag are left out, those tagged "Animated" add the animation controller below them.
    void RefreshProps(const Engine::Transform* thisTransform);
};

} // namespace Belmaro
