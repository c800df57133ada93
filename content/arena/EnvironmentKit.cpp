/*
 * Turns picture files into placed scene objects for the environment builders. Sprites come from
 * one cache keyed by file and pivot, and the placing functions share the same two steps: make a
 * child object at a local position, then give it a renderer on the common sorting layer. Floors,
 * props and plain panels build on those steps by tilting, scaling or repeating the result. Sizes
 * are read from the loaded sprite's bounds, so a picture that fails to load still leaves an
 * object, but without the size adjustments.
 */
#include "arena/EnvironmentKit.h"

#include "engine/core/Resources.h"
#include "engine/core/Transform.h"

#include <filesystem>

#include <map>
#include <tuple>

namespace ArenaContent {

namespace {

constexpr const char* Layer = "Background";

Engine::SpriteRenderer* AddRenderer(Engine::GameObject* go, Engine::SpritePtr sprite, int order) {
    auto* r = go->AddComponent<Engine::SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->SetSortingLayerName(Layer);
    r->sortingOrder = order;
    return r;
}

} // namespace

// The pivot belongs to the sprite, so one file used with two pivots gives two entries. Entries are
// never dropped, and callers share the sprite they get.
Engine::SpritePtr ArenaSprite(std::string_view file, Engine::Vector2 pivot) {
    static std::map<std::tuple<std::string, float, float>, Engine::SpritePtr> cache;
    const std::string path = "arena/" + std::string(file);
    const auto key = std::make_tuple(path, pivot.x, pivot.y);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    Engine::SpritePtr sprite = Engine::Sprite::Create(path, pivot, 20.0f);
    // A failed load isn't remembered, so the next request for the file tries again.
    if (sprite) cache.emplace(key, sprite);
    return sprite;
}

Engine::GameObject* Group(Engine::Transform* parent, std::string name, Engine::Vector3 localPosition) {
    Engine::GameObject* go = Engine::GameObject::Create(std::move(name), parent);
    go->transform()->SetLocalPosition(localPosition);
    return go;
}

Engine::SpriteRenderer* Upright(Engine::Transform* parent, std::string name, std::string_view file,
                                Engine::Vector3 position, int order, Engine::Vector2 pivot) {
    Engine::GameObject* go = Group(parent, std::move(name), position);
    return AddRenderer(go, ArenaSprite(file, pivot), order);
}

Engine::SpriteRenderer* Flat(Engine::Transform* parent, std::string name, std::string_view file,
                             Engine::Vector3 position, int order) {
    Engine::GameObject* go = Group(parent, std::move(name), position);
    // Tipped back about x: the picture's up becomes +z, away from the camera.
    go->transform()->SetLocalEulerAngles({90.0f, 0, 0});
    Engine::SpriteRenderer* r = AddRenderer(go, ArenaSprite(file, {0.5f, 0.5f}), order);
    // Floors are laid edge to edge both ways; an overlap hides the seams, and seen at a grazing
    // angle a seam across the depth needs more of it.
    if (r->sprite) {
        const Engine::Rect b = r->sprite->bounds();
        // Adds a fixed overlap whatever the size: a 5 by 2 picture is scaled by 1.004 and 1.08 to
        // cover 5.02 by 2.16. This replaces the scale, so a caller wanting another one must
        // multiply it in afterwards.
        go->transform()->SetLocalScale({(b.width + 0.02f) / b.width, (b.height + 0.16f) / b.height, 1});
    }
    return r;
}

Engine::Transform* Prop(Engine::Transform* props, std::string name, std::string_view file,
                        Engine::Vector3 position, float shadowWidth, bool flipX, int order) {
    // A sibling of the prop, not a child, or it would move along with it. The 0.01 lift keeps it
    // from lying in the same plane as the floor. The name is read here before it is moved from
    // below.
    Engine::GameObject* shadow = Group(props, name + " Shadow", position + Engine::Vector3{0, 0.01f, 0});
    shadow->SetTag("Static");
    shadow->transform()->SetLocalEulerAngles({90.0f, 0, 0});
    shadow->transform()->SetLocalScale({shadowWidth, shadowWidth * 0.55f, 1});
    AddRenderer(shadow, ArenaSprite("common/prop_shadow.svg", {0.5f, 0.5f}), order - 1);

    Engine::SpriteRenderer* r = Upright(props, std::move(name), file, position, order);
    r->flipX = flipX;
    return r->transform();
}

Engine::Transform* Props(Engine::Transform* chunk, std::string_view folder,
                         std::initializer_list<PropPlace> props) {
    Engine::Transform* group = Group(chunk, "Props")->transform();
    bool flip = false;
    for (const PropPlace& p : props) {
        const std::string_view art(p.art);
        const std::string file = std::string(folder) + "/props/" + p.art + ".svg";
        const bool lettered =
            art == "crate" || art == "wet_floor" || art == "vending" || art == "newspaper_box";
        const Engine::SpritePtr sprite = ArenaSprite(file);
        // A missing picture counts as one unit wide, so the shadow still gets a size.
        const float width = sprite ? sprite->bounds().width : 1.0f;
        Prop(group, p.art, file, p.at, width * 1.3f, flip && !lettered, p.order);
        // The turn passes even when a lettered prop ignores it. With trash_can, crate, cone,
        // barrel, the crate would be mirrored but stays as drawn, and the barrel is the first one
        // mirrored. Inserting a prop therefore changes the facing of those after it.
        flip = !flip;
    }
    return group;
}

void FlatStrips(Engine::Transform* parent, std::string name, const std::string& stem, float x, float y,
                float farEdge, int order) {
    float z = farEdge;
    for (int k = 0;; ++k) {
        const std::string file = stem + "_r" + std::to_string(k) + ".svg";
        auto path = Engine::Resources::ContentPath("art/arena/" + file);
        std::error_code ec;
        // The series ends at the first missing number, so a gap cuts off the nearer strips.
        // Checking for the file first means the normal end of a series never shows up as a failed
        // load, and the error code form reports trouble without throwing.
        if (!path || !std::filesystem::is_regular_file(*path, ec)) break;
        const Engine::SpritePtr strip = ArenaSprite(file, {0.5f, 0.5f});
        if (!strip) break;
        const float depth = strip->bounds().height;
        // z is the far edge of the next strip, while Flat wants a centre. From an edge at 3, a
        // strip 2 deep is centred at 2 and the next one starts at 1. Flat's extra overlap isn't
        // counted in the step.
        Flat(parent, name, file, {x, y, z - depth * 0.5f}, order);
        z -= depth;
    }
}

// Multiplies the current scale, so call it once and after any scaling. A 5-unit piece with a
// centred pivot gains 0.01 on either side; its height is unchanged.
void Tile(Engine::SpriteRenderer* piece) {
    Engine::Transform* t = piece->transform();
    const Engine::Vector3 s = t->localScale();
    t->SetLocalScale({s.x * 1.004f, s.y, s.z});
}

Engine::SpriteRenderer* Panel(Engine::Transform* parent, std::string name, Engine::Color color,
                              Engine::Vector3 position, Engine::Vector2 size, int order) {
    Engine::GameObject* go = Group(parent, std::move(name), position);
    go->transform()->SetLocalScale({size.x, size.y, 1}); // the white sprite is one unit square
    Engine::SpriteRenderer* r = AddRenderer(go, Engine::Sprite::White(), order);
    r->color = color;
    return r;
}

Engine::SpriteRenderer* NearFloor(Engine::Transform* chunk, Engine::Color color, float y) {
    // 25 by 3 units plus the same 0.02 and 0.16 overlap Flat adds. Once tipped back, the panel's
    // height becomes its depth, reaching from -9.08 to -5.92. It is ordered one below the ground,
    // so the strips cover the overlap.
    Engine::SpriteRenderer* r =
        Panel(chunk, "Near Floor", color, {0, y, -7.5f}, {25.02f, 3.16f}, Order::Ground - 1);
    r->transform()->SetLocalEulerAngles({90.0f, 0, 0});
    return r;
}

} // namespace ArenaContent
