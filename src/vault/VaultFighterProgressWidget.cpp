/*
 * Shows how far a fighter is from being unlocked: a locked and an unlocked picture share one
 * place, and the mask's vertical scale follows the progress. SetFighter picks and places the
 * pictures, while SetProgress moves the mask and writes the text; neither needs the other to run
 * first.
 */
#include "vault/VaultFighterProgressWidget.h"

#include "board/BoardArt.h"
#include "engine/core/Debug.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "tween/TransformTweens.h"

#include <algorithm>
#include <cmath>

namespace Belmaro {

namespace {

// Whole numbers, no separators ("F0").
std::string F0(float v) {
    // Rounds to the nearest whole number, halves away from zero: 2.5 gives "3".
    return Engine::ToText(static_cast<long long>(std::lround(v)));
}

} // namespace

void VaultFighterProgressWidget::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("ImageLocked", ImageLocked);
    group.Field("ImageUnlocked", ImageUnlocked);
    group.Field("Mask", Mask);
    group.Field("ProgressText", ProgressText);
}

void VaultFighterProgressWidget::Destruct() {
    uncover_.Kill();
}

void VaultFighterProgressWidget::SetFighter(const FighterInfo& fighter) {
    const Fighter* data = fighter.Data();
    const FighterSkin* first =
        data && !data->FighterVisuals.empty() ? &data->FighterVisuals.front() : nullptr;
    Engine::SpritePtr locked, unlocked;
    if (first) {
        locked = BoardArt::Load(first->SpriteLocked, ImageLocked ? ImageLocked->sprite : nullptr);
        unlocked = BoardArt::Load(first->SpriteUnlocked, ImageUnlocked ? ImageUnlocked->sprite : nullptr);
    }
    // A fighter without visuals clears both pictures, so the previous fighter's do not stay.
    if (ImageLocked) ImageLocked->sprite = locked;
    if (ImageUnlocked) ImageUnlocked->sprite = unlocked;
    if (locked && unlocked) {
        SetOffset(fighter.Id);
    } else {
        Engine::Debug::LogWarning("Fighter " + (data ? data->FighterName : Engine::ToText(fighter.Id)) +
                                      " doesn't have all the default skin icons assigned",
                                  this);
    }
}

void VaultFighterProgressWidget::SetOffset(int fighterId) {
    const auto& fighters = GameDatabase::Global().Fighters;
    // An id outside the database leaves the pictures where they are.
    if (fighterId < 0 || fighterId >= static_cast<int>(fighters.size())) return;
    const Fighter& f = fighters[static_cast<size_t>(fighterId)];
    // Offsets are added to the stored defaults, not to the current values, so repeated calls do
    // not build up.
    const Engine::Vector3 scale = defaultScale + Engine::Vector3::one() * f.VaultScaleOffset;
    const Engine::Vector3 pos = defaultPos + Engine::Vector3{f.VaultXPositionOffset, 0, 0};
    for (Engine::SpriteRenderer* image : {ImageLocked.get(), ImageUnlocked.get()}) {
        if (!image) continue;
        image->transform()->SetLocalScale(scale);
        image->transform()->SetLocalPosition(pos);
    }
}

void VaultFighterProgressWidget::SetProgress(float progress) {
    const float need = Game::CurrentFighterUnlockProgressCount();
    // Extra progress is cut to the need: 7 of 5 shows as "5/5".
    const float shown = std::min(progress, need);
    // A fighter that needs no shards (or a need the save made odd) shows as complete.
    const float ratio = need > 0 ? std::clamp(shown / need, 0.0f, 1.0f) : 1.0f;
    // Unfinished progress uses only nine tenths of the scale, so a nearly full bar cannot pass for
    // a full one: 3 of 4 gives 0.675, and 4 of 4 gives 1.
    targetUncover_ = ratio == 1.0f ? 1.0f : 0.9f * ratio;
    uncover_.Kill();
    if (Engine::Transform* mask = Mask.get()) {
        // The time grows with the ratio, not with the distance left to move: a ratio of 0.5 at
        // speed 2 takes 0.25 s. A speed of 0 or less gives no duration and avoids the division.
        const float duration = UncoverSpeed > 0 ? ratio / UncoverSpeed : 0.0f;
        uncover_ = Tweening::DOScaleY(mask, targetUncover_, duration).SetEase(Tweening::Ease::OutBack);
    }
    if (ProgressText) ProgressText->text = F0(shown) + "/" + F0(need);
}

} // namespace Belmaro
