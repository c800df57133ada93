/*
 * Builds the vault as a room of sprites with its own camera, on a layer of its own, and returns it
 * inactive with the references filled in. The clips find their targets by path and write absolute
 * local values, so the names, positions and start states of the nodes must agree with the curves:
 * renaming a row or moving the lid means changing its clip too. Keys, flying keys and reward stars
 * are not made here; the room gets templates that build them on demand.
 */
#include "vault/VaultRoom.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "framework/ui/AnimationController.h"
#include "vault/ChestboxKey.h"
#include "vault/VaultChestbox.h"
#include "vault/VaultFighterProgressWidget.h"

#include <string>
#include <vector>

namespace VaultContent {

using namespace Belmaro;
using Engine::AnimationCurve;
using Engine::AnimProperty;
using Engine::Color;
using Engine::GameObject;
using Engine::Keyframe;
using Engine::Vector2;
using Engine::Vector3;

namespace {

const Color Ink = Color::Hex("#2B1431");

// Room units: the camera shows 10 units of height (5.625 across on a phone).
constexpr float ViewHalfHeight = 5.0f;
// Columns stand at x -1.78, 0 and 1.78, and rows at y 0.45, -0.85 and -2.15. The view reaches from
// -5 to 5, which leaves the top for the fighter and the bottom for the keys.
constexpr float ChestSpacingX = 1.78f;
constexpr float ChestSpacingY = 1.3f;
constexpr float ChestTopRowY = 0.45f;
constexpr float KeyRowY = -3.95f;
// Used both for placing the frame and in the fly-in curve, so the clip ends exactly where the
// frame was built.
constexpr float FighterY = 3.12f;

GameObject* Node(Engine::Transform* parent, const std::string& name, Vector3 at = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    // The room's camera draws VaultLayer alone, so each node needs the layer set; a node left on
    // another layer would not be seen.
    go->layer = VaultLayer;
    return go;
}

Engine::SpriteRenderer* SpriteAt(Engine::Transform* parent, const std::string& name, const std::string& art,
                                 Vector3 at, float ppu, int order, Vector2 pivot = {0.5f, 0.5f}) {
    GameObject* go = Node(parent, name, at);
    auto* r = go->AddComponent<Engine::SpriteRenderer>();
    // The art name is completed to a file in the vault folder. A higher ppu makes the sprite
    // smaller: 240 pixels at 240 ppu are one unit.
    r->sprite = Engine::Sprite::Create("vault/" + art + ".svg", pivot, ppu);
    r->sortingOrder = order;
    return r;
}

// Takes full keys, for motions that need their own tangents; each key is time, value, incoming
// slope and outgoing slope.
AnimationCurve Curve(std::vector<Keyframe> keys) {
    return AnimationCurve(std::move(keys));
}
// A curve through (time, value) points with flat tangents: the poses hold at each key.
AnimationCurve Poses(std::initializer_list<std::pair<float, float>> points) {
    std::vector<Keyframe> keys;
    for (auto [t, v] : points)
        keys.push_back({t, v, 0, 0});
    return AnimationCurve(std::move(keys));
}
// The extra true makes each key hold its value until the next one instead of blending, as an
// on/off property needs.
AnimationCurve Step(std::initializer_list<std::pair<float, float>> points) {
    std::vector<Keyframe> keys;
    for (auto [t, v] : points)
        keys.push_back({t, v, 0, 0, true});
    return AnimationCurve(std::move(keys));
}

Engine::ClipPtr NewClip(const char* name, float length) {
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    // Played once and not looped, so a clip should end in the pose the object is meant to keep.
    clip->wrapMode = Engine::WrapMode::Once;
    return clip;
}

// The lid springs up and tips back, the inside lights up, the box squashes on the pop.
Engine::ClipPtr OpenClip() {
    auto clip = NewClip("Open", 0.55f);
    // Starts at 0.3, the height at which BuildChestbox places the lid, so it does not jump on the
    // first frame; it ends raised at 0.54.
    clip->Curve("Lid", AnimProperty::PositionY,
                Poses({{0, 0.3f}, {0.12f, 0.66f}, {0.3f, 0.5f}, {0.55f, 0.54f}}));
    clip->Curve("Lid", AnimProperty::RotationZ, Poses({{0, 0}, {0.12f, 14}, {0.3f, 6}, {0.55f, 8}}));
    clip->Curve("Lid", AnimProperty::ScaleY, Poses({{0, 1}, {0.12f, 0.72f}, {0.55f, 0.78f}}));
    // The inside and the glow are built switched off. They come on at 0.06 and 0.08 s, while the
    // lid is still rising to its peak at 0.12 s.
    clip->Curve("Inside", AnimProperty::Active, Step({{0, 0}, {0.06f, 1}}));
    clip->Curve("Glow", AnimProperty::Active, Step({{0, 0}, {0.08f, 1}}));
    for (auto axis : {AnimProperty::ScaleX, AnimProperty::ScaleY})
        clip->Curve("Glow", axis, Poses({{0.08f, 0.2f}, {0.3f, 1.25f}, {0.55f, 1.0f}}));
    // Body holds only the box picture, so the squash leaves the lid and the glow alone. Width and
    // height move against each other: 1.12 wide goes with 0.86 tall, and both return to 1.
    clip->Curve("Body", AnimProperty::ScaleX, Poses({{0, 1}, {0.08f, 1.12f}, {0.22f, 0.97f}, {0.36f, 1}}));
    clip->Curve("Body", AnimProperty::ScaleY, Poses({{0, 1}, {0.08f, 0.86f}, {0.22f, 1.04f}, {0.36f, 1}}));
    return clip;
}

// A wiggle that says "open me".
Engine::ClipPtr ShakeClip() {
    auto clip = NewClip("Shake", 0.6f);
    // The empty path turns the whole chestbox. The swings shrink from 7 degrees to 1 and finish at
    // 0, so the box is upright again for the next shake.
    clip->Curve("", AnimProperty::RotationZ,
                Poses({{0, 0}, {0.08f, 7}, {0.18f, -7}, {0.28f, 5}, {0.38f, -3}, {0.48f, 1}, {0.6f, 0}}));
    clip->Curve("", AnimProperty::ScaleY,
                Poses({{0, 1}, {0.08f, 1.08f}, {0.2f, 0.96f}, {0.34f, 1.02f}, {0.6f, 1}}));
    clip->Curve("", AnimProperty::ScaleX,
                Poses({{0, 1}, {0.08f, 0.95f}, {0.2f, 1.03f}, {0.34f, 0.99f}, {0.6f, 1}}));
    return clip;
}

// Off the bottom of the screen, tumbling.
Engine::ClipPtr FallClip(Vector3 at) {
    auto clip = NewClip("FallDown", 0.6f);
    // The curve writes absolute heights, so each chestbox needs a clip made for its own place.
    // From the top row at 0.45 it hops to 0.7, then drops to -8.55, well under the view's lower
    // edge at -5.
    clip->Curve("", AnimProperty::PositionY,
                Curve({{0, at.y, 0, 2}, {0.12f, at.y + 0.25f, 0, 0}, {0.6f, at.y - 9, -30, 0}}));
    // Boxes on the right turn by -40 degrees; those on the left and in the middle column, where x
    // is 0, turn by 40.
    clip->Curve("", AnimProperty::RotationZ, Poses({{0, 0}, {0.6f, at.x > 0 ? -40.0f : 40.0f}}));
    return clip;
}

// The chestboxes drop in row by row with a bounce, the frame slides down, the key row pops.
Engine::ClipPtr FlyInClip() {
    auto clip = NewClip("FlyIn", 1.1f);
    for (int row = 0; row < 3; ++row) {
        // The bottom row goes first: row 2 starts at 0 s, row 1 at 0.1 and row 0 at 0.2. They
        // touch down 0.35 s later and are at rest by 0.62, 0.72 and 0.82 s.
        const float start = 0.1f * static_cast<float>(2 - row);
        const std::string path = "Chests/Row" + std::to_string(row);
        // The row node is moved, not the chestboxes, whose own positions stay as built. Raised by
        // 9, even the lowest row is at 6.85, above the view's top edge at 5. The last key is 0,
        // where the row was built.
        clip->Curve(path, AnimProperty::PositionY,
                    Curve({{0, 9, 0, 0},
                           {start, 9, 0, 0},
                           {start + 0.35f, -0.12f, 0, 0},
                           {start + 0.5f, 0.05f, 0, 0},
                           {start + 0.62f, 0, 0, 0}}));
    }
    // Waits 4 units higher until 0.35 s, dips 0.1 below its place at 0.75 s and settles at 0.9 s.
    clip->Curve("Fighter", AnimProperty::PositionY,
                Curve({{0, FighterY + 4, 0, 0},
                       {0.35f, FighterY + 4, 0, 0},
                       {0.75f, FighterY - 0.1f, 0, 0},
                       {0.9f, FighterY, 0, 0}}));
    // The key row is held at scale 0 until 0.7 s, so it appears only after the chestboxes have
    // touched down.
    for (auto axis : {AnimProperty::ScaleX, AnimProperty::ScaleY})
        clip->Curve("Keys", axis, Poses({{0, 0}, {0.7f, 0}, {0.95f, 1.15f}, {1.1f, 1}}));
    // Fires on the last frame of the clip, when the rows, the frame and the keys have all come to
    // rest.
    clip->Event(1.1f, "ShineChests");
    return clip;
}

VaultChestbox* BuildChestbox(Engine::Transform* parent, int index, Vector3 at) {
    GameObject* go = Node(parent, "Chestbox" + std::to_string(index), at);
    // Each box has a block of ten orders. Box 4 gets base 50: glow 50, inside 51, body 52, lid 53.
    // The last box ends at 93, below the coins at 200 and the key row from 300 up.
    const int base = 10 + index * 10; // boxes below are drawn over the boxes behind
    GameObject* body = Node(go->transform(), "Body");
    auto* bodySprite = SpriteAt(body->transform(), "Picture", "chest_body", {0, -0.02f, 0}, 240, base + 2);
    // Body and lid share this one material, so a shine sweep set on it crosses both as a single
    // picture; each chestbox makes its own.
    auto shine = Engine::Material::Create("Game/Shine");
    shine->SetFloat("_ShineWidth", 0.18f);
    shine->SetColor("_ShineColor", Color{1, 1, 0.85f, 0.55f});
    bodySprite->SetSharedMaterial(shine);

    GameObject* glow = SpriteAt(go->transform(), "Glow", "glow", {0, 0.38f, 0}, 190, base)->gameObject();
    glow->SetActive(false);
    GameObject* inside =
        SpriteAt(go->transform(), "Inside", "chest_inside", {0, 0.35f, 0}, 240, base + 1)->gameObject();
    inside->SetActive(false);
    // The pivot is near the lid's lower edge, so the opening clip tips and flattens it from there
    // and not around its middle.
    auto* lid = SpriteAt(go->transform(), "Lid", "chest_lid", {0, 0.3f, 0}, 240, base + 3, {0.5f, 0.1f});
    lid->SetSharedMaterial(shine);

    // An empty marker for the place of the keyhole; as a child of the chestbox it follows every
    // shake and fall.
    GameObject* keyhole = Node(go->transform(), "KeyholeLocator", {0, 0.14f, 0});

    GameObject* coins = Node(go->transform(), "CoinBounce", {0, 0.5f, 0});
    auto* burst = coins->AddComponent<Engine::ParticleSystem>();
    burst->playOnAwake = false;
    burst->loop = false;
    burst->duration = 1.0f;
    // No steady stream: the ten coins come in a single burst at time 0. The object is off and does
    // not play on awake, so it has to be started on purpose.
    burst->rateOverTime = 0;
    burst->bursts = {{0.0f, 10}};
    burst->startLifetime = {0.7f, 1.0f};
    burst->startSpeed = {3.5f, 5.5f};
    burst->startSize = {0.22f, 0.32f};
    burst->startRotation = {-30, 30};
    burst->angularVelocity = {-200, 200};
    burst->gravityModifier = 1.6f;
    burst->shape = Engine::ParticleShape::Cone;
    burst->shapeAngle = 28;
    burst->shapeRadius = 0.25f;
    burst->sprite = "ui/coin.svg";
    burst->sortingOrder = 200;
    burst->fadeOut = true;
    coins->SetActive(false);

    auto* box = go->AddComponent<VaultChestbox>();
    auto* collider = go->AddComponent<Engine::BoxCollider2D>();
    // At rest, neighbours are 1.78 apart across and 1.3 down, so these areas leave gaps of 0.53
    // and 0.18 and a tap hits one box at most. The collider is on the root, so the body's squash
    // does not change it.
    collider->size = {1.25f, 1.12f};
    collider->offset = {0, 0.16f};
    auto* player = go->AddComponent<Engine::Animation>();
    player->playAutomatically = false;
    box->ClipOpen = OpenClip();
    box->ClipShake = ShakeClip();
    // The only one of the three clips that depends on the box's position.
    box->ClipFallDown = FallClip(at);
    // Registered under their own names. The box and the player share the same clip objects, so a
    // change to one is seen by both.
    for (const Engine::ClipPtr& clip : {box->ClipOpen, box->ClipShake, box->ClipFallDown})
        player->AddClip(clip, clip->name);
    auto* controller = go->AddComponent<Keel::AnimationController>();
    controller->ClipPlayer.Reset(player);
    box->Anim.Reset(controller);
    box->KeyholeLocator.Reset(keyhole->transform());
    box->CoinBounceParticleObject.Reset(coins);
    return box;
}

ChestboxKey* BuildKey(BuildSpot spot) {
    // Made inactive, so the key stays hidden until its user switches it on. This path does not go
    // through Node, so the layer is set by hand below.
    GameObject* go = GameObject::CreateInactive(spot.name, spot.parent);
    go->layer = VaultLayer;
    // Order 302 puts the key just above the slots at 301 and the row's background at 300.
    SpriteAt(go->transform(), "Picture", "key", {0, 0, 0}, 175, 302);
    return go->AddComponent<ChestboxKey>();
}

// Makes the plain flying pictures: no behaviour is added, and the caller gets the transform to
// move and to switch on.
Engine::Transform* BuildPicture(BuildSpot spot, const char* art, float ppu, int order) {
    GameObject* go = GameObject::CreateInactive(spot.name, spot.parent);
    go->layer = VaultLayer;
    SpriteAt(go->transform(), "Picture", art, {0, 0, 0}, ppu, order);
    return go->transform();
}

VaultFighterProgressWidget* BuildFighterProgress(Engine::Transform* parent) {
    GameObject* go = Node(parent, "Fighter", {0, FighterY, 0});
    SpriteAt(go->transform(), "Frame", "frame", {0, 0, 0}, 150, 1);
    auto* widget = go->AddComponent<VaultFighterProgressWidget>();
    widget->defaultScale = Vector3::one();
    // Shared by both fighter pictures and used for the mask's height, so the three stay lined up.
    widget->defaultPos = {0, 0.06f, 0};

    // The silhouette, and the picture over it shown only inside the rising mask.
    auto* locked = SpriteAt(go->transform(), "ImageLocked", "frame", widget->defaultPos, 150, 2);
    // SpriteAt only reaches the vault's art, so the node is made with the frame picture, which is
    // then replaced by the outfit at its own scale.
    locked->sprite = Engine::Sprite::Create("outfits/rico_hoodie_locked.svg", {0.5f, 0.5f}, 138);
    auto* unlocked = SpriteAt(go->transform(), "ImageUnlocked", "frame", widget->defaultPos, 150, 3);
    unlocked->sprite = Engine::Sprite::Create("outfits/rico_hoodie.svg", {0.5f, 0.5f}, 138);
    unlocked->maskInteraction = Engine::SpriteMaskInteraction::VisibleInsideMask;
    GameObject* mask = Node(go->transform(), "Mask", {0, widget->defaultPos.y - 1.035f, 0});
    auto* spriteMask = mask->AddComponent<Engine::SpriteMask>();
    // The pivot is at the middle of the bottom edge, so scaling in y makes the mask grow upwards
    // from its foot.
    spriteMask->sprite = Engine::Sprite::Create("vault/mask.svg", {0.5f, 0.0f}, 100);
    // Height 0 shows nothing of the unlocked picture; raising y towards 1 uncovers it from the
    // bottom.
    mask->transform()->SetLocalScale({1, 0, 1});

    GameObject* pill = Node(go->transform(), "Count", {0, -1.42f, 0});
    SpriteAt(pill->transform(), "Pill", "count_pill", {0, 0, 0}, 150, 4);
    SpriteAt(pill->transform(), "Shard", "shard", {-0.56f, 0.03f, 0}, 190, 6);
    GameObject* label = Node(pill->transform(), "ProgressText", {0.14f, 0.02f, 0});
    auto* text = label->AddComponent<Engine::TextMesh>();
    text->font = Engine::Font::Get("Game");
    text->fontSize = 64;
    text->characterSize = 0.055f;
    text->anchor = Engine::TextAnchor::MiddleCenter;
    text->alignment = Engine::TextAlignment::Center;
    text->color = Color::white();
    text->text = "0/10";
    // Over the pill at 4, level with the shard beside it.
    text->sortingOrder = 6;

    widget->ImageLocked.Reset(locked);
    widget->ImageUnlocked.Reset(unlocked);
    widget->Mask.Reset(mask->transform());
    widget->ProgressText.Reset(text);
    return widget;
}

} // namespace

Vault* BuildVaultRoom() {
    // Inactive from the start, so the components added below do not run before their references
    // are set; the caller receives the room still switched off.
    GameObject* root = GameObject::CreateInactive("Vault");
    root->layer = VaultLayer;
    root->transform()->SetPosition(RoomPosition);

    GameObject* camGo = Node(root->transform(), "VaultCamera", {0, 0, -10});
    auto* camera = camGo->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = ViewHalfHeight;
    camera->depth = 5;
    // The mask has one bit per layer, so the shift selects VaultLayer and nothing else.
    camera->cullingMask = 1 << VaultLayer;
    camera->backgroundColor = Color::Hex("#22123E");

    // Lies 2 units further from the camera and has the lowest order, so everything else in the
    // room is drawn over it.
    SpriteAt(root->transform(), "Backdrop", "backdrop", {0, 0, 2}, 192, -100);

    auto* vault = root->AddComponent<Vault>();
    auto* player = root->AddComponent<Engine::Animation>();
    player->playAutomatically = false;
    vault->ClipFlyIn = FlyInClip();
    player->AddClip(vault->ClipFlyIn, vault->ClipFlyIn->name);
    auto* controller = root->AddComponent<Keel::AnimationController>();
    controller->ClipPlayer.Reset(player);
    vault->MainAnimation.Reset(controller);
    vault->RoomCamera.Reset(camera);

    GameObject* chests = Node(root->transform(), "Chests");
    for (int row = 0; row < 3; ++row) {
        GameObject* line = Node(chests->transform(), "Row" + std::to_string(row));
        for (int col = 0; col < 3; ++col) {
            // Counts along the rows: row 1, column 2 is index 5, at x 1.78 and y -0.85. Chestboxes
            // is filled in this order, so the list position equals the index in the name.
            const int index = row * 3 + col;
            const Vector3 at{ChestSpacingX * static_cast<float>(col - 1),
                             ChestTopRowY - ChestSpacingY * static_cast<float>(row), 0};
            vault->Chestboxes.emplace_back(BuildChestbox(line->transform(), index, at));
        }
    }

    VaultFighterProgressWidget* progress = BuildFighterProgress(root->transform());
    vault->FighterProgress.Reset(progress);
    // Collected stars fly to the same widget that shows the progress.
    vault->RewardStarFlyToTransform.Reset(progress->transform());

    GameObject* keys = Node(root->transform(), "Keys", {0, KeyRowY, 0});
    auto* back = SpriteAt(keys->transform(), "KeyGroupBackground", "key_row", {0, 0, 0}, 128, 300);
    for (int i = 0; i < 3; ++i)
        SpriteAt(back->transform(), "Slot" + std::to_string(i), "key_slot",
                 {0.62f * static_cast<float>(i - 1), 0, 0}, 175, 301);
    vault->KeyGroup.Reset(keys->transform());
    vault->KeyGroupBackground.Reset(back->gameObject());
    // Must equal the slots' step of 0.62 above, or the keys would not sit in their slots at -0.62,
    // 0 and 0.62.
    vault->DistanceBetweenKeys = 0.62f;
    vault->ChestShineDistance = 1.6f; // the sweep ends past the chestboxes' right edge
    // Each template pairs a name with a function that builds a fresh object at the given spot.
    // Flying keys and stars use order 400, so they pass over the key row and the chestboxes.
    vault->KeyTemplate = {"Key", [](BuildSpot spot) { return BuildKey(spot); }};
    vault->KeyFlightTemplate = {"FlyingKey",
                                [](BuildSpot spot) { return BuildPicture(spot, "key", 175, 400); }};
    vault->RewardStarTemplate = {"RewardStar",
                                 [](BuildSpot spot) { return BuildPicture(spot, "shard", 60, 400); }};
    return vault;
}

} // namespace VaultContent
