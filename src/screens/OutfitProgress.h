#pragma once
// The outfit bar of the level-won dialog: set to the progress before the level, it fills up to
// the game's outfit progress once it is allowed to (a second after the dialog opened).
#include "engine/core/GameObject.h"
#include "screens/ProgressBar2.h"
#include "tween/TweenHandle.h"

namespace Belmaro {

class OutfitProgress : public ProgressBar2 {
public:
    bool CanIncreaseProgress = false;
    bool IsOutfitClaimed = false;
    Engine::Ref<Engine::GameObject> OutfitUnlocked; // caption once the outfit is claimed
    Engine::Ref<Engine::GameObject> NewOuttfit;     // caption while it is on offer

    static constexpr float FillSpeed = 0.7f; // progress per second
    static constexpr float FillDelay = 1.0f;

    // After a second, CanIncreaseProgress = val.
    void SetCanIncreaseProgress(bool val);

    void Update() override;

private:
    Tweening::TweenHandle delay_;
};

} // namespace Belmaro
