/*
 * Resolves a fighter's saved Id to its entry in the global database.
 */
#include "game/FighterInfo.h"

#include "game/GameDatabase.h"

namespace Belmaro {

const Fighter* FighterInfo::Data() const {
    return GameDatabase::Global().GetFighter(Id);
}

} // namespace Belmaro
