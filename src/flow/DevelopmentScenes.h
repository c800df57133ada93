#pragma once
// The managers of two small development scenes: a board on its own, refilled one pass at a time
// with the space key, and a dialog test bench (key 1 opens the lost dialog, key 2 closes it).
#include "board/ItemTemplate.h"
#include "framework/SceneManager.h"
#include "framework/ui/Dialog.h"

#include <optional>

namespace Belmaro {

class CellField;
class FieldCamera;

class CellFieldSceneManager : public Keel::SceneManager {
public:
    static inline Engine::Ref<CellFieldSceneManager> inst;

    Engine::Ref<CellField> Field;
    std::optional<ItemTemplate> Item0Template;
    Engine::Ref<Belmaro::FieldCamera> Camera; // optional: frames the board once it is built

    void FirstAwake() override;
    void FirstStart() override;
    void FirstUpdate() override;
    void DeclareFields(Keel::ConstructionGroup& group) override;
};

class KeelUIManager : public Keel::SceneManager {
public:
    Engine::Ref<Keel::UI::Dialog> GameLost;

    void FirstUpdate() override;
    // Bound to an animation event of the bench; there is no editor to pause on the desktop.
    void Event0();
    void DeclareFields(Keel::ConstructionGroup& group) override;
};

} // namespace Belmaro
