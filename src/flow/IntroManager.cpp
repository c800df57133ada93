/*
 * Shows an intro while the main scene loads, then hands over to it. A coroutine loads the scene
 * and sets ActualLoadingDone, while FirstUpdate runs a timer that fills the bar and sets
 * FalseLoadingDone. When both flags are set, OnDoneLoading starts the main manager and plays the
 * fade, whose end activates the main scene and unloads the intro. LoadingProgressBar is a separate
 * bar that shows progress by its width.
 */
#include "flow/IntroManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "flow/LoadingProgressBar.h"
#include "flow/MainManager.h"
#include "screens/ProgressBar2.h"

#include <algorithm>

namespace Belmaro {

void IntroManager::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("Bar", Bar);
    group.Field("Anim", Anim);
    group.Heading("Settings");
    group.Value("LoadedScene");
    group.Value("FalseLoadingTime");
}

void IntroManager::FirstAwake() {
    Inst.Reset(this);
}

void IntroManager::FirstStart() {
    if (ProgressBar2* bar = Bar.get()) bar->SetProgress(0);
    StartCoroutine(LoadSceneAsync());
}

Engine::Coroutine IntroManager::LoadSceneAsync() {
    // The bar is drawn once before the main scene's build takes its frame.
    co_await Engine::NextFrame();
    // On this exit ActualLoadingDone stays false, so the intro remains on screen with its bar
    // filling up.
    if (!Engine::Scenes::Exists(LoadedScene)) {
        Engine::Debug::LogError("The scene <b>" + LoadedScene + "</b> to load does not exist", this);
        co_return;
    }
    // Additive loading keeps the intro scene alive, so its bar and fade can go on beside the new
    // scene.
    Engine::Scene* scene = Engine::Scenes::LoadScene(LoadedScene, Engine::LoadSceneMode::Additive);
    // The build comes to life in the frame it was made; done from the next one on.
    while (!scene || !scene->isLoaded())
        co_await Engine::NextFrame();
    ActualLoadingDone = true;
}

void IntroManager::FirstUpdate() {
    if (!FalseLoadingDone) {
        FalseLoadingTimeElapsed += Engine::Time::deltaTime;
        if (FalseLoadingTimeElapsed >= FalseLoadingTime) {
            FalseLoadingTimeElapsed = FalseLoadingTime;
            FalseLoadingDone = true;
        }
        if (ProgressBar2* bar = Bar.get())
            bar->SetProgress(FalseLoadingTime > 0 ? FalseLoadingTimeElapsed / FalseLoadingTime : 1.0f);
    }
    if (FalseLoadingDone && ActualLoadingDone && !TransitionActivated) {
        // Set before the call so that later updates, which still see both flags, cannot start the
        // transition again.
        TransitionActivated = true;
        OnDoneLoading();
    }
}

void IntroManager::OnDoneLoading() {
    if (ProgressBar2* bar = Bar.get()) bar->SetProgress(1);
    if (MainManager* main = MainManager::Inst.get()) main->Run();
    // The fade may end after this manager is gone, so the callback holds a reference it can test
    // instead of a bare this.
    Engine::Ref<IntroManager> self(this);
    auto done = [self] {
        if (self) self->SwitchToMainScene();
    };
    if (Keel::AnimationController* anim = Anim.get()) {
        anim->Play(std::optional<std::string>(FadeOutClipName), done);
    } else {
        // With no animation to wait for, the switch happens at once.
        done();
    }
}

void IntroManager::SwitchToMainScene() {
    // The intro's scene is fetched first and unloaded last, after the main scene has become the
    // active one.
    Engine::Scene* intro = gameObject()->scene();
    if (Engine::Scene* main = Engine::Scenes::GetSceneByName(LoadedScene))
        Engine::Scenes::SetActiveScene(main);
    if (intro) Engine::Scenes::UnloadScene(intro);
}

// ---- Loading bar ----------------------------------------------------------------------------------

void LoadingProgressBar::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("Bar", Bar);
    group.Heading("Settings");
    group.Value("BarSizeMin");
}

void LoadingProgressBar::Construct() {
    if (Engine::RectTransform* bar = Bar.get()) {
        // The width found here counts as the full bar, so it must be read before SetProgress first
        // changes it.
        barSizeMax_ = bar->sizeDelta().x;
        measured_ = true;
    }
}

void LoadingProgressBar::SetProgress(float progress) {
    Engine::RectTransform* bar = Bar.get();
    if (!bar) return;
    if (!measured_) Construct();
    progress = std::clamp(progress, 0.0f, 1.0f);
    Engine::Vector2 size = bar->sizeDelta();
    // With a minimum of 20 and a full width of 220, progress 0.25 gives 20 + 0.25 * 200 = 70; zero
    // progress still shows the minimum.
    size.x = BarSizeMin + progress * (barSizeMax_ - BarSizeMin);
    bar->SetSizeDelta(size);
}

} // namespace Belmaro
