// The office: an open-plan floor high up a tower, the city beyond its windows.
#include "arena/EnvironmentBuilder.h"
#include "arena/EnvironmentKit.h"
#include "engine/core/Transform.h"

namespace ArenaContent {

namespace {

using Engine::Vector3;

constexpr float Windows = 6.2f; // the window wall
constexpr float Ceiling = 5.6f;

// The wall bay of each of a chunk's five places: one solid, the rest glass, some with blinds down.
const char* Bay(int chunk, int bay) {
    // The solid bay of each layout and its place, read as pairs: "logo" at bay 0 in layout 1,
    // "exit" at bay 1 in layout 2. In layouts 1 and 3 it stays out of bays 1 and 2, which the
    // start and end pieces replace.
    static const char* const solid[] = {"board", "logo", "exit", "board"};
    static const int where[] = {3, 0, 1, 0};
    // Tested before the blinds, because the two can meet: in chunk 2, bay 1 gives (2 + 1) % 3 == 0
    // but must show the exit. That chunk comes out as glass, exit, glass, glass, blind.
    if (bay == where[chunk % 4]) return solid[chunk % 4];
    return (chunk + bay) % 3 == 0 ? "blind" : "glass";
}

// Hangs bays `first` to `last`, both included, at their places in the chunk. `offset` is the
// parent's own x, taken off again so that a bay lands on the same spot whichever group holds it.
void Bays(Engine::Transform* parent, int chunk, int first, int last, float offset) {
    for (int k = first; k <= last; ++k)
        Tile(Upright(parent, "Bay", std::string("office/wall_") + Bay(chunk, k) + ".svg",
                     {-10.0f + 5.0f * static_cast<float>(k) - offset, 0, 0}, Order::Wall));
}

// Fixed pieces, kept in a group apart from "Props" so they don't count as throwable. They are
// drawn behind the props, whose order is higher.
void Furniture(Engine::Transform* chunk, std::initializer_list<std::pair<const char*, Vector3>> items) {
    Engine::Transform* group = Group(chunk, "Furniture")->transform();
    for (const auto& [art, at] : items)
        Upright(group, art, std::string("office/") + art + ".svg", at, Order::WallDetail);
}

// Builds the shell first (towers, floor, ceiling, window wall), then picks furniture and props
// with a second switch on the same index % 4. The towers picture uses the unwrapped index, so a
// further chunk needs its own.
void Chunk(Engine::Transform* chunk, int index) {
    Tile(Upright(chunk, "Towers", "office/towers_" + std::to_string(index) + ".svg", {0, -22.0f, 32},
                 Order::Far));
    NearFloor(chunk, Engine::Color::Hex("#55647F"));
    for (int k = 0; k < 5; ++k) {
        const float x = -10.0f + 5.0f * static_cast<float>(k);
        FlatStrips(chunk, "Carpet", "office/carpet_" + std::to_string((index + k) % 4), x, 0, Windows,
                   Order::Ground);
        // The ceiling starts from the same far edge as the carpet, so both meet the window wall.
        // Both are ordered above the wall and cover its edges.
        FlatStrips(chunk, "Ceiling", "office/ceiling_" + std::to_string((index + k) % 4), x, Ceiling, Windows,
                   Order::Ground);
    }
    // Stands on the chunk's left border, 0.3 in front of the windows, where the bays of two
    // neighbouring chunks meet. The right border is left to the next chunk's column.
    Upright(chunk, "Column", "office/column.svg", {-12.5f, 0, Windows - 0.3f}, Order::WallDetail);

    Engine::Transform* wall = Group(chunk, "Windows", {0, 0, Windows})->transform();
    switch (index % 4) {
    case 1: {
        Bays(wall, index, 0, 0, 0);
        Bays(wall, index, 3, 4, 0);
        // What the lift lobby stands in for on a level's first stage.
        Engine::Transform* plain = Group(chunk, "StartPlain", {-2.5f, 0, Windows})->transform();
        // Bays 1 and 2 belong at x = -5 and 0. With the offset they get local x -2.5 and 2.5, and
        // the group at -2.5 brings them back there. The offset must stay equal to the group's x.
        Bays(plain, index, 1, 2, -2.5f);
        break;
    }
    case 3: {
        Bays(wall, index, 0, 0, 0);
        Bays(wall, index, 3, 4, 0);
        // What the chief executive's office stands in for on a level's last stage.
        Engine::Transform* plain = Group(chunk, "EndPlain", {-2.5f, 0, Windows})->transform();
        // Same split as in layout 1: the two bays sit in their own group, so the end piece can
        // replace them while bays 0, 3 and 4 stay.
        Bays(plain, index, 1, 2, -2.5f);
        break;
    }
    default:
        Bays(wall, index, 0, 4, 0);
        break;
    }

    switch (index % 4) {
    case 0:
        Furniture(chunk, {{"partition", {-4.5f, 0, 5.5f}},
                          {"desk_a", {-5.2f, 0, 5.0f}},
                          {"desk_b", {-2.9f, 0, 5.0f}},
                          {"printer", {1.6f, 0, 5.2f}},
                          {"cabinet", {3.0f, 0, 5.4f}}});
        Props(chunk, "office",
              {{"chair", {-4.6f, 0, 4.2f}},
               {"plant", {-1.2f, 0, 4.8f}},
               {"bin", {0.3f, 0, 4.4f}},
               {"box", {4.4f, 0, 4.6f}},
               {"water_cooler", {6.0f, 0, 5.0f}}});
        break;
    case 1:
        Furniture(chunk, {{"cabinet", {-7.2f, 0, 5.4f}},
                          {"partition", {3.5f, 0, 5.5f}},
                          {"desk_b", {2.8f, 0, 5.0f}},
                          {"desk_a", {5.1f, 0, 5.0f}}});
        Props(chunk, "office",
              {{"plant", {-6.0f, 0, 4.8f}},
               {"water_cooler", {-4.9f, 0, 5.1f}},
               {"wet_floor", {-1.0f, 0, 3.9f}},
               {"chair", {2.2f, 0, 4.2f}},
               {"lamp", {0.9f, 0, 5.0f}},
               {"bin", {4.2f, 0, 4.4f}}});
        break;
    case 2:
        Furniture(chunk, {{"partition", {-1.5f, 0, 5.5f}},
                          {"desk_a", {-2.8f, 0, 5.0f}},
                          {"desk_b", {-0.4f, 0, 5.0f}},
                          {"printer", {-6.2f, 0, 5.2f}}});
        // The two chairs are second and third in the list, so the first is mirrored and the second
        // isn't. Reordering the list would change that.
        Props(chunk, "office",
              {{"box", {-5.0f, 0, 4.4f}},
               {"chair", {-2.7f, 0, 4.2f}},
               {"chair", {0.0f, 0, 4.1f}},
               {"plant", {2.2f, 0, 4.8f}},
               {"bin", {3.2f, 0, 4.4f}}});
        break;
    default:
        // Kept clear of the chief executive's doors behind the fight.
        Furniture(chunk,
                  {{"desk_b", {-8.8f, 0, 5.0f}}, {"cabinet", {3.6f, 0, 5.4f}}, {"cabinet", {4.7f, 0, 5.4f}}});
        Props(chunk, "office",
              {{"lamp", {-6.9f, 0, 5.0f}},
               {"plant", {-4.6f, 0, 4.8f}},
               {"wet_floor", {-3.3f, 0, 3.8f}},
               {"plant", {1.3f, 0, 4.8f}},
               {"water_cooler", {2.5f, 0, 5.0f}},
               {"chair", {6.2f, 0, 4.2f}}});
        break;
    }
}

void Backdrop(Engine::Transform* backdrop, EnvironmentPieces& pieces) {
    Engine::SpriteRenderer* sky = Upright(backdrop, "Sky", "office/sky.svg", {0, -39.7f, 90}, Order::Sky);
    sky->transform()->SetLocalScale({10, 10, 1});
    Engine::SpriteRenderer* skyline =
        Upright(backdrop, "Skyline", "office/skyline.svg", {0, -25.0f, 84}, Order::Horizon);
    skyline->transform()->SetLocalScale({10, 10, 1});

    Engine::GameObject* layer = Group(backdrop, "Clouds");
    auto* clouds = layer->AddComponent<Belmaro::Clouds>();
    clouds->rangeX = {-50, 50};
    clouds->speed = 110;
    const float heights[] = {14, 20, 10};
    // Two pictures serve three clouds (0, 1, 0) at depths 86, 84 and 82. The last is nearer than
    // the skyline at 84, but the lower draw order still keeps it behind the buildings.
    for (int k = 0; k < 3; ++k) {
        Engine::SpriteRenderer* cloud =
            Upright(layer->transform(), "Cloud", "office/cloud_" + std::to_string(k % 2) + ".svg",
                    {0, heights[k], 86 - 2.0f * static_cast<float>(k)}, Order::Clouds, {0.5f, 0.5f});
        cloud->transform()->SetLocalScale({3, 3, 1});
        clouds->clouds.emplace_back(cloud->gameObject());
    }
    pieces.clouds.push_back(clouds);
}

void StartPiece(Engine::Transform* piece) {
    Upright(piece, "Lift Lobby", "office/start_elevators.svg", {0, 0, 0}, Order::Wall);
}

void EndPiece(Engine::Transform* piece) {
    Upright(piece, "Chief Executive's Office", "office/end_ceo.svg", {0, 0, 0}, Order::Wall);
    // Lifted 0.01 off the floor and drawn as ground detail, so it shows over the carpet strips.
    // Flat centres it, so it reaches equally far either way from 3.5 units in front of the piece.
    Flat(piece, "Red Carpet", "office/red_carpet.svg", {0, 0.01f, -3.5f}, Order::GroundDetail);
}

} // namespace

const EnvironmentStyle& OfficeStyle() {
    // Made on the first call and kept, so the returned reference stays valid for later callers.
    // "office" must match the folder in the database's art names.
    static const EnvironmentStyle style{"office", Backdrop, Chunk, StartPiece, EndPiece};
    return style;
}

} // namespace ArenaContent
