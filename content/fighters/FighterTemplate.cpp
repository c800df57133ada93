/*
 * Builds a whole fighter in code and hands back its root object. BuildFighter walks the rig's bone
 * table twice: first for the animated body, whose bones are nested, then for the physics twin,
 * whose parts lie side by side and are held by hinges. Both passes hang pictures on the bones
 * through PartPictures and collect them in meshes, so one table keeps the two bodies alike. Local
 * arrays indexed by bone carry the results from pass to pass, and the last part of the build wires
 * them into the components. The materials and the vault key's clip are made once and shared by all
 * fighters.
 */
#include "fighters/FighterTemplate.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "fight/AnimationResetHook.h"
#include "fight/AnimatorEvents.h"
#include "fight/Character.h"
#include "fight/CharacterAnimations.h"
#include "fight/CharacterCustomisation.h"
#include "fight/PuppetMesh.h"
#include "fight/Ragdoll.h"
#include "fighters/FighterClips.h"
#include "fighters/FighterDepth.h"
#include "fighters/FighterRig.h"

#include <array>
#include <string>

namespace Belmaro::FighterContent {

using Engine::Color;
using Engine::GameObject;
using Engine::ParticleSystem;
using Engine::Ref;
using Engine::Transform;
using Engine::Vector2;
using Engine::Vector3;

// The set is built on the first call and lives until the program ends. Fighters share these
// material objects, so changing a property on one of them changes each fighter that wears it.
const FighterMaterials& Materials() {
    static const FighterMaterials m = [] {
        FighterMaterials f;
        // The two sides differ in nothing but their name and silhouette colour.
        auto side = [](const char* name, const char* color) {
            auto mat = Engine::Material::Create("Game/Locked");
            mat->name = name;
            mat->SetColor("_SilhouetteColor", Color::Hex(color));
            return mat;
        };
        f.Player = side("FighterPlayer", Character::PlayerSideColor);
        f.Enemy = side("FighterEnemy", Character::EnemySideColor);
        f.Finish = Engine::Material::Create("Sprites/Default");
        f.Finish->name = "FighterFinish";
        f.Sparkle = Engine::Material::Create("Game/Shine");
        f.Sparkle->name = "FighterSparkle";
        // Uses the same shader as the two side materials but sets no silhouette colour, so it
        // keeps the value the shader starts with.
        f.Locked = Engine::Material::Create("Game/Locked");
        f.Locked->name = "FighterLocked";
        return f;
    }();
    return m;
}

namespace {

constexpr const char* FxArt = "fighters/fx/";
constexpr int FxOrder = 80;
// A slightly bluish grey, given to parts flagged as back; the others get plain white.
const Color BackTint{0.74f, 0.74f, 0.80f, 1.0f};

// The position is in the parent's space, so a bone's child moves and turns with the bone.
GameObject* Child(Transform* parent, const std::string& name, Vector3 at = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    return go;
}

// The picture gets an object of its own, so its offset and drawing order can change without moving
// the joint it hangs on. No sprite is set here: the caller either registers the renderer with a
// mesh or loads the sprite itself, as the shadow does.
Engine::SpriteRenderer* Picture(Transform* bone, const std::string& name, Vector2 at, int order, Color tint) {
    GameObject* go = Child(bone, name, {at.x, at.y, 0});
    auto* r = go->AddComponent<Engine::SpriteRenderer>();
    r->sortingOrder = order;
    r->color = tint;
    return r;
}

// The two layers of a part (its rim in slot 0 under its art in slot 1), registered with its mesh.
std::pair<Engine::SpriteRenderer*, Engine::SpriteRenderer*> PartPictures(Transform* bone, const RigBone& b,
                                                                         PuppetMesh* mesh) {
    const Color tint = b.back ? BackTint : Color::white();
    // Doubling the order leaves room for two layers per part: a bone of order 5 draws its rim at
    // 10 and its art at 11, and a bone of order 6 starts at 12, so a neighbour cannot slip between
    // rim and art.
    Engine::SpriteRenderer* side =
        Picture(bone, std::string(b.picture) + "_side", b.boxCenter, 2 * b.order, tint);
    Engine::SpriteRenderer* art = Picture(bone, std::string(b.picture), b.boxCenter, 2 * b.order + 1, tint);
    mesh->Pictures.push_back({std::string(b.picture), Ref<Engine::SpriteRenderer>(side), 0});
    mesh->Pictures.push_back({std::string(b.picture), Ref<Engine::SpriteRenderer>(art), 1});
    return {side, art};
}

// The limb drawn opposite each limb (left for right and right for left), or -1.
int Opposite(int bone) {
    // Works purely on the name: one ending in "_l" is looked up again with "_r", and the reverse.
    // "torso" has no underscore before its last letter and gives -1. The length test comes first
    // because the index of the second last letter would wrap round on a shorter name.
    const std::string_view n = Bones[static_cast<size_t>(bone)].name;
    if (n.size() < 2 || n[n.size() - 2] != '_') return -1;
    std::string other(n);
    other.back() = n.back() == 'l' ? 'r' : 'l';
    return FindBone(other);
}

// Faces 0 to 3 (ink only, left out of the side colour) and eyes 4 to 7 (their irises take it).
std::vector<Ref<GameObject>> FaceObjects(Transform* head) {
    // Runs once for the animated head and once for the ragdoll's, giving each its own eight
    // objects in the same order, so an index means the same face in both lists.
    std::vector<Ref<GameObject>> faces;
    for (int i = 0; i < FaceCount; ++i) {
        const bool eyes = i >= 4;
        // The number runs on through both kinds: index 2 is "face_2" and index 5 is "eyes_5", not
        // "eyes_1".
        const std::string picture = (eyes ? "eyes_" : "face_") + std::to_string(i);
        GameObject* go = Child(head, picture);
        auto* mesh = go->AddComponent<PuppetMesh>();
        const Vector2 at = eyes ? EyesPosition : FacePosition;
        go->transform()->SetLocalPosition({at.x, at.y, 0});
        // With FaceOrder at 13 a face's art lands on 27 and the eyes on 28 and 29, so eyes are
        // drawn over faces.
        const int order = 2 * (FaceOrder + (eyes ? 1 : 0));
        if (eyes) {
            Engine::SpriteRenderer* white = Picture(go->transform(), picture, {}, order, Color::white());
            // Here the side layer lies on top, the reverse of the body parts: the iris must cover
            // the white. The slots stay as elsewhere, 0 for the side colour and 1 for the art.
            Engine::SpriteRenderer* iris =
                Picture(go->transform(), picture + "_side", {}, order + 1, Color::white());
            mesh->Pictures.push_back({picture, Ref<Engine::SpriteRenderer>(iris), 0});
            mesh->Pictures.push_back({picture, Ref<Engine::SpriteRenderer>(white), 1});
        } else {
            // BuildFighter looks for this tag when it gathers CharacterMeshes and leaves tagged
            // faces out.
            go->SetTag("IgnoreCustomisation");
            Engine::SpriteRenderer* art = Picture(go->transform(), picture, {}, order + 1, Color::white());
            mesh->Pictures.push_back({picture, Ref<Engine::SpriteRenderer>(art), 1});
        }
        mesh->SetMesh("fighters/face");
        // Faces start in the player's side material whichever side the fighter will be on, so an
        // enemy needs it replaced later.
        mesh->SetSharedMaterials(Materials().Player, Materials().Finish);
        // All eight start hidden; a face appears once something activates its object.
        go->SetActive(false);
        faces.emplace_back(go);
    }
    return faces;
}

// The four body meshes of one body, on holder objects named as the outfits' art expects.
struct Meshes {
    // The order of this array is a contract: MakeMeshes fills it, For reads it, and BuildFighter
    // picks torso, head, legs and hands from it by number. Change it in all of these together.
    std::array<PuppetMesh*, 4> byName{}; // torso, head, legs, hands
    PuppetMesh* For(std::string_view mesh) const {
        if (mesh == "torso") return byName[0];
        if (mesh == "head") return byName[1];
        if (mesh == "legs") return byName[2];
        // Any name other than the first three ends up with the hands.
        return byName[3];
    }
};
// The holders carry no pictures. The renderers sit on the bones and the mesh keeps references to
// them, which lets one mesh span several bones.
Meshes MakeMeshes(Transform* holder) {
    Meshes m;
    const char* names[] = {"torso_default", "head_default", "legs_default", "gloves_default"};
    for (int i = 0; i < 4; ++i)
        m.byName[static_cast<size_t>(i)] = Child(holder, names[i])->AddComponent<PuppetMesh>();
    return m;
}

// The common base of the effects. As it leaves here it emits nothing, having no rate and no
// bursts, and it does not start by itself; callers add the emission and override what differs.
ParticleSystem* Effect(Transform* parent, const std::string& name, const std::string& sprite,
                       Vector3 at = {}) {
    GameObject* go = Child(parent, name, at);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 0.5f;
    ps->rateOverTime = 0;
    ps->shape = Engine::ParticleShape::Circle;
    ps->shapeRadius = 0.05f;
    // An empty name stays empty instead of turning into the bare folder path.
    ps->sprite = sprite.empty() ? std::string() : FxArt + sprite;
    ps->sortingOrder = FxOrder;
    // Particles stay where they were emitted when the fighter moves on.
    ps->simulationSpace = Engine::SimulationSpace::World;
    return ps;
}

// Throws all its particles at time 0, each at a random angle, and lets strong drag brake them. The
// pairs are lowest and highest values. Callers that want another look must set it after this call,
// since these assignments would overwrite it.
ParticleSystem* Burst(Transform* parent, const std::string& name, const std::string& sprite, int count,
                      Engine::MinMax speed, Engine::MinMax life, Engine::MinMax size) {
    ParticleSystem* ps = Effect(parent, name, sprite);
    ps->bursts = {{0.0f, count}};
    ps->startSpeed = speed;
    ps->startLifetime = life;
    ps->startSize = size;
    ps->startRotation = {0, 360};
    ps->drag = 3.0f;
    ps->additive = true;
    return ps;
}

// A ring that opens out of the impact.
void Ring(ParticleSystem* under, float size) {
    // One motionless particle makes the ring, and the growth comes from the size curve alone: a
    // size of 1.4 opens from 0.42 to 1.82 within 0.16 seconds. It is sorted one step above the
    // sparks.
    ParticleSystem* ring = Burst(under->transform(), "Ring", "ring.svg", 1, 0.0f, 0.16f, size);
    ring->sizeOverLifetime = Engine::AnimationCurve::Linear({{0, 0.3f}, {1, 1.3f}});
    ring->sortingOrder = FxOrder + 1;
}

// Hit effects by DamageEffectEnum - 1: three punches and three kicks of rising weight.
std::vector<Ref<ParticleSystem>> HitEffects(Transform* effects) {
    // Speed and size are the upper ends of their ranges. Punch_00 therefore throws sparks at 1.75
    // to 3.5 with sizes from 0.084 to 0.14.
    struct HitLook {
        const char* name;
        int sparks;
        float speed, size, ring;
        bool stars;
    };
    // A row's position is the index by which its effect is found, so new rows belong at the end
    // and the existing ones must keep their places.
    const HitLook looks[] = {
        {"Punch_00", 10, 3.5f, 0.14f, 0.5f, false}, {"Punch_01", 14, 4.5f, 0.17f, 0.65f, false},
        {"Punch_02", 22, 6.0f, 0.2f, 0.9f, true},   {"Kick_00", 10, 3.0f, 0.16f, 0.55f, false},
        {"Kick_01", 16, 4.5f, 0.19f, 0.7f, false},  {"Kick_02", 26, 6.5f, 0.22f, 1.0f, true}};
    std::vector<Ref<ParticleSystem>> out;
    for (const HitLook& s : looks) {
        GameObject* holder = Child(effects, std::string("HitFx_") + s.name);
        ParticleSystem* sparks = Burst(holder->transform(), s.name, "spark.svg", s.sparks,
                                       {s.speed * 0.5f, s.speed}, {0.14f, 0.3f}, {s.size * 0.6f, s.size});
        Ring(sparks, s.ring);
        if (s.stars) {
            ParticleSystem* stars = Burst(sparks->transform(), "Stars", "star.svg", 6, {1.5f, 3.0f},
                                          {0.3f, 0.45f}, {0.12f, 0.2f});
            stars->gravityModifier = 0.3f;
        }
        // The list holds just the spark systems; ring and stars hang below them in the hierarchy.
        out.emplace_back(sparks);
    }
    return out;
}

// Starts from Burst and then undoes the parts that suit sparks: coins are drawn solid, keep their
// speed longer, fall under gravity and do not fade. They leave in an upward cone at 60 to 100
// percent of the given speed, so 4.5 means 2.7 to 4.5.
ParticleSystem* Coins(Transform* parent, const std::string& name, int count, float speed) {
    ParticleSystem* ps =
        Burst(parent, name, "coin.svg", count, {speed * 0.6f, speed}, {0.8f, 1.1f}, {0.14f, 0.2f});
    ps->additive = false;
    ps->drag = 0.5f;
    ps->gravityModifier = 1.2f;
    ps->shape = Engine::ParticleShape::Cone;
    ps->shapeAngle = 35;
    ps->shapeDirection = {0, 1, 0};
    ps->fadeOut = false;
    ps->gameObject()->SetTag("NoVFXColor");
    return ps;
}

// The ragdoll's joint limits, either way from the pose it starts in.
float JointLimit(int bone) {
    // Used with both signs, so a thigh may turn from -100 to 100. The default is left for the
    // hips, which as the root bone get no hinge and never use it.
    switch (bone) {
    case Torso:
        return 35;
    case Head:
        return 30;
    case UpperArmL:
    case UpperArmR:
        return 150;
    case ForearmL:
    case ForearmR:
        return 80;
    case FistL:
    case FistR:
        return 30;
    case ThighL:
    case ThighR:
        return 100;
    case ShinL:
    case ShinR:
        return 80;
    case FootL:
    case FootR:
        return 25;
    default:
        return 45;
    }
}

// The weight sits in the trunk: hips, torso and head make 24.7 of a total of 49.9, with the feet
// taking the default of 1. Shifting one value changes how the limbs drag the body along.
float PartMass(int bone) {
    switch (bone) {
    case Hips:
        return 8.5f;
    case Torso:
        return 12.0f;
    case Head:
        return 4.2f;
    case UpperArmL:
    case UpperArmR:
        return 2.0f;
    case ForearmL:
    case ForearmR:
        return 1.5f;
    case FistL:
    case FistR:
        return 0.7f;
    case ThighL:
    case ThighR:
        return 4.4f;
    case ShinL:
    case ShinR:
        return 3.0f;
    default:
        return 1.0f;
    }
}

// The clip that pops the vault key in when it is shown.
Engine::ClipPtr KeyShowClip() {
    static const Engine::ClipPtr clip = [] {
        auto c = std::make_shared<Engine::AnimationClip>();
        c->name = "Show";
        c->wrapMode = Engine::WrapMode::Once;
        // The key grows from nothing to a quarter over its size at 0.18 seconds, then settles. The
        // last value must stay 1, as the clip plays once and leaves the key at that scale. One
        // curve drives both axes, which keeps the proportions.
        auto pop = Engine::AnimationCurve::Smooth({{0, 0}, {0.18f, 1.25f}, {0.3f, 1.0f}});
        c->Curve("", Engine::AnimProperty::ScaleX, pop);
        c->Curve("", Engine::AnimProperty::ScaleY, pop);
        // Matches the curve's last key; a shorter length would cut the settling off.
        c->length = 0.3f;
        return c;
    }();
    return clip;
}

} // namespace

// The order matters: bones before faces and anchors, the animated body before the ragdoll that
// refers to its bones, and both before the limbs are paired. The four body meshes get neither a
// mesh name nor materials here, so dressing the fighter is left to the caller or the components.
GameObject* BuildFighter(Transform* parent, const std::string& name) {
    const FighterMaterials& mats = Materials();
    GameObject* root = GameObject::Create(name, parent);
    // Switched off before the first component is added and still off on return, so the fighter is
    // not active while its references are half filled. Activating it is up to the caller.
    root->SetActive(false);
    Transform* rt = root->transform();
    auto* character = root->AddComponent<Character>();
    auto* looks = root->AddComponent<CharacterCustomisation>();

    // The animated body. Its container turns the model (which faces +X) into the arena's plane
    // whichever way the fighter was turned to face its opponent.
    GameObject* visual = Child(rt, "Visual");
    visual->transform()->SetLocalEulerAngles({0, -90, 0});
    Transform* vt = visual->transform();
    auto* animator = visual->AddComponent<Engine::Animator>();
    animator->SetController(FighterController());
    auto* anims = visual->AddComponent<CharacterAnimations>();
    auto* events = visual->AddComponent<AnimatorEvents>();

    // Order -2 lies beneath any part, since a part of order 0 starts at 0.
    Engine::SpriteRenderer* shadow = Picture(vt, "Shadow", {0.0f, 0.02f}, -2, Color::white());
    shadow->sprite = Engine::Sprite::Load(std::string(FxArt) + "shadow.svg");

    Meshes meshes = MakeMeshes(vt);
    auto* depth = root->AddComponent<FighterDepth>();
    depth->Owner = Ref<Character>(character);
    using Pictures = std::pair<Engine::SpriteRenderer*, Engine::SpriteRenderer*>;
    // Kept by bone for both bodies, because front and back limbs can be paired only after both
    // have been built.
    std::array<Pictures, BoneCount> visualPictures{}, ragdollPictures{};
    std::array<Transform*, BoneCount> bones{};
    for (int i = 0; i < BoneCount; ++i) {
        const RigBone& b = Bones[static_cast<size_t>(i)];
        // Bones must list a parent before its children; otherwise this would read an entry that is
        // still null.
        Transform* parentBone = b.parent < 0 ? vt : bones[static_cast<size_t>(b.parent)];
        GameObject* bone = Child(parentBone, std::string(b.name), {b.joint.x, b.joint.y, 0});
        bones[static_cast<size_t>(i)] = bone->transform();
        visualPictures[static_cast<size_t>(i)] = PartPictures(bone->transform(), b, meshes.For(b.mesh));
    }
    // The Bone names serve as indexes into the table, so the enum and Bones must keep the same
    // order.
    std::vector<Ref<GameObject>> faces = FaceObjects(bones[Head]);

    // Limb anchors: where hit effects and coins appear.
    auto anchor = [&](int bone, const char* n, Vector2 at) {
        return Ref<Transform>(Child(bones[static_cast<size_t>(bone)], n, {at.x, at.y, 0})->transform());
    };
    character->LeftFist = anchor(FistL, "LeftFist", {0.02f, -0.07f});
    character->RightFist = anchor(FistR, "RightFist", {0.02f, -0.07f});
    character->LeftFoot = anchor(FootL, "LeftFoot", {0.14f, -0.04f});
    character->RightFoot = anchor(FootR, "RightFoot", {0.14f, -0.04f});
    // The animations share the character's anchors, so moving one moves it for both.
    anims->LeftHand = character->LeftFist;
    anims->RightHand = character->RightFist;
    anims->LeftFoot = character->LeftFoot;
    anims->RightFoot = character->RightFoot;

    // Effects.
    Transform* fx = Child(vt, "Effects")->transform();
    character->DamageEffects = HitEffects(fx);
    character->OverKillCoinBurst =
        Ref<ParticleSystem>(Coins(Child(fx, "CoinBurstHolder")->transform(), "CoinBurst", 10, 4.5f));
    {
        ParticleSystem* burst =
            Burst(fx, "FinisherBurst", "star.svg", 28, {2.5f, 6.0f}, {0.45f, 0.7f}, {0.12f, 0.26f});
        burst->transform()->SetLocalPosition({0, ChestHeight, -0.2f});
        burst->startColor = Color::Hex("#FFD24A");
        Ring(burst, 1.4f);
        character->FinisherBurst = Ref<ParticleSystem>(burst);
    }
    {
        GameObject* trailHolder = Child(fx, "TrailHolder");
        ParticleSystem* trail = Effect(trailHolder->transform(), "Trail", "");
        // Trail particles have no speed and stay in the world, so a moving holder draws a line of
        // them. At 90 a second and 0.22 seconds of life about 20 exist at once, shrinking to
        // nothing.
        trail->loop = true;
        trail->duration = 1.0f;
        trail->rateOverTime = 90;
        trail->startSpeed = 0.0f;
        trail->startLifetime = 0.22f;
        trail->startSize = {0.14f, 0.2f};
        trail->sizeOverLifetime = Engine::AnimationCurve::Linear({{0, 1}, {1, 0}});
        trail->startColor = Color::Hex("#FFC24A");
        trail->additive = true;
        anims->VFXSystems.emplace_back(trail);
    }
    {
        Transform* up = Child(fx, "UpgradeFx", {0, ChestHeight, -0.2f})->transform();
        ParticleSystem* coin = Coins(up, "CoinUpgradeVFX", 14, 4.0f);
        ParticleSystem* damage =
            Burst(up, "DamageUpgradeVFX", "spark.svg", 20, {2.0f, 4.0f}, {0.3f, 0.5f}, {0.12f, 0.2f});
        damage->startColor = Color::Hex("#FF4A3A");
        ParticleSystem* health =
            Burst(up, "HealthUpgradeVFX", "", 24, {0.8f, 1.6f}, {0.6f, 0.9f}, {0.1f, 0.18f});
        health->shape = Engine::ParticleShape::Cone;
        health->shapeAngle = 25;
        health->shapeRadius = 0.3f;
        // These particles are slow, and the usual drag of 3 would stop them close to where they
        // start.
        health->drag = 0.5f;
        health->startColor = Color::Hex("#5CFF7A");
        // Hangs on the effects' origin, unlike the other three upgrade effects, which sit at chest
        // height.
        ParticleSystem* punch =
            Burst(fx, "PunchUpgradeVFX", "spark.svg", 10, {2.0f, 3.5f}, {0.15f, 0.3f}, {0.12f, 0.18f});
        punch->startColor = Color::Hex("#FF4A3A");
        anims->CoinUpgradeVFX = Ref<ParticleSystem>(coin);
        anims->DamageUpgradeVFX = Ref<ParticleSystem>(damage);
        anims->HealthUpgradeVFX = Ref<ParticleSystem>(health);
        anims->PunchUpgradeVFX = Ref<ParticleSystem>(punch);
    }
    {
        ParticleSystem* dust = Burst(vt, "Dust", "puff.svg", 7, {0.4f, 1.1f}, {0.35f, 0.5f}, {0.18f, 0.32f});
        dust->transform()->SetLocalPosition({0, 0.05f, -0.1f});
        dust->additive = false;
        dust->startColor = Color(0.86f, 0.8f, 0.7f, 0.75f);
        dust->shapeRadius = 0.25f;
        dust->gameObject()->SetTag("NoVFXColor");
        events->AnimatedEvents.push_back(
            {"Dust", Ref<GameObject>(dust->gameObject()), AnimatedEvent::EventType::ParticleEffect, {}});
    }

    // The shield that catches the pointer over the fighter.
    GameObject* shield = Child(vt, "ProtectiveColliderShield", {0, 1.05f, 0});
    // Centred at 1.05 and 2.1 high, the box reaches from the ground to HeadTop.
    shield->AddComponent<Engine::BoxCollider2D>()->size = {0.7f, 2.1f};

    // The vault key, shown when the fighter carries one.
    {
        GameObject* key = Child(vt, "VaultKey", {0, HeadTop + 0.35f, -0.1f});
        auto* r = key->AddComponent<Engine::SpriteRenderer>();
        r->sprite = Engine::Sprite::Load(std::string(FxArt) + "key.svg");
        // One step below the effects, so bursts are drawn over the key, yet far above the body and
        // face.
        r->sortingOrder = FxOrder - 1;
        auto* clipPlayer = key->AddComponent<Engine::Animation>();
        clipPlayer->AddClip(KeyShowClip());
        clipPlayer->clip = KeyShowClip();
        key->AddComponent<AnimationResetHook>();
        key->SetActive(false);
        character->CharacterVaultKey = Ref<GameObject>(key);
    }

    // The ragdoll twin: flat bodies in the arena's plane, hidden until the fighter is beaten.
    GameObject* ragdollHolder = Child(rt, "Ragdoll");
    auto* ragdoll = ragdollHolder->AddComponent<Ragdoll>();
    GameObject* ragdollBody = Child(ragdollHolder->transform(), "RagdollCharacter");
    Transform* rbt = ragdollBody->transform();
    Meshes ragdollMeshes = MakeMeshes(rbt);
    {
        GameObject* floor = Child(rbt, "Floor");
        floor->SetTag("NoThrow");
        auto* box = floor->AddComponent<Engine::BoxCollider2D>();
        box->size = {60.0f, 1.0f};
        // Half the box's height downwards puts its upper edge at y = 0, where the model's feet
        // stand.
        box->offset = {0.0f, -0.5f};
        floor->AddComponent<Engine::Rigidbody2D>()->SetBodyType(Engine::RigidbodyType2D::Static);
    }
    std::array<Engine::Rigidbody2D*, BoneCount> bodies{};
    for (int i = 0; i < BoneCount; ++i) {
        const RigBone& b = Bones[static_cast<size_t>(i)];
        // Parts are siblings and get no position here, so they all start at the ragdoll's origin.
        // They need the pose of the matching animated bones before they are shown.
        GameObject* part = Child(rbt, "rb_" + std::string(b.name));
        ragdollPictures[static_cast<size_t>(i)] =
            PartPictures(part->transform(), b, ragdollMeshes.For(b.mesh));
        if (i == Head) {
            auto* c = part->AddComponent<Engine::CircleCollider2D>();
            c->radius = 0.19f;
            c->offset = {b.boxCenter.x, b.boxCenter.y - 0.02f};
        } else {
            auto* c = part->AddComponent<Engine::BoxCollider2D>();
            // The box is smaller than the picture: one drawn 0.30 by 0.40 collides as 0.24 by
            // 0.34. Its offset is needed because the part's origin is the joint, not the picture's
            // middle.
            c->size = {b.boxSize.x * 0.8f, b.boxSize.y * 0.85f};
            c->offset = b.boxCenter;
        }
        auto* body = part->AddComponent<Engine::Rigidbody2D>();
        // Kinematic bodies are not pulled by gravity, so the parts hold still until their type is
        // changed.
        body->SetBodyType(Engine::RigidbodyType2D::Kinematic);
        body->mass = PartMass(i);
        body->collisionGroup = 1;
        body->angularDrag = 1.5f;
        body->linearDrag = 0.1f;
        body->friction = 0.8f;
        bodies[static_cast<size_t>(i)] = body;
        if (b.parent >= 0) {
            auto* hinge = part->AddComponent<Engine::HingeJoint2D>();
            // Again relies on parents coming first, as the parent's body must already exist.
            hinge->connectedBody = Ref<Engine::Rigidbody2D>(bodies[static_cast<size_t>(b.parent)]);
            // The part's origin is its joint, so the hinge sits there without an offset.
            hinge->anchor = {0, 0};
            hinge->useLimits = true;
            hinge->lowerAngle = -JointLimit(i);
            hinge->upperAngle = JointLimit(i);
        }
        // Both lists grow in the same pass, so equal indexes name the same bone; adding to one
        // alone would shift the pairing.
        ragdoll->RagdollBones.emplace_back(part->transform());
        ragdoll->CharacterBones.emplace_back(bones[static_cast<size_t>(i)]);
    }
    ragdoll->FaceMeshes = FaceObjects(bodies[Head]->transform());
    for (int i = 0; i < BoneCount; ++i) {
        const int other = Opposite(i);
        // Skips bones without a partner, and back limbs so that no pair is entered twice. FistL at
        // index 14 finds FistR at 5 and is entered as the front one; FistR is then passed over.
        if (other < 0 || Bones[static_cast<size_t>(i)].back) continue;
        // A pair of limbs yields four entries, rim with rim and art with art for each body, so six
        // pairs of limbs make 24.
        for (auto* pictures : {&visualPictures, &ragdollPictures}) {
            const Pictures& front = (*pictures)[static_cast<size_t>(i)];
            const Pictures& back = (*pictures)[static_cast<size_t>(other)];
            depth->Pairs.push_back(
                {Ref<Engine::SpriteRenderer>(front.first), Ref<Engine::SpriteRenderer>(back.first)});
            depth->Pairs.push_back(
                {Ref<Engine::SpriteRenderer>(front.second), Ref<Engine::SpriteRenderer>(back.second)});
        }
    }
    ragdoll->CoreBody = {Ref<Engine::Rigidbody2D>(bodies[Head]), Ref<Engine::Rigidbody2D>(bodies[Torso]),
                         Ref<Engine::Rigidbody2D>(bodies[Hips])};
    ragdoll->CoinDrop = Ref<ParticleSystem>(Coins(bodies[Torso]->transform(), "CoinDrop", 14, 5.0f));
    ragdoll->Character = Ref<Character>(character);
    ragdoll->CharacterCustomisation = Ref<CharacterCustomisation>(looks);
    ragdoll->torsoMesh = Ref<PuppetMesh>(ragdollMeshes.byName[0]);
    ragdoll->headMesh = Ref<PuppetMesh>(ragdollMeshes.byName[1]);
    ragdoll->legsMesh = Ref<PuppetMesh>(ragdollMeshes.byName[2]);
    ragdoll->handsMesh = Ref<PuppetMesh>(ragdollMeshes.byName[3]);
    ragdoll->RagdollCharacter = Ref<GameObject>(ragdollBody);
    ragdoll->VisualCharacter = Ref<GameObject>(visual);
    // Only the body is hidden. The holder with the Ragdoll component keeps its own active state,
    // so that component does not go off with the parts.
    ragdollBody->SetActive(false);

    // The fighter's own references.
    character->CharacterAnimator = Ref<Engine::Animator>(animator);
    // The animator itself still runs the common controller; this merely keeps the enemy's clip set
    // at hand.
    character->EnemyOverrideAnimator = EnemyOverrideController();
    character->CharacterAnimations = Ref<CharacterAnimations>(anims);
    character->CharacterRagdoll = Ref<Ragdoll>(ragdoll);
    character->CharacterCustomisation = Ref<CharacterCustomisation>(looks);
    // Lists the animated body's four meshes alone; the twin's are reached through the ragdoll.
    for (PuppetMesh* m : meshes.byName)
        character->SkinnedCharacterMeshes.emplace_back(m);
    // Adds the eyes of both heads, eight meshes in all, so a change of side colour can reach the
    // ragdoll's eyes too.
    for (const auto* list : {&faces, &ragdoll->FaceMeshes})
        for (const auto& f : *list)
            if (!f->CompareTag("IgnoreCustomisation"))
                character->CharacterMeshes.emplace_back(f->GetComponent<PuppetMesh>());
    character->DefaultMaterial = mats.Sparkle;
    character->DefaultMaterialNonSparkle = mats.Finish;
    character->LockedMaterial = mats.Locked;
    character->PlayerMaterial = mats.Player;
    character->EnemyMaterial = mats.Enemy;
    character->ProtectiveColliderShield = Ref<GameObject>(shield);
    // Each fighter gets its own haptic effect, unlike the shared materials above.
    character->FinisherHaptics = std::make_shared<HapticEffect>();
    character->FinisherHaptics->Generic = HapticsKit::HapticKind::HeavyImpact;

    looks->torsoMesh = Ref<PuppetMesh>(meshes.byName[0]);
    looks->headMesh = Ref<PuppetMesh>(meshes.byName[1]);
    looks->legsMesh = Ref<PuppetMesh>(meshes.byName[2]);
    looks->handsMesh = Ref<PuppetMesh>(meshes.byName[3]);
    // Covers the animated head's faces; the ragdoll keeps its own list in FaceMeshes.
    looks->faceHolder = faces;
    looks->character = Ref<Character>(character);
    return root;
}

} // namespace Belmaro::FighterContent
