// Loads arbitrary bytes as a game database document. Loading must never crash or throw, and
// what the loader keeps must be stable: written out and loaded again it gives the same database
// without a new repair.
#include "game/DatabaseReader.h"
#include "game/DatabaseValidator.h"
#include "game/DatabaseWriter.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace Belmaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    DatabaseReport report(false);
    GameDatabase db = DatabaseReader::Read(text, report);
    DatabaseValidator::Validate(db, report);

    // Everything the game indexes with must be in range after the repairs.
    for (const LevelsSet* set : {&db.OldLevelSet, &db.NewLevelSet, &db.ActiveLevelsSet}) {
        for (const Level& level : set->Levels) {
            const auto& board = level.CellFieldData;
            if (board.rows < 1 || board.cols < 1 || board.rows > DatabaseValidator::MaxBoardSide ||
                board.cols > DatabaseValidator::MaxBoardSide ||
                board.variables.size() != static_cast<size_t>(board.rows * board.cols)) {
                std::abort();
            }
            for (const ECell& cell : board.variables) {
                if (cell.type != 0 &&
                    (cell.variation < 0 || static_cast<size_t>(cell.variation) >= db.CellItems.size()))
                    std::abort();
                if (cell.type == 0 && (cell.variation < 0 || cell.variation > TileVariationHole))
                    std::abort();
            }
            (void)set->GetSequentialAccessLevelDataIndex(0);
        }
    }
    for (const Fighter& fighter : db.Fighters) {
        for (int attack : fighter.FighterFinishers) {
            if (!db.GetAnimationStep(attack)) std::abort();
        }
    }

    DatabaseReport again(false);
    GameDatabase reloaded = DatabaseReader::Read(DatabaseWriter::Write(db), again);
    DatabaseValidator::Validate(reloaded, again);
    if (!(reloaded == db)) std::abort();
    return 0;
}
