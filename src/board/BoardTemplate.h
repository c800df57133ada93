#pragma once
// A template of a board object: a builder that returns a fresh, inactive hierarchy whose root
// carries a T. Copying the template runs the builder, then places and activates the copy.
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"

#include <functional>
#include <string>
#include <utility>

namespace Belmaro {

template <class T> struct BoardTemplate {
    std::string Name;
    std::function<T*()> Build;

    explicit operator bool() const { return static_cast<bool>(Build); }

    // A copy named `name` (the template's name when empty) under `parent`, unrotated, at
    // `position` (world space, or the parent's space when `local`); with the parent's local
    // scale when `parentScale`, else the scale it was built with.
    T* Instantiate(Engine::Transform* parent, Engine::Vector3 position, std::string name = {},
                   bool local = false, bool parentScale = true) const {
        if (!Build) return nullptr;
        T* made = Build();
        if (!made) return nullptr;
        Engine::Transform* t = made->transform();
        t->SetParent(parent, false);
        // Place, unrotate and scale in one change (a board places thousands of these).
        const Engine::Vector3 localPosition =
            local || !parent ? position : parent->InverseTransformPoint(position);
        const Engine::Vector3 scale =
            !parentScale ? t->localScale() : parent ? parent->localScale() : Engine::Vector3::one();
        static constexpr Engine::Quaternion unrotated = Engine::Quaternion::identity();
        t->SetLocalPose(localPosition, unrotated, scale);
        if (name.empty()) {
            made->gameObject()->SetName(Name);
        } else {
            made->gameObject()->SetName(std::move(name));
        }
        made->gameObject()->SetActive(true);
        return made;
    }
};

} // namespace Belmaro
