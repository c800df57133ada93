#pragma once
// The arena's environments, built from the game database's environment records: each record's
// art names ("env/desert/chunk_0", "env/desert/start", ...) pick the pieces of its environment's
// builder. Each builder returns a fresh inactive hierarchy; the caller places and activates it.
#include "game/EnvironmentData.h"
#include "scenery/Clouds.h"
#include "scenery/Environment.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ArenaContent {

// What an environment's builder fills in below the environment's root.
struct EnvironmentPieces {
    Engine::Transform* root = nullptr;    // the environment's root
    std::vector<Belmaro::Clouds*> clouds; // its cloud layers
};

// One environment's art: its backdrop (the parts that never pan), chunk k of its street, and its
// start and end pieces. A chunk holds a child "Props" (its PropsAnimation's props), and the chunks
// that hold the plain pieces the start and end pieces replace name them "StartPlain" and
// "EndPlain".
struct EnvironmentStyle {
    std::string folder; // the art folder of the database's names: "desert" for "env/desert/..."
    std::function<void(Engine::Transform* backdrop, EnvironmentPieces& pieces)> Backdrop;
    std::function<void(Engine::Transform* chunk, int index)> Chunk;
    std::function<void(Engine::Transform* piece)> StartPiece;
    std::function<void(Engine::Transform* piece)> EndPiece;
};

const std::vector<EnvironmentStyle>& EnvironmentStyles();
const EnvironmentStyle* FindEnvironmentStyle(std::string_view folder);

const EnvironmentStyle& DesertStyle();
const EnvironmentStyle& OfficeStyle();
const EnvironmentStyle& StationStyle();

// The kinds of piece an environment record names.
enum class PieceKind { Backdrop, Chunk, Start, End };
// True when a builder makes the piece `artName` names as that kind ("env/desert/chunk_2" as a
// chunk); what BuildEnvironment would report as unknown is false.
bool HasEnvironmentPiece(std::string_view artName, PieceKind kind);

// One environment below `parent`, inactive, with its chunks laid out as SetEnvironment does;
// `clouds` collects its cloud layers. Names the database gives that no builder knows are
// reported and left out.
Belmaro::EnvironmentItems BuildEnvironment(const Belmaro::EnvironmentData& data, Engine::Transform* parent,
                                           std::vector<Belmaro::Clouds*>& clouds);

// The arena: an Environment holding every environment of the game database (none active yet),
// with its EnemyRoot. `cam` is the camera object that shakes.
Belmaro::Environment* BuildArena(Engine::Transform* cam = nullptr);

} // namespace ArenaContent
