// A level's fights without the start screen ("--scene fight"): the real main scene with every
// dialog but the start screen, so the level flow plays the first level at once; won and lost
// dialogs, the next level and the vault follow as in the game.
#include "board/BoardAutoplay.h"
#include "engine/core/Scene.h"
#include "main/MainScene.h"
#include "scenes/ContentScenes.h"

namespace {

void Build(Engine::Scene&) {
    MainContent::MainSceneOptions options;
    options.autoplay = Belmaro::BoardAutoplay::Requested();
    options.startScreen = false;
    MainContent::BuildMainScene(
        [](Engine::GameObject* root) { return root->AddComponent<Belmaro::MainManager>(); }, options);
}

} // namespace

namespace ContentScenes {

void RegisterFight() {
    Engine::Scenes::Register("fight", Build);
}

} // namespace ContentScenes
