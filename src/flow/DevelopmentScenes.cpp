/*
 * Runs two small test scenes from the keyboard. The first manager builds a board at start, places
 * one card in its top row and then advances it by one DropItems call for each press of space. The
 * second opens and closes a dialog and logs its callbacks. Unset references are tolerated, so a
 * partly filled scene still runs.
 */
#include "flow/DevelopmentScenes.h"

#include "board/Cell.h"
#include "board/CellField.h"
#include "board/FieldCamera.h"
#include "engine/core/Debug.h"
#include "engine/core/Input.h"

namespace Belmaro {

void CellFieldSceneManager::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("Field", Field);
    group.Heading("Cards");
    group.Value("Item0Template");
}

void CellFieldSceneManager::FirstAwake() {
    inst.Reset(this);
}

void CellFieldSceneManager::FirstStart() {
    CellField* field = Field.get();
    if (!field) return;
    // The board is generated first because the camera framing and the spawn cell below read its
    // size.
    field->Generate(field->DefaultWidth, field->DefaultHeight);
    if (Belmaro::FieldCamera* camera = Camera.get()) camera->Frame(static_cast<float>(field->Width));
    // Subscribed before the first card exists, so no stacking can go unreported.
    field->OnItemsStacked.Subscribe(this, [] { Engine::Debug::Log("<color=#00FF00>Stacked</color>"); });
    // One card in the spawn row's first cell: each refill pass drops it one cell further.
    if (Item0Template)
        if (Cell* top = field->GetCell(0, field->Height - 1)) field->CreateItem(*Item0Template, top);
}

void CellFieldSceneManager::FirstUpdate() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Space))
        if (CellField* field = Field.get()) field->DropItems();
}

void KeelUIManager::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("GameLost", GameLost);
}

void KeelUIManager::FirstUpdate() {
    Keel::UI::Dialog* dialog = GameLost.get();
    if (!dialog) return;
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Alpha1))
        dialog->Open(
            Keel::UI::Dialog::DefaultShowTransitionClipName, [] { Engine::Debug::Log("onShowOver"); },
            [](int) { Engine::Debug::Log("onClose"); });
    if (Engine::Input::GetKeyDown(Engine::KeyCode::Alpha2)) dialog->Close(0);
}

void KeelUIManager::Event0() {
    Engine::Debug::Log("Event0 called");
}

} // namespace Belmaro
