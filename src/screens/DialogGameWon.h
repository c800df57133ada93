#pragma once
// The level-won dialog: the level just completed, the enemies beaten, the stage bonus (paid as
// the dialog opens) and the offer to multiply it by watching an ad; the decline shows late. The
// outfit bar fills with the level's gain and, once full, hands over to the claim-outfit dialog.
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/Dialog.h"

namespace Belmaro {

class OutfitProgress;

class DialogGameWon : public Keel::UI::Dialog {
public:
    Engine::Ref<Engine::Text> TextLevel, TextEnemiesDefeated, TextStageBonus, TextAwardButton,
        TextAwardButtonMultiplier, NoThanksText;
    Engine::Ref<Belmaro::OutfitProgress> OutfitProgress;
    Engine::Ref<Engine::Image> NextOutfitToUnlock;
    bool OutfitPopupActive = false;

    // The multiplied bonus an ad would pay, and the plain bonus paid on opening.
    int CalculatedAward() const { return calculatedAward_; }
    int CalculatedAwardNoReward() const { return calculatedAwardNoReward_; }

    static constexpr float NoThanksFade = 1.0f;
    static constexpr float ClaimOutfitDelay = 0.4f;

    // The continue control: the navigation bar comes back and the dialog closes with 0.
    void Close();
    using Keel::UI::Dialog::Close;
    // The decline control shows late: transparent, then opaque after the database's delay.
    void AnimateNoThanks();
    void IncreaseProgressAfterAnimation();
    void CheckIfNeedOpenClaimOutfit();

    void DeclareFields(Keel::ConstructionGroup& group) override;

protected:
    void OnOpen() override;
    void OnOpenOver() override;

private:
    int calculatedAward_ = 0;
    int calculatedAwardNoReward_ = 0;
};

} // namespace Belmaro
