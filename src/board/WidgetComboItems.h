#pragma once
// One objective tile of the combo widget.
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/ComboItems.h"

namespace Belmaro {

struct WidgetComboItems {
    Engine::Ref<Engine::Transform> WidgeContent;
    CellItems ItemId = CellItems::Pizza;
    int Count = 0; // cards still to collect
    bool IsActive = true;
    Engine::Ref<Engine::SpriteRenderer> Icon;
    Engine::Ref<Engine::SpriteRenderer> Shadow;
    Engine::Ref<Engine::SpriteRenderer> Tick;
    Engine::Ref<Engine::TextMesh> CountText;
};

} // namespace Belmaro
