#pragma once
// The main scene's manager: the hub through which the other parts reach the scene's board,
// cameras and widgets.
#include "engine/Camera.h"
#include "framework/SceneManager.h"
#include "game/Balance.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "game/Level.h"

namespace Belmaro {

class CellField;
class FieldCamera;
class WidgetCombo;

class MainManager : public Keel::SceneManager {
public:
    static inline Engine::Ref<MainManager> Inst;

    Engine::Ref<Engine::Camera> MainCamera;
    Engine::Ref<Belmaro::FieldCamera> FieldCamera;
    Engine::Ref<Belmaro::CellField> Field;
    Engine::Ref<Belmaro::WidgetCombo> WidgetCombo;

    // The level in play: the current level, or its override, in the active levels set.
    const Level* CurrentLevelData() const {
        const int overrideIndex = Balance::Config.GetLevelOverrideIndex(Game::CurrentLevel);
        const int index = overrideIndex != -1 ? overrideIndex : Game::CurrentLevel;
        return GameDatabase::Global().ActiveLevelsSet.GetSequentialAccessLevelData(index);
    }
};

} // namespace Belmaro
