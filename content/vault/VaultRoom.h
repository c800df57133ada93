#pragma once
// The vault room as the game shows it: a steel vault behind a 3 x 3 grid of chestboxes, the
// next fighter's picture in a gold frame above them with its shard count, and the key row
// below, seen through the room's own camera. The room and its overlay dialogs are built
// inactive; the caller places them (the main scene, or the "vault" development scene).
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "screens/DialogFighterUnlocked.h"
#include "vault/DialogVault.h"
#include "vault/DialogVaultKey.h"
#include "vault/Vault.h"

namespace VaultContent {

// The room draws on this layer, seen by its own camera only.
inline constexpr int VaultLayer = 9;
// Where the room stands in the world: far from the arena and the board.
inline constexpr Engine::Vector3 RoomPosition{600, 0, 0};
// Chestboxes in the grid.
inline constexpr int ChestboxCount = 9;

// The room with its camera (depth above the game's), inactive.
Belmaro::Vault* BuildVaultRoom();

// The vault dialog (caption and more-keys button) on a canvas layer under `parent`, inactive.
Belmaro::DialogVault* BuildDialogVault(Engine::Transform* parent);
// The key dialog: a holder per possible key and the close button, inactive.
Belmaro::DialogVaultKey* BuildDialogVaultKey(Engine::Transform* parent);
// The fighter-unlocked dialog, inactive.
Belmaro::DialogFighterUnlocked* BuildDialogFighterUnlocked(Engine::Transform* parent);

} // namespace VaultContent

namespace Belmaro {
class MainManager;
}

namespace VaultContent {

// The room and its three dialogs (on a canvas of their own, over the HUD) in the main scene,
// assigned to its manager.
void AddVaultToMainScene(Belmaro::MainManager* manager);
// The autoplay bot's hands in the room and its dialogs, on `host`.
void AddVaultAutoplay(Engine::GameObject* host, Belmaro::Vault* room, Belmaro::DialogVault* vaultDialog,
                      Belmaro::DialogVaultKey* keyDialog, Belmaro::DialogFighterUnlocked* unlocked);

} // namespace VaultContent
