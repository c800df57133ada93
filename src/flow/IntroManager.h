#pragma once
// The intro scene's manager: the loading bar fills for at least FalseLoadingTime seconds while
// the main scene loads in addition to this one; when both are done it hands over to the main
// scene's manager (Run), plays its fade-out and unloads the intro scene.
#include "engine/core/Coroutine.h"
#include "framework/SceneManager.h"
#include "framework/ui/AnimationController.h"

#include <string>

namespace Belmaro {

class ProgressBar2;

class IntroManager : public Keel::SceneManager {
public:
    static inline Engine::Ref<IntroManager> Inst;

    Engine::Ref<ProgressBar2> Bar;
    Engine::Ref<Keel::AnimationController> Anim;
    std::string LoadedScene = "Main";
    float FalseLoadingTime = 3.0f;

    bool ActualLoadingDone = false;
    bool FalseLoadingDone = false;
    bool TransitionActivated = false;
    float FalseLoadingTimeElapsed = 0.0f;

    static constexpr const char* FadeOutClipName = "IntroFadeOut";

    void FirstAwake() override;
    void FirstStart() override;
    void FirstUpdate() override;
    void DeclareFields(Keel::ConstructionGroup& group) override;

    // Loading and the minimum time are both done: the main scene takes over.
    virtual void OnDoneLoading();
    // The main scene becomes the active one and this scene is unloaded.
    void SwitchToMainScene();

protected:
    // Loads LoadedScene in addition to the open scene, over frames; sets ActualLoadingDone.
    virtual Engine::Coroutine LoadSceneAsync();
};

} // namespace Belmaro
