// Two small development scenes: "cellfield" (a board of the default size with one card in the
// spawn row; each press of space runs one refill pass) and "dialogs" (the lost dialog over an
// empty screen: key 1 opens it, key 2 closes it).
#include "flow/DevelopmentScenes.h"
#include "arena/HudTemplates.h"
#include "board/BoardTemplates.h"
#include "board/CellField.h"
#include "board/FieldCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "framework/Ignition.h"
#include "main/ResultDialogs.h"
#include "scenes/ContentScenes.h"

namespace {

using namespace Belmaro;

void BuildCellField(Engine::Scene&) {
    auto* manager =
        Engine::GameObject::Create("CellFieldSceneManager")->AddComponent<CellFieldSceneManager>();
    CellField* field = BoardContent::BuildBoard();
    field->gameObject()->SetActive(true);
    FieldCamera* camera = BoardContent::BuildFieldCamera();
    camera->gameObject()->SetActive(true);
    manager->Field.Reset(field);
    manager->Camera.Reset(camera);
    const auto cards = ItemTemplate::DatabaseCards();
    if (!cards.empty()) manager->Item0Template = cards.front();
    Engine::GameObject::Create("Ignition")->AddComponent<Keel::Ignition>()->ManagerOverride.Reset(manager);
}

void BuildDialogs(Engine::Scene&) {
    auto* manager = Engine::GameObject::Create("KeelUIManager")->AddComponent<KeelUIManager>();
    Engine::Canvas* canvas = ArenaContent::BuildHudCanvas("Dialogs", 50);
    DialogGameLost* lost = MainContent::BuildDialogGameLost();
    lost->transform()->SetParent(canvas->transform(), false);
    manager->GameLost.Reset(lost);
    Engine::GameObject::Create("Ignition")->AddComponent<Keel::Ignition>()->ManagerOverride.Reset(manager);
}

} // namespace

namespace ContentScenes {

void RegisterCellField() {
    Engine::Scenes::Register("cellfield", BuildCellField);
}

void RegisterDialogs() {
    Engine::Scenes::Register("dialogs", BuildDialogs);
}

} // namespace ContentScenes
