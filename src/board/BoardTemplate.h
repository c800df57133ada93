#pragma once
// A template of a board object: a builder that returns a fresh, inactive hierarchy whose root
// carries a T. Copying the template runs the builder, then places and activates the copy.
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"

#include <functional>
#include <string>

namespace Belmaro {

template <class T> struct BoardTemplate {
    std::string Name;
    std::function<T*()> Build;

    explicit operator bool() const { return static_cast<bool>(Build); }

    // A copy named `name` (the template's name when empty) under `parent`, unrotated, at
    // `position` (world space, or the parent's space when `local`); with the parent's local
    // scale when `parentScale`, else the scale it was built with.
    T* Instantiate(Engine::Transform* parent, Engine::Vector3 position, const std::string& name = {},
                   bool local = false, bool parentScale = true) const {
        if (!Build) return nullptr;
        T* made = Build();
        if (!made) return nullptr;
        Engine::Transform* t = made->transform();
        t->SetParent(parent, false);
        if (local || !parent) {
            t->SetLocalPosition(position);
        } else {
            t->SetPosition(position);
        }
        t->SetLocalRotation(Engine::Quaternion::identity());
        if (parentScale) t->SetLocalScale(parent ? parent->localScale() : Engine::Vector3::one());
        made->gameObject()->SetName(name.empty() ? Name : name);
        made->gameObject()->SetActive(true);
        return made;
    }
};

} // namespace Belmaro
