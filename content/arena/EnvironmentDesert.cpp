// The desert street: a dusty main street of a small town, mesas on the horizon.
#include "arena/EnvironmentBuilder.h"
#include "arena/EnvironmentKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "scenery/AmbientMotion.h"
#include "scenery/Tumbleweed.h"

#include <memory>

namespace ArenaContent {

namespace {

using Engine::Vector3;

constexpr float Kerb = 3.0f;      // the road ends and the raised pavement starts here
constexpr float Pavement = 0.12f; // the pavement's height
constexpr float Facades = 5.6f;   // the shop fronts stand here

// One front in a chunk's row. `art` serves as both the object's name and the picture's file name
// under desert/, and `x` is the front's centre, because the default pivot is bottom centre.
struct Building {
    const char* art;
    float x;
};

// Lays the ground and the two distant layers of one chunk. The slabs stand 5 units apart at x =
// -10, -5, 0, 5 and 10, which fills a 25-unit chunk centred on 0. The far and mid pictures take
// the index as it is, without wrapping, so a new chunk index needs its own pair.
void Street(Engine::Transform* chunk, int index) {
    Tile(Upright(chunk, "Mesas", "desert/far_" + std::to_string(index) + ".svg", {0, -3.0f, 32}, Order::Far));
    Tile(Upright(chunk, "Dunes", "desert/mid_" + std::to_string(index) + ".svg", {0, -4.0f, 15}, Order::Mid));
    NearFloor(chunk, Engine::Color::Hex("#857870"));
    for (int k = 0; k < 5; ++k) {
        const float x = -10.0f + 5.0f * static_cast<float>(k);
        // The four road pictures run on across chunk borders: chunk 1 lays 1, 2, 3, 0, 1 and chunk
        // 2 goes on with 2.
        FlatStrips(chunk, "Road", "desert/road_" + std::to_string((index + k) % 4), x, 0, Kerb,
                   Order::Ground);
        // 1.3 is half the 2.6 units between Kerb (3.0) and Facades (5.6), so the slab is centred
        // midway. It has to change when either constant does.
        Flat(chunk, "Pavement", "desert/sidewalk.svg", {x, Pavement, Kerb + 1.3f}, Order::Ground);
        Tile(Upright(chunk, "Kerb", "desert/curb.svg", {x, 0, Kerb}, Order::GroundDetail));
    }
}

// The saloon's flag, waving on its pole.
void Flag(Engine::Transform* chunk, Vector3 at) {
    Engine::Transform* pole =
        Upright(chunk, "Flag Pole", "desert/flag_pole.svg", at, Order::WallDetail)->transform();
    Engine::GameObject* flag = Group(pole, "Flag", {0.09f, 2.42f, 0});
    // A skinned mesh, because the flag bends through a blend shape. It bypasses the kit's renderer
    // helper, so the sorting layer and order are set by hand here.
    auto* mesh = flag->AddComponent<Engine::SkinnedMeshRenderer>();
    // The pivot is on the picture's left edge, near its top, so the cloth extends to the right of
    // the pole.
    mesh->sprite = ArenaSprite("desert/flag.svg", {0.0f, 0.9f});
    mesh->SetSortingLayerName("Background");
    mesh->sortingOrder = Order::WallDetail;
    mesh->blendShapes.push_back({"Gust", {0, 0.03f, 0}, -7.0f, {-0.22f, 0.1f, 0}});
    auto* looper = flag->AddComponent<Belmaro::BlendShapeLooper>();
    looper->loopTime = 0.9f;
}

// The cat dozing in front of the general store: it opens its eyes (when eyes are on) and blinks,
// sways its tail and now and then flicks it or stretches.
std::shared_ptr<Engine::AnimatorController> CatController() {
    using Engine::AnimationCurve;
    using Engine::AnimProperty;
    // Built on the first call and then handed to every cat, so a change to the returned controller
    // is shared.
    static std::shared_ptr<Engine::AnimatorController> controller = [] {
        // The clips drive the same two tracks, which find their targets by the names Cat gives its
        // children, "Tail" and "Body". Each clip starts and ends with the tail at -6 and the body
        // at scale 1; keep that in a new clip, or a loop or a change of clip will jump.
        auto clip = [](const char* name, float length, std::vector<std::pair<float, float>> tail,
                       std::vector<std::pair<float, float>> stretch) {
            auto c = std::make_shared<Engine::AnimationClip>();
            c->name = name;
            c->length = length;
            c->Curve("Tail", AnimProperty::RotationZ, AnimationCurve::Smooth(std::move(tail)));
            c->Curve("Body", AnimProperty::ScaleY, AnimationCurve::Smooth(std::move(stretch)));
            return c;
        };
        auto idle =
            clip("Cat Idle", 2.4f, {{0, -6}, {1.2f, 8}, {2.4f, -6}}, {{0, 1}, {1.2f, 1.03f}, {2.4f, 1}});
        idle->wrapMode = Engine::WrapMode::Loop;
        auto flick = clip("Cat Flick", 0.8f, {{0, -6}, {0.2f, 28}, {0.4f, -14}, {0.6f, 20}, {0.8f, -6}},
                          {{0, 1}, {0.8f, 1}});
        auto stretch = clip("Cat Stretch", 1.2f, {{0, -6}, {0.6f, 14}, {1.2f, -6}},
                            {{0, 1}, {0.4f, 1.14f}, {0.8f, 0.94f}, {1.2f, 1}});
        auto swish = clip("Cat Swish", 1.0f, {{0, -6}, {0.5f, 40}, {1.0f, -6}}, {{0, 1}, {1.0f, 1}});
        auto c = std::make_shared<Engine::AnimatorController>();
        c->name = "Cat";
        // Cat passes these two parameter names to its RandomAnimationController as plain strings,
        // so renaming one here means renaming it there.
        c->Float("Variation").Trigger("Fidget");
        Engine::AnimatorLayer& layer = c->Layer("Base");
        Engine::AnimatorState idleState;
        idleState.name = "Idle";
        idleState.clip = idle;
        layer.states.push_back(idleState);
        Engine::AnimatorState fidget;
        fidget.name = "Fidget";
        fidget.blendParameter = "Variation";
        // The thresholds 0, 1 and 2 span the range Cat sets with MaximumAnimationValue = 2. A
        // further clip at 3 would need that limit raised too.
        fidget.blendClips = {{0.0f, flick}, {1.0f, stretch}, {2.0f, swish}};
        layer.states.push_back(fidget);
        layer.defaultState = "Idle";
        Engine::AnimatorTransition in;
        in.from = "Idle";
        in.to = "Fidget";
        // This "Fidget" is the trigger parameter, not the state of the same name.
        in.conditions.push_back({"Fidget", Engine::ConditionMode::If, 0});
        in.duration = 0.15f;
        in.fixedDuration = true;
        Engine::AnimatorTransition out;
        out.from = "Fidget";
        out.to = "Idle";
        // The way back has no condition and rests on the exit time alone, so nothing needs to
        // trigger it.
        out.hasExitTime = true;
        out.exitTime = 1.0f;
        out.duration = 0.15f;
        out.fixedDuration = true;
        layer.transitions = {in, out};
        return c;
    }();
    return controller;
}

// The animator sits on the root, with Body and Tail directly below it, where the clips look for
// them. The eyes hang below Body so that they follow its stretch: at the peak of 1.14 their height
// goes from 0.47 to about 0.54.
void Cat(Engine::Transform* chunk, Vector3 at) {
    Engine::GameObject* cat = Group(chunk, "Cat", at);
    Engine::Transform* body =
        Upright(cat->transform(), "Body", "desert/cat.svg", {}, Order::Prop)->transform();
    // The pivot near the picture's lower left corner is the point the tail swings about. It is
    // drawn one order below the body and set slightly farther back.
    Upright(cat->transform(), "Tail", "desert/cat_tail.svg", {0.22f, 0.13f, 0.01f}, Order::Prop - 1,
            {0.133f, 0.05f});
    Engine::SpriteRenderer* eyes =
        Upright(body, "Eyes", "desert/cat_eyes_open.svg", {0, 0.47f, -0.01f}, Order::Prop + 1, {0.5f, 0.5f});
    auto* blinking = eyes->gameObject()->AddComponent<Belmaro::Blinking>();
    blinking->EyeMeshHolder.Reset(eyes);
    blinking->EyeRenderer.Reset(eyes);
    blinking->IdleEyes = eyes->sprite;
    // Same centred pivot as the open eyes, so swapping the two sprites doesn't shift them on the
    // face.
    blinking->BlinkedEyes = ArenaSprite("desert/cat_eyes_shut.svg", {0.5f, 0.5f});
    blinking->BlinkCount = 3.2f;
    auto* animator = cat->AddComponent<Engine::Animator>();
    animator->SetController(CatController());
    auto* random = cat->AddComponent<Belmaro::RandomAnimationController>();
    random->TargetAnimatorController.Reset(animator);
    random->AnimationFloatName = "Variation";
    random->AnimationTriggerName = "Fidget";
    random->MaximumAnimationValue = 2;
    random->ChangeInterval = {4.0f, 9.0f};
}

void Facade(Engine::Transform* parent, const Building& b) {
    Upright(parent, b.art, std::string("desert/") + b.art + ".svg", {b.x, Pavement, Facades}, Order::Wall);
}

// Four layouts repeat by index % 4, while Street gets the full index: chunk 5 would use layout 1
// but ask for far_5 and mid_5. Layouts 1 and 3 hold the plain groups that the start and end pieces
// replace.
void Chunk(Engine::Transform* chunk, int index) {
    Street(chunk, index);
    switch (index % 4) {
    case 0:
        for (const Building& b :
             {Building{"cafe", -9.3f}, Building{"fence", -5.0f}, Building{"general_store", -0.4f},
              Building{"alley_wall", 4.9f}, Building{"adobe_house", 9.4f}})
            Facade(chunk, b);
        Props(chunk, "desert",
              {{"trash_can", {-5.2f, Pavement, 4.3f}},
               {"crate", {-4.2f, Pavement, 4.7f}},
               {"cone", {-2.3f, Pavement, 3.5f}},
               {"barrel", {1.2f, Pavement, 4.8f}},
               {"newspaper_box", {2.4f, Pavement, 4.5f}},
               {"tires", {6.0f, Pavement, 4.6f}}});
        break;
    case 1: {
        for (const Building& b :
             {Building{"alley_wall", -10.6f}, Building{"diner", 5.9f}, Building{"fence", 10.9f}})
            Facade(chunk, b);
        // What the town's welcome sign stands in for on a level's first stage.
        Engine::Transform* plain = Group(chunk, "StartPlain", {-2.0f, Pavement, Facades})->transform();
        // The group already carries the place a Facade at x = -2.0 would have, so the motel sits
        // at its origin. Going through Facade would put it straight into the chunk, where it
        // couldn't be swapped out on its own.
        Upright(plain, "motel", "desert/motel.svg", {0, 0, 0}, Order::Wall);
        Props(chunk, "desert",
              {{"cactus_pot", {-5.9f, Pavement, 4.6f}},
               {"barrel", {-4.6f, Pavement, 4.9f}},
               {"crate", {0.4f, Pavement, 4.4f}},
               {"trash_can", {1.6f, Pavement, 4.7f}},
               {"cone", {3.2f, Pavement, 3.6f}}});
        break;
    }
    case 2:
        for (const Building& b :
             {Building{"general_store", -9.0f}, Building{"cafe", -1.6f}, Building{"alley_wall", 2.9f},
              Building{"saloon", 7.6f}, Building{"fence", 11.6f}})
            Facade(chunk, b);
        // The second crate is stacked on the first, its base 0.8 higher. Its shadow is placed from
        // its own base, so it lies at that height too and not on the pavement.
        Props(chunk, "desert",
              {{"tires", {-5.0f, Pavement, 4.5f}},
               {"trash_can", {-3.9f, Pavement, 4.8f}},
               {"cactus_pot", {0.9f, Pavement, 4.7f}},
               {"crate", {2.5f, Pavement, 4.6f}},
               {"crate", {2.9f, Pavement + 0.8f, 4.65f}},
               {"cone", {-1.0f, Pavement, 3.5f}}});
        // Added to the chunk itself and not to "Props", which keeps the cat out of the throwable
        // props.
        Cat(chunk, {-2.6f, Pavement, 4.4f});
        Flag(chunk, {5.3f, Pavement, 5.2f});
        break;
    default: {
        for (const Building& b :
             {Building{"saloon", -10.0f}, Building{"fence", -5.3f}, Building{"diner", 7.8f}})
            Facade(chunk, b);
        // What the sheriff's office stands in for on a level's last stage.
        Engine::Transform* plain = Group(chunk, "EndPlain", {0.2f, Pavement, Facades})->transform();
        Upright(plain, "general_store", "desert/general_store.svg", {0, 0, 0}, Order::Wall);
        Props(chunk, "desert",
              {{"newspaper_box", {-4.4f, Pavement, 4.6f}},
               {"barrel", {-3.3f, Pavement, 4.9f}},
               {"cone", {1.0f, Pavement, 3.5f}},
               {"trash_can", {2.4f, Pavement, 4.7f}},
               {"tires", {3.6f, Pavement, 4.5f}}});
        break;
    }
    }
}

void Backdrop(Engine::Transform* backdrop, EnvironmentPieces& pieces) {
    // The sky's horizon (47 % up the picture) sits at the camera's height, far away.
    Engine::SpriteRenderer* sky = Upright(backdrop, "Sky", "desert/sky.svg", {0, -39.7f, 80}, Order::Sky);
    // Scaling works from the bottom centre pivot, so the picture grows up and sideways while its
    // base stays at y = -39.7.
    sky->transform()->SetLocalScale({10, 10, 1});
    Engine::SpriteRenderer* horizon =
        Upright(backdrop, "Horizon", "desert/horizon.svg", {0, -3.0f, 72}, Order::Horizon);
    horizon->transform()->SetLocalScale({10, 10, 1});

    Engine::GameObject* layer = Group(backdrop, "Clouds");
    auto* clouds = layer->AddComponent<Belmaro::Clouds>();
    clouds->rangeX = {-48, 48};
    clouds->speed = 80;
    clouds->AreBlockable = true;
    const float heights[] = {22, 17, 26, 19};
    // Four clouds share three pictures (0, 1, 2, 0), at depths 76, 74, 72 and 70 and scales 3 and
    // 2.64 in turn. The last is nearer than the horizon at 72, yet Order::Clouds is below
    // Order::Horizon, so it still passes behind the mesas.
    for (int k = 0; k < 4; ++k) {
        Engine::SpriteRenderer* cloud =
            Upright(layer->transform(), "Cloud", "desert/cloud_" + std::to_string(k % 3) + ".svg",
                    {0, heights[k], 76 - 2.0f * static_cast<float>(k)}, Order::Clouds, {0.5f, 0.5f});
        cloud->transform()->SetLocalScale(Vector3{3, 3, 1} * (1.0f - 0.12f * static_cast<float>(k % 2)));
        clouds->clouds.emplace_back(cloud->gameObject());
    }
    pieces.clouds.push_back(clouds);

    // Rolls along the road behind the fighters, from off screen left to off screen right.
    Engine::SpriteRenderer* weed = Upright(backdrop, "Tumbleweed", "desert/tumbleweed.svg",
                                           {-15.0f, 0.5f, 2.2f}, Order::Prop, {0.5f, 0.5f});
    // Mirrors the start at x = -15, so the two values belong together. The backdrop doesn't pan,
    // which keeps both ends fixed relative to the view.
    weed->gameObject()->AddComponent<Belmaro::Tumbleweed>()->endPosition = 15.0f;
}

void StartPiece(Engine::Transform* piece) {
    Upright(piece, "Welcome Sign", "desert/start_sign.svg", {0, 0, 0}, Order::Wall);
}

void EndPiece(Engine::Transform* piece) {
    Upright(piece, "Sheriff's Office", "desert/end_sheriff.svg", {0, 0, 0}, Order::Wall);
    Upright(piece, "Road Block", "desert/roadblock.svg", {-5.2f, 0, -1.5f}, Order::WallDetail);
}

} // namespace

const EnvironmentStyle& DesertStyle() {
    // The values follow the field order of EnvironmentStyle. StartPiece and EndPiece have the same
    // type, so swapping them would still compile. The folder must equal the middle part of the
    // database's art names.
    static const EnvironmentStyle style{"desert", Backdrop, Chunk, StartPiece, EndPiece};
    return style;
}

} // namespace ArenaContent
