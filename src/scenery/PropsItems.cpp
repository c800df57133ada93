/*
 * Builds a group's prop and animator lists from the children of a transform, and orders the props
 * by depth so that a throw can run through them front to back.
 */
#include "scenery/PropsItems.h"

#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace Belmaro {

void PropsItems::SortByDistance() {
    std::stable_sort(props.begin(), props.end(), [](const auto& a, const auto& b) {
        // Missing props go last, where a throw skips them.
        if (!a || !b) return static_cast<bool>(a) && !b;
        return a->position().z < b->position().z;
    });
    isSorted = true;
}

void PropsItems::RefreshProps(const Engine::Transform* thisTransform) {
    // Both lists are emptied before the null check, so a null transform leaves the group empty and
    // refreshDate unchanged.
    props.clear();
    propsAnimators.clear();
    if (!thisTransform) return;
    for (Engine::Transform* child : thisTransform->children()) {
        const std::string& tag = child->gameObject()->tag();
        // Tested before "Static", so a child whose tag holds both words still adds its animator
        // but is not listed as a prop.
        if (tag.find("Animated") != std::string::npos)
            if (auto* animator = child->gameObject()->GetComponentInChildren<Engine::Animator>(true))
                propsAnimators.emplace_back(animator);
        if (tag.find("Static") != std::string::npos) continue;
        props.emplace_back(child);
    }
    refreshDate = Engine::DateTime::Now().ToString();
}

} // namespace Belmaro
