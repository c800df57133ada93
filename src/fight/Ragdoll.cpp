/*
 * Swaps a beaten fighter's animated body for a physical one and throws it. Activate drives the
 * whole change: it copies outfit, face and pose, switches the two bodies' visibility, releases the
 * rigid bodies and applies one impulse looked up by GetForceVariation. It relies on the collider
 * list that Awake gathers; with that list empty, no body is released. The pose copy flattens each
 * bone into the arena's plane and remembers in mirrored_ which way the parts currently face.
 */
#include "fight/Ragdoll.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "fight/Character.h"
#include "fight/CharacterCustomisation.h"
#include "fight/PuppetMesh.h"

#include <cmath>

namespace Belmaro {

void Ragdoll::Awake() {
    AllColliders.clear();
    for (Engine::Collider2D* c : GetComponentsInChildren<Engine::Collider2D>(true))
        AllColliders.emplace_back(c);
}

void Ragdoll::Activate(int variation) {
    // The pose is copied before the bodies stop being kinematic, so the simulation starts from the
    // fighter's last animated stance.
    CopyOutfit();
    CopyFaces();
    CopyPositions();
    if (RagdollCharacter) RagdollCharacter->SetActive(true);
    if (VisualCharacter) VisualCharacter->SetActive(false);
    for (auto& collider : AllColliders) {
        if (!collider || collider->CompareTag("NoThrow")) continue;
        // A body with several colliders comes up once for each, which does no harm because both
        // calls can be repeated. The impulse has to wait until this loop is over, or the zeroing
        // could wipe it out.
        if (auto* body = collider->GetComponent<Engine::Rigidbody2D>()) {
            body->SetKinematic(false);
            body->ZeroVelocities();
        }
    }
    const bool player = Character && Character->IsPlayerCharacter;
    if (!player && CoinDrop) CoinDrop->Play();
    Belmaro::ForceItems throwOf = GetForceVariation(variation);
    // The body part is empty when CoreBody has no entry for the throw; the ragdoll then gets no
    // impulse and just falls from its pose.
    if (Engine::Rigidbody2D* part = throwOf.BodyPart.get()) {
        const Engine::Vector3 f = player ? -throwOf.Force : throwOf.Force;
        part->AddForce({f.x, f.y}, Engine::ForceMode2D::Impulse);
    }
    activated_ = true;
}

// Writes the chosen throw into the ForceItems member and returns a copy. Variation 5, for example,
// selects CoreBody[2] with force (80, -50, 0). The table is indexed by the ForceVariation values,
// so its rows must stay in the order of that enum.
Belmaro::ForceItems Ragdoll::GetForceVariation(int variation) {
    struct Throw {
        int body;
        Engine::Vector3 force;
    };
    static constexpr Throw table[] = {
        {1, {80, 0, 0}},     // Punch
        {1, {80, 80, 0}},    // Kick
        {1, {200, 0, 0}},    // SpinKick
        {0, {80, 0, 0}},     // Punch2
        {0, {80, 0, 0}},     // Kick2
        {2, {80, -50, 0}},   // Kick3
        {1, {100, 250, 0}},  // Uppercut
        {1, {150, 30, 0}},   // SuperKick
        {1, {100, 250, 0}},  // Assasin1
        {1, {150, 30, 0}},   // Assasin2
        {1, {150, 30, 0}},   // Karate1
        {1, {200, 0, 0}},    // Karate2
        {2, {180, -150, 0}}, // Karate3
        {1, {200, 0, 0}},    // Assasin3
    };
    // An index outside 0 to 13 leaves the member untouched, so the throw set on the component, or
    // the last one looked up, is returned.
    if (variation < 0 || variation >= static_cast<int>(std::size(table))) return ForceItems;
    const Throw& t = table[variation];
    ForceItems.BodyPart = t.body < static_cast<int>(CoreBody.size()) ? CoreBody[static_cast<size_t>(t.body)]
                                                                     : Engine::Ref<Engine::Rigidbody2D>();
    ForceItems.Force = t.force;
    return ForceItems;
}

void Ragdoll::CopyOutfit() {
    if (!CharacterCustomisation) return;
    const SkinThemes* skin = CharacterCustomisation->SkinThemes();
    if (!skin) return;
    CharacterCustomisation->SetSkinMesh(handsMesh.get(), skin->hands, 0, 0, true);
    CharacterCustomisation->SetSkinMesh(headMesh.get(), skin->head, 0, 0, true);
    CharacterCustomisation->SetSkinMesh(legsMesh.get(), skin->legs, 0, 0, true);
    CharacterCustomisation->SetSkinMesh(torsoMesh.get(), skin->torso, 0, 0, true);
}

void Ragdoll::CopyFaces() {
    if (!CharacterCustomisation) return;
    const int eyes = CharacterCustomisation->eyeMeshID, face = CharacterCustomisation->faceMeshID;
    for (size_t i = 0; i < FaceMeshes.size(); ++i)
        if (Engine::GameObject* f = FaceMeshes[i].get()) {
            const int index = static_cast<int>(i);
            // Eyes and face are both indices into this one list, so up to two entries stay on and
            // the others are hidden.
            f->SetActive(index == eyes || index == face);
        }
}

void Ragdoll::CopyPositions() {
    // The physical body moves in the arena's plane, so its root lies flat in it whatever way the
    // fighter was turned.
    if (RagdollCharacter) RagdollCharacter->transform()->SetRotation(Engine::Quaternion::identity());
    // Starts from the present state, so a missing first bone pair leaves the facing unchanged.
    bool mirrored = mirrored_;
    const size_t n = std::min(CharacterBones.size(), RagdollBones.size());
    for (size_t i = 0; i < n; ++i) {
        Engine::Transform* from = CharacterBones[i].get();
        Engine::Transform* to = RagdollBones[i].get();
        if (!from || !to) continue;
        const Engine::Matrix4x4& m = from->localToWorldMatrix();
        // The bone's right and up axes in world space; the sign of their 2D cross product tells
        // the facing. A bone turned half round about the vertical has right (-1, 0) and up (0, 1),
        // giving -1, so it counts as mirrored. The first pair decides for the whole body.
        const Engine::Vector3 ax = m.MultiplyVector(Engine::Vector3::right());
        const Engine::Vector3 ay = m.MultiplyVector(Engine::Vector3::up());
        // A bone seen from behind (turned half round, or scaled negatively) looks mirrored.
        if (i == 0) mirrored = ax.x * ay.y - ax.y * ay.x < 0;
        // The angle comes from the up axis because a half turn about the vertical flips the right
        // axis but not this one. Up (0, 1) gives 90 - 90 = 0 degrees, up (-1, 0) gives 180 - 90 =
        // 90.
        const float angle = std::atan2(ay.y, ay.x) * Engine::Mathf::Rad2Deg - 90.0f;
        to->SetPosition(from->position());
        to->SetRotation(Engine::Quaternion::Euler(0, 0, angle));
    }
    SetMirrored(mirrored);
}

void Ragdoll::SetMirrored(bool mirrored) {
    // The changes below negate values in place, so they may run only when the facing really
    // changes; a second run would undo the first.
    if (mirrored == mirrored_) return;
    mirrored_ = mirrored;
    for (auto& bone : RagdollBones) {
        Engine::Transform* b = bone.get();
        if (!b) continue;
        for (auto* box : b->gameObject()->GetComponents<Engine::BoxCollider2D>())
            box->offset.x = -box->offset.x;
        for (auto* circle : b->gameObject()->GetComponents<Engine::CircleCollider2D>())
            circle->offset.x = -circle->offset.x;
        for (auto* hinge : b->gameObject()->GetComponents<Engine::HingeJoint2D>()) {
            hinge->anchor.x = -hinge->anchor.x;
            // Mirroring swaps the limits as well as negating them, so lower stays below upper: -10
            // to 40 becomes -40 to 10. The old lower limit is saved because the next line
            // overwrites it.
            const float lower = hinge->lowerAngle;
            hinge->lowerAngle = -hinge->upperAngle;
            hinge->upperAngle = -lower;
        }
        // The pictures on the bone: every level below it mirrors about the bone's vertical axis.
        std::vector<Engine::Transform*> stack(b->children().begin(), b->children().end());
        // Visits all descendants with an explicit stack. Negating each one's local x and z turn,
        // and flipping its sprites, reflects the whole subtree while the bone keeps its own pose.
        while (!stack.empty()) {
            Engine::Transform* t = stack.back();
            stack.pop_back();
            Engine::Vector3 p = t->localPosition();
            p.x = -p.x;
            t->SetLocalPosition(p);
            Engine::Vector3 e = t->localEulerAngles();
            t->SetLocalEulerAngles({e.x, e.y, -e.z});
            for (auto* r : t->gameObject()->GetComponents<Engine::SpriteRenderer>())
                r->flipX = !r->flipX;
            stack.insert(stack.end(), t->children().begin(), t->children().end());
        }
    }
}

} // namespace Belmaro
