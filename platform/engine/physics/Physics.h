#pragma once
// Ray queries against every live collider, flat ones included.
#include "engine/physics/Collider.h"

#include <limits>
#include <vector>

namespace Engine {

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest hit of a collider whose object's layer is in layerMask.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers);
    // Every hit, nearest first (equal distances keep the order the colliders were enabled in).
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers);
};

} // namespace Engine
