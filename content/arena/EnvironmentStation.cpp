// The train station: fighters on a platform, the tracks behind them, the far platform under an
// iron girder and the station's brick wall with its tall arched windows.
#include "arena/EnvironmentBuilder.h"
#include "arena/EnvironmentKit.h"
#include "engine/core/Transform.h"

namespace ArenaContent {

namespace {

using Engine::Vector3;

constexpr float Edge = 2.4f;    // our platform ends here
constexpr float Track = -1.2f;  // the track bed's height
constexpr float FarEdge = 7.2f; // the far platform starts here
constexpr float BackWall = 11.2f;
// Four bays of 6.25 make a chunk 25 wide, from -12.5 to 12.5 about its own origin. The loops and
// the bays array in Chunk carry the same measure as plain numbers, so they have to change together
// with this.
constexpr float Bay = 6.25f; // four wall bays a chunk
constexpr float Roof = 8.2f; // the glass roof over both platforms

// Beyond the track everything sorts by these, from the far platform to the train in front of it.
constexpr int FarFittings = Order::Back + 5;
constexpr int FarProps = Order::Back + 7;
constexpr int OnTrack = Order::Back + 9;

// The x is relative to the parent and the depth is 0, so the parent group decides how far back the
// wall stands. The kind completes the picture's name: "arch" loads station/wall_arch.svg.
void Wall(Engine::Transform* parent, const char* kind, float x) {
    Tile(Upright(parent, "Wall", std::string("station/wall_") + kind + ".svg", {x, -0.4f, 0}, Order::Back));
}

// The index picks the pictures, signs and props, and the pattern repeats every four chunks. It
// must not be negative: the remainders would turn negative too and end up in the picture names.
void Chunk(Engine::Transform* chunk, int index) {
    NearFloor(chunk, Engine::Color::Hex("#BFB7A8"));
    for (int k = 0; k < 5; ++k) {
        const float x = -10.0f + 5.0f * static_cast<float>(k);
        // Consecutive chunks continue the picture cycle across their seam: chunk 0 lays 0, 1, 2,
        // 3, 0 and chunk 1 goes on with 1, 2, 3, 0, 1.
        FlatStrips(chunk, "Platform", "station/floor_" + std::to_string((index + k) % 4), x, 0, Edge,
                   Order::Ground);
        FlatStrips(chunk, "Roof", "station/roof_" + std::to_string((index + k) % 4), x, Roof, 11.0f,
                   Order::Back + 2);
        // The extra 1 shifts the cycle, so a track piece never has the same number as the floor
        // strip at the same x.
        Flat(chunk, "Track", "station/track_" + std::to_string((index + k + 1) % 4) + ".svg",
             {x, Track, 4.8f}, Order::Mid + 2);
    }
    for (int k = 0; k < 4; ++k) {
        // Bay centres: -9.375, -3.125, 3.125 and 9.375.
        const float x = -12.5f + Bay * (static_cast<float>(k) + 0.5f);
        Tile(Upright(chunk, "Far Platform Edge", "station/far_edge.svg", {x, -1.8f, FarEdge}, Order::Mid));
        Flat(chunk, "Far Platform", "station/far_floor.svg", {x, 0, FarEdge + 2.0f}, Order::Mid + 1);
        Tile(Upright(chunk, "Girder", "station/girder.svg", {x, 6.4f, 9.8f}, Order::Back + 4));
        // Half a bay to the left puts the columns on the bay borders, at -12.5, -6.25, 0 and 6.25.
        // The border at 12.5 gets none here, since it is where a following chunk's first column
        // would stand.
        Upright(chunk, "Column", "station/column.svg", {x - Bay * 0.5f, 0, 9.9f}, Order::Back + 3);
    }

    Engine::Transform* wall = Group(chunk, "Back Wall", {0, 0, BackWall})->transform();
    const float bays[] = {-9.375f, -3.125f, 3.125f, 9.375f};
    switch (index % 4) {
    case 1: {
        // Only the right half is fixed wall. The left two arches go into StartPlain, whose centre
        // at -6.25 brings the local -3.125 and 3.125 to the bays at -9.375 and -3.125.
        Wall(wall, "arch", bays[2]);
        Wall(wall, "arch", bays[3]);
        // What the ticket hall stands in for on a level's first stage.
        Engine::Transform* plain = Group(chunk, "StartPlain", {-6.25f, 0, BackWall})->transform();
        Wall(plain, "arch", -3.125f);
        Wall(plain, "arch", 3.125f);
        break;
    }
    default:
        // Remainder 2 puts the clock in the second bay and remainder 3 in the fourth; remainder 0
        // gets four plain arches.
        for (int k = 0; k < 4; ++k)
            Wall(wall, k == (index % 4 == 2 ? 1 : 3) && index % 4 != 0 ? "clock" : "arch", bays[k]);
        break;
    }

    Engine::Transform* fittings = Group(chunk, "Fittings")->transform();
    if (index % 2 == 0) {
        Upright(fittings, "Platform Sign", "station/platform_sign.svg", {3.1f, 4.8f, 9.7f}, FarFittings);
    } else {
        Upright(fittings, "Departures", "station/departures.svg", {2.4f, 0, 9.4f}, FarFittings);
    }
    if (index % 4 == 3) {
        // What the train at the end of the line stands in for on a level's last stage.
        Engine::Transform* plain = Group(chunk, "EndPlain", {-2.6f, 0, FarEdge - 0.2f})->transform();
        Upright(plain, "Signal", "station/signal.svg", {0, 0, 0}, FarFittings);
    }

    // Props at z 8.3 to 8.8 stand on the far platform and need FarProps to sort with it. Those at
    // 1.3 to 1.7 stand on our own platform, short of Edge, and leave the order out.
    switch (index % 4) {
    case 0:
        Props(chunk, "station",
              {{"bench", {-4.4f, 0, 8.4f}, FarProps},
               {"vending", {-1.2f, 0, 8.8f}, FarProps},
               {"bin", {1.0f, 0, 8.3f}, FarProps},
               {"suitcase", {-4.0f, 0, 1.5f}},
               {"papers", {0.6f, 0, 1.6f}},
               {"cone", {3.4f, 0, 1.3f}}});
        break;
    case 1:
        Props(chunk, "station",
              {{"bin", {-5.6f, 0, 8.3f}, FarProps},
               {"bench", {-2.6f, 0, 8.4f}, FarProps},
               {"trolley", {-4.6f, 0, 1.5f}},
               {"suitcase_small", {-0.6f, 0, 1.7f}},
               {"vending", {4.0f, 0, 8.8f}, FarProps}});
        break;
    case 2:
        Props(chunk, "station",
              {{"vending", {-6.0f, 0, 8.8f}, FarProps},
               {"bench", {-1.8f, 0, 8.4f}, FarProps},
               {"suitcase", {-2.4f, 0, 1.6f}},
               {"suitcase_small", {-1.7f, 0, 1.4f}},
               {"bin", {2.6f, 0, 1.7f}}});
        break;
    default:
        Props(chunk, "station",
              {{"bench", {-5.0f, 0, 8.4f}, FarProps},
               {"bin", {-2.5f, 0, 8.3f}, FarProps},
               {"papers", {-4.2f, 0, 1.6f}},
               {"cone", {-2.6f, 0, 1.4f}},
               {"trolley", {3.2f, 0, 1.6f}}});
        break;
    }
}

void Backdrop(Engine::Transform* backdrop, EnvironmentPieces& pieces) {
    Engine::SpriteRenderer* sky = Upright(backdrop, "Sky", "station/sky.svg", {0, -39.7f, 90}, Order::Sky);
    sky->transform()->SetLocalScale({10, 10, 1});
    Engine::SpriteRenderer* city =
        Upright(backdrop, "City", "station/city.svg", {0, -6.0f, 84}, Order::Horizon);
    city->transform()->SetLocalScale({10, 10, 1});

    Engine::GameObject* layer = Group(backdrop, "Clouds");
    auto* clouds = layer->AddComponent<Belmaro::Clouds>();
    clouds->rangeX = {-50, 50};
    clouds->speed = 100;
    clouds->AreBlockable = true;
    const float heights[] = {20, 14, 25};
    // Three clouds share two pictures (0, 1, 0), each 2 units nearer than the one before, at
    // depths 86, 84 and 82.
    for (int k = 0; k < 3; ++k) {
        Engine::SpriteRenderer* cloud =
            Upright(layer->transform(), "Cloud", "station/cloud_" + std::to_string(k % 2) + ".svg",
                    {0, heights[k], 86 - 2.0f * static_cast<float>(k)}, Order::Clouds, {0.5f, 0.5f});
        cloud->transform()->SetLocalScale({3, 3, 1});
        clouds->clouds.emplace_back(cloud->gameObject());
    }
    // The caller gets the one component that holds all three clouds, not the clouds themselves.
    pieces.clouds.push_back(clouds);
}

void StartPiece(Engine::Transform* piece) {
    // Same drop of 0.4 and same order as the arches in Wall, so the hall lines up with the wall
    // beside it.
    Upright(piece, "Ticket Hall", "station/start_tickets.svg", {0, -0.4f, 0}, Order::Back);
}

void EndPiece(Engine::Transform* piece) {
    // Relative to the signal on the far platform's edge.
    Upright(piece, "Red Signal", "station/signal_red.svg", {0, 0, 0}, FarFittings);
    // Measured from EndPlain's place at depth 7.0, the -2.4 lands at 4.6, close to the track's
    // centre at 4.8.
    Upright(piece, "Buffer Stop", "station/buffer_stop.svg", {-0.4f, Track, -2.4f}, OnTrack);
    // One order above the buffer stop, so the train covers it where they overlap.
    Upright(piece, "Train", "station/end_train.svg", {8.8f, Track - 0.1f, -2.3f}, OnTrack + 1);
}

} // namespace

// The style is built on the first call and lives until the program ends, so callers may keep the
// reference.
const EnvironmentStyle& StationStyle() {
    static const EnvironmentStyle style{"station", Backdrop, Chunk, StartPiece, EndPiece};
    return style;
}

} // namespace ArenaContent
