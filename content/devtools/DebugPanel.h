#pragma once
// The in-game debug panel over the main scene: a button per action in a grid, the switches'
// texts on their buttons, the key bound to each in its corner, a bind mode and the key overlay.
// F1 shows or hides it, Escape hides it. It is a debug-only object: in a normal run it goes a
// second after start unless the remote configuration's EnableDebug allows debugging.
#include "devtools/IngameDebug.h"
#include "engine/core/KeyCode.h"

namespace DevContent {

inline constexpr Engine::KeyCode PanelKey = Engine::KeyCode::F1;

Belmaro::IngameDebug* BuildDebugPanel();

} // namespace DevContent
