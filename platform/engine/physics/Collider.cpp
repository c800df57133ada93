/*
 * Keeps the list of live colliders: enabling appends and disabling removes, so it stays in
 * enabling order.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace Engine {

namespace {
// A local static is built on first use, so it is ready even for calls during static
// initialisation.
std::vector<Collider*>& Registry() {
    static std::vector<Collider*> colliders;
    return colliders;
}
} // namespace

Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}
GameObject* RaycastHit::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}

const std::vector<Collider*>& Collider::All() {
    return Registry();
}
void Collider::OnEnable() {
    Registry().push_back(this);
}
void Collider::OnDisable() {
    std::erase(Registry(), this);
}

} // namespace Engine
