#pragma once
// Keys bound to debug actions; the list is kept while the game runs.
#include "engine/core/KeyCode.h"

#include <vector>

namespace Belmaro {

struct KeyBindedToDebug {
    int DebugID = 0;
    Engine::KeyCode DebugKeyCode = Engine::KeyCode::None;
};

struct BindableDebug {
    std::vector<KeyBindedToDebug> BindedKeys;
};

} // namespace Belmaro
