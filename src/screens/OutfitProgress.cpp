/*
 * Moves the bar toward the game's outfit progress a little each frame once filling is allowed, and
 * drops straight to it when the bar stands higher.
 */
#include "screens/OutfitProgress.h"

#include "engine/core/Time.h"
#include "framework/DelayedAction.h"
#include "game/Game.h"

#include <algorithm>

namespace Belmaro {

void OutfitProgress::SetCanIncreaseProgress(bool val) {
    // Only the latest call takes effect: a wait still running is dropped.
    delay_.Kill();
    Engine::Ref<OutfitProgress> self(this);
    delay_ = com::DelayedAction(FillDelay, [self, val] {
        if (self) self->CanIncreaseProgress = val;
    });
}

void OutfitProgress::Update() {
    if (IsOutfitClaimed) return;
    const float target = Game::OutfitProgress;
    if (progress < target && CanIncreaseProgress) {
        SetProgress(std::min(target, progress + FillSpeed * Engine::Time::deltaTime));
    } else if (progress > target) {
        SetProgress(target);
    }
}

} // namespace Belmaro
