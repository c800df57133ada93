#pragma once
// Placing the arena's flat pictures in 3D: upright pictures (facades, props, skylines) and
// pictures lying on the ground (streets, floors). Art under content/art/arena/ is drawn in
// hundredths of a world unit (its viewBox) and sized at 20 pixels a unit, so a picture's viewBox
// size is a hundred times its world size.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <initializer_list>
#include <string>
#include <string_view>

namespace ArenaContent {

// Draw order of the scenery on the "Background" sorting layer, back to front; the fighters draw
// over all of it on their own layer. Props sort among themselves by distance.
namespace Order {
inline constexpr int Sky = -100;
inline constexpr int Clouds = -95;
inline constexpr int Horizon = -90;
inline constexpr int Far = -80;
inline constexpr int Mid = -60;
inline constexpr int Back = -50;
inline constexpr int Wall = -40;
inline constexpr int WallDetail = -38;
inline constexpr int Ground = -34;
inline constexpr int GroundDetail = -32;
inline constexpr int Prop = -20; // its shadow draws one below
inline constexpr int Front = -10;
} // namespace Order

// content/art/arena/<file>, shared per file and pivot; pivot bottom centre by default.
Engine::SpritePtr ArenaSprite(std::string_view file, Engine::Vector2 pivot = {0.5f, 0.0f});

// An upright picture facing the camera; `position` is where its pivot stands.
Engine::SpriteRenderer* Upright(Engine::Transform* parent, std::string name, std::string_view file,
                                Engine::Vector3 position, int order, Engine::Vector2 pivot = {0.5f, 0.0f});
// A picture lying flat (a floor, or a ceiling seen from below, mirrored), centred on `position`;
// the picture's top edge is its far side. Laid as a tile both ways (see Tile).
Engine::SpriteRenderer* Flat(Engine::Transform* parent, std::string name, std::string_view file,
                             Engine::Vector3 position, int order);
// A flat picture cut in strips across its depth (<stem>_r0.svg the farthest, then _r1 ...), laid
// one behind the other from `farEdge` toward the camera at height `y`. A drawn piece must lie
// wholly in front of the camera, so floors that reach under it come in strips.
void FlatStrips(Engine::Transform* parent, std::string name, const std::string& stem, float x, float y,
                float farEdge, int order);
// A throwable prop standing at `position` (its base), with a soft shadow on the ground beside it
// that stays when the prop jumps (tagged "Static", so the props list leaves it out). Props far
// back, behind other scenery, take a lower `order`.
Engine::Transform* Prop(Engine::Transform* props, std::string name, std::string_view file,
                        Engine::Vector3 position, float shadowWidth, bool flipX = false,
                        int order = Order::Prop);
// Where a chunk's prop stands: its picture content/art/arena/<folder>/props/<art>.svg.
struct PropPlace {
    const char* art;
    Engine::Vector3 at;
    int order = Order::Prop;
};
// The chunk's "Props" holder with its props; every other one is mirrored for variety, unless its
// picture carries lettering.
Engine::Transform* Props(Engine::Transform* chunk, std::string_view folder,
                         std::initializer_list<PropPlace> props);

// Pieces laid edge to edge (streets, wall bays) overlap by a hair so no seam shows between them.
void Tile(Engine::SpriteRenderer* piece);

// A plain-coloured rectangle, upright, centred on `position`.
Engine::SpriteRenderer* Panel(Engine::Transform* parent, std::string name, Engine::Color color,
                              Engine::Vector3 position, Engine::Vector2 size, int order);
// The floor right in front of the camera, which the board covers in the fight: a plain colour
// (drawing it costs no picture), from z = -9 to where a floor's strips begin at z = -6.
Engine::SpriteRenderer* NearFloor(Engine::Transform* chunk, Engine::Color color, float y = 0);

Engine::GameObject* Group(Engine::Transform* parent, std::string name, Engine::Vector3 localPosition = {});

} // namespace ArenaContent
