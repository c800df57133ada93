#pragma once
// The arena camera's preset views and its rig. The fighters are flat puppets about 2 units tall
// standing on y = 0 at x = -1.5 (player) and 1.5 (enemy); the board covers the lower 45 % of the
// portrait screen, so every view keeps the fighters' feet above it and their heads below the
// health bars.
#include "fight/CameraStates.h"

#include <vector>

namespace ArenaContent {

// The nine views in the order of Belmaro::CameraView: 0 the fight, 1 and 5 finishing blows that
// knock out, 2 the intro and result view, 3 the lost fight, 4 and 6 finishing blows that do not
// knock out, 7 and 8 ordinary knockouts (the first of a pair films the player's blow).
std::vector<Belmaro::CameraStateInfo> CameraPresets();

// The rig (CameraStates with the presets, at view 0) and its perspective camera, tagged
// "MainCamera". Inactive.
Belmaro::CameraStates* BuildCameraRig();

} // namespace ArenaContent
