// The main scene ("Main"): the start screen, the levels, the result dialogs and the vault. The
// intro scene loads it behind its loading bar; started on its own it runs by itself.
#include "board/BoardAutoplay.h"
#include "engine/core/Scene.h"
#include "main/MainScene.h"
#include "scenes/ContentScenes.h"

namespace {

void Build(Engine::Scene&) {
    MainContent::MainSceneOptions options;
    options.autoplay = Belmaro::BoardAutoplay::Requested();
    MainContent::BuildMainScene(
        [](Engine::GameObject* root) { return root->AddComponent<Belmaro::MainManager>(); }, options);
}

} // namespace

namespace ContentScenes {

void RegisterMain() {
    Engine::Scenes::Register("Main", Build);
}

} // namespace ContentScenes
