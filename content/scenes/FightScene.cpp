// A level's fights on their own ("--scene fight"): the real main scene (arena, board under it,
// fighters, health bars, shouts, damage numbers, coins and saves) with a plain run through the
// level's enemies in place of the start screen, dialogs and vault. With --autoplay the board's
// bot draws the longest chain each move.
#include "board/BoardAutoplay.h"
#include "engine/Scene.h"
#include "main/FightSceneManager.h"
#include "main/MainScene.h"

namespace {

void Build(Engine::Scene&) {
    MainContent::BuildMainScene(
        [](Engine::GameObject* root) { return root->AddComponent<MainContent::FightSceneManager>(); },
        Belmaro::BoardAutoplay::Requested());
}

Engine::SceneRegistrar reg("fight", Build);

} // namespace
