#pragma once
// A template of a board object: a builder that returns a fresh, inactive hierarchy whose root
// carries a T. Copying the template runs the builder, then places and activates the copy.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace Belmaro {

// Where a template's copy is built: its root under `parent` (none: the active scene), named
// `name`. Built in place, a copy is never moved between parents once made.
struct BuildSpot {
    Engine::Transform* parent = nullptr;
    std::string_view name; // copied once, into the object
};

template <class T> struct BoardTemplate {
    std::string Name;
    // Makes a fresh, inactive copy at the spot.
    std::function<T*(BuildSpot)> Build;

    explicit operator bool() const { return static_cast<bool>(Build); }

    // A copy named `name` (the template's name when empty) under `parent`, unrotated, at
    // `position` (world space, or the parent's space when `local`); with the parent's local
    // scale when `parentScale`, else the scale it was built with.
    T* Instantiate(Engine::Transform* parent, Engine::Vector3 position, std::string_view name = {},
                   bool local = false, bool parentScale = true) const {
        if (!Build) return nullptr;
        T* made = Build({parent, name.empty() ? std::string_view(Name) : name});
        if (!made) return nullptr;
        Engine::Transform* t = made->transform();
        t->SetParent(parent, false); // nothing to do when the builder honoured the spot
        // Place, unrotate and scale in one change (a board places thousands of these).
        const Engine::Vector3 localPosition =
            local || !parent ? position : parent->InverseTransformPoint(position);
        const Engine::Vector3 scale = !parentScale ? t->localScale()
                                      : parent     ? parent->localScale()
                                                   : Engine::Vector3::one();
        static constexpr Engine::Quaternion unrotated = Engine::Quaternion::identity();
        t->SetLocalPose(localPosition, unrotated, scale);
        made->gameObject()->SetActive(true);
        return made;
    }
};

} // namespace Belmaro
