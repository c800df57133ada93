#pragma once
// The physical copy of a fighter's body that takes over when the fighter is beaten: it copies the
// outfit, the face and the pose of the animated body, becomes physical (except what is tagged
// "NoThrow") and is thrown by the force of the finishing blow.
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <vector>

namespace Belmaro {

class Character;
class CharacterCustomisation;
class PuppetMesh;

// The throw of the moment.
struct ForceItems {
    Engine::Ref<Engine::Rigidbody2D> BodyPart;
    Engine::Vector3 Force; // world axes
};

class Ragdoll : public Engine::Component {
public:
    enum class ForceVariation {
        Punch = 0,
        Kick = 1,
        SpinKick = 2,
        Punch2 = 3,
        Kick2 = 4,
        Kick3 = 5,
        Uppercut = 6,
        SuperKick = 7,
        Assasin1 = 8,
        Assasin2 = 9,
        Karate1 = 10,
        Karate2 = 11,
        Karate3 = 12,
        Assasin3 = 13
    };

    std::vector<Engine::Ref<Engine::Rigidbody2D>> CoreBody; // 0, 1 and 2 take the throw
    Engine::Ref<Belmaro::Character> Character;
    Engine::Ref<Belmaro::CharacterCustomisation> CharacterCustomisation;
    Engine::Ref<Engine::ParticleSystem> CoinDrop;
    Engine::Ref<PuppetMesh> handsMesh, headMesh, legsMesh, torsoMesh;
    Engine::Ref<Engine::GameObject> RagdollCharacter, VisualCharacter;
    std::vector<Engine::Ref<Engine::Transform>> CharacterBones, RagdollBones; // matching lists
    std::vector<Engine::Ref<Engine::GameObject>> FaceMeshes; // indexed like the fighter's faces
    Belmaro::ForceItems ForceItems;

    // Every collider below the ragdoll, inactive ones included.
    std::vector<Engine::Ref<Engine::Collider2D>> AllColliders;

    void Activate(int variation);
    Belmaro::ForceItems GetForceVariation(int variation);
    void CopyOutfit();
    void CopyFaces();
    // Every ragdoll bone takes the world place and turn of its animated bone, as seen in the
    // arena's plane (a bone seen mirrored mirrors the ragdoll's parts).
    void CopyPositions();

    bool Activated() const { return activated_; }
    bool Mirrored() const { return mirrored_; }

    void Awake() override;

private:
    void SetMirrored(bool mirrored);
    bool activated_ = false;
    bool mirrored_ = false;
};

} // namespace Belmaro
