#pragma once
// What content/ provides for the game database's asset names, by the rules of the code that uses
// each kind: sprites by the board art look-up (BoardArt), card and floating text templates by
// their registries, environment pieces by the arena's builders, outfit meshes by the fighters'
// rig (every part picture of the mesh's slot, art and side rim). Installed as the database's
// resolver by InstallResolver, so the database the game loads is checked once (DatabaseAssets).
#include "game/DatabaseAssets.h"

#include <string_view>

namespace Belmaro::ContentAssets {

bool Resolves(AssetKind kind, std::string_view name);
// Makes Resolves the database's resolver; before the database's first load, so that load is checked.
void InstallResolver();

} // namespace Belmaro::ContentAssets
