#pragma once
// Decorative motion that carries no game state: a looping blend shape, blinking eyes and random
// idle variations of animated models.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "tween/Ease.h"

#include <string>

namespace Belmaro {

// Swings the first blend shape of a mesh from 0 to maxFloat and back, for ever.
class BlendShapeLooper : public Engine::Component {
public:
    float maxFloat = 100.0f;
    float loopTime = 0.5f;
    Tweening::Ease easeType = Tweening::Ease::InOutQuad;
    Engine::Ref<Engine::SkinnedMeshRenderer> mySkinnedMesh; // its own when not set

    float targetFloat = 0.0f;

    void Awake() override;
    void Update() override;
};

// A pair of eyes that stays open BlinkCount seconds, then shuts for a tenth of that. Drawn only
// when the configuration's CharacterEyes is not 0.
class Blinking : public Engine::Component {
public:
    Engine::Ref<Engine::SpriteRenderer> EyeMeshHolder; // whose picture is swapped
    Engine::Ref<Engine::Renderer> EyeRenderer;
    Engine::SpritePtr IdleEyes;
    Engine::SpritePtr BlinkedEyes;
    float BlinkCount = 3.0f; // seconds of open eyes

    float BlinkTimer = 0.0f;

    // Shows or hides the eyes by the configuration; the debug panel runs it again when it
    // switches the setting.
    void SetUp();

    void Start() override { SetUp(); }
    void Update() override;
};

// Plays an animated model's idle from a random point and now and then picks a variation.
class RandomAnimationController : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> TargetAnimatorController;
    std::string AnimationFloatName;
    std::string AnimationTriggerName;
    int MaximumAnimationValue = 0;
    Engine::Vector2 ChangeInterval{3.0f, 6.0f}; // seconds, min and max
    bool BirdRandomiser = false;                // the float only, no trigger

    float PassedIntervalTime = 0.0f;
    float ChosenTimeInterval = 0.0f; // 0: the first variation comes on the first frame

    void ChangeAnimation();

    void Start() override;
    void Update() override;
};

} // namespace Belmaro
