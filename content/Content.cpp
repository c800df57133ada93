/*
 * Runs the content's registrations as one flat list of calls that keeps no state and returns no
 * result. New content reaches the game by gaining a line in RegisterAll, with template sets placed
 * before the InstallResolver call.
 */
#include "Content.h"

#include "arena/HudTemplates.h"
#include "assets/ContentAssets.h"
#include "board/BoardTemplates.h"
#include "scenes/ContentScenes.h"

namespace Content {

void RegisterAll() {
    BoardContent::RegisterCardTemplates();
    ArenaContent::RegisterFloatingTexts();
    Belmaro::ContentAssets::InstallResolver();

    ContentScenes::RegisterIntro();
    ContentScenes::RegisterMain();
    ContentScenes::RegisterFight();
    ContentScenes::RegisterStart();
    ContentScenes::RegisterVault();
    ContentScenes::RegisterBoard();
    ContentScenes::RegisterCellField();
    ContentScenes::RegisterDialogs();
    ContentScenes::RegisterArena();
    ContentScenes::RegisterFighters();
    ContentScenes::RegisterHud();
    ContentScenes::RegisterDevelopment();
    ContentScenes::RegisterShowcase();
}

} // namespace Content
