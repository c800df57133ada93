#pragma once
// The designer-data checks made at load, after reading: cross references (environments, skins,
// attack numbers, card kinds), level and board consistency, fighter and outfit ids. Values the
// game would index with are repaired so play can go on (each repair is said in its message);
// everything else is only reported, for the runtime's own fallbacks.
#include "game/DatabaseReport.h"
#include "game/GameDatabase.h"

namespace Belmaro {

class DatabaseValidator {
public:
    // Largest board side accepted; larger ones are cut down.
    static constexpr int MaxBoardSide = 16;

    static void Validate(GameDatabase& database, DatabaseReport& report);
};

} // namespace Belmaro
