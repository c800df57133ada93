#include "game/SaveReset.h"

#include "engine/core/Debug.h"
#include "game/App.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "serialization/AtomicFile.h"

#include <string>

namespace Belmaro {

bool SaveReset::DeleteSavesAndRestoreDefaults() {
    // Nothing written from the old state after this point.
    Game::DataSaveRequested = false;
    Game::TimeSaveRequested = false;
    bool removed = true;
    for (const auto& path : {Game::GetSaveFilePath(), Game::GetTimeSaveFilePath()}) {
        std::string error;
        if (!Engine::AtomicFile::Remove(path, error)) {
            Engine::Debug::LogWarning("The save could not be removed: " + error);
            removed = false;
        }
    }
    GameDatabase::Global().ResetUnlockedOutfitAndFighters();
    Game::Fighters.clear();
    App::RestoreSavedState();
    Game::CurrentEnemy = 0;
    Game::AdaptiveFailureCount = 0;
    Game::RetriesPerLevelLeft = 0;
    Game::TimeoutCoinsReady = false;
    // A removed file is written afresh, as on a first launch; one that could not be removed is
    // left alone.
    if (removed) Game::SaveDataImmediate(true);
    return removed;
}

} // namespace Belmaro
