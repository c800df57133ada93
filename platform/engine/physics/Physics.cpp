/*
 * Asks the live colliders in the layer mask for their hits; Raycast keeps the nearest, RaycastAll
 * collects and sorts them.
 */
#include "engine/physics/Physics.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace Engine {

namespace {
bool InMask(const Collider* c, int layerMask) {
    int layer = c->gameObject()->layer;
    // Such a layer has no bit in the mask, and shifting by it would be undefined.
    if (layer < 0 || layer > 31) return false;
    return (static_cast<unsigned>(layerMask) >> layer) & 1u;
}
} // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    for (Collider* c : Collider::All()) {
        if (!InMask(c, layerMask)) continue;
        RaycastHit h;
        if (c->Raycast(ray, h, maxDistance)) hits.push_back(h);
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    bool found = false;
    for (Collider* c : Collider::All()) {
        if (!InMask(c, layerMask)) continue;
        RaycastHit h;
        // The strict comparison lets the collider enabled first win a tie, matching the stable
        // sort above. hit stays untouched when nothing is found.
        if (c->Raycast(ray, h, maxDistance) && (!found || h.distance < hit.distance)) {
            hit = h;
            found = true;
        }
    }
    return found;
}

} // namespace Engine
