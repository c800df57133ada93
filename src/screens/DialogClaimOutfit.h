#pragma once
// Offered by the level-won dialog when its outfit bar is full: the next outfit, claimed by
// watching a rewarded ad or let go (the offer then moves on to the next outfit).
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fight/CharacterCustomisation.h"
#include "framework/ui/Dialog.h"

namespace Belmaro {

class DialogGameWon;

class DialogClaimOutfit : public Keel::UI::Dialog {
public:
    Engine::Ref<Engine::Image> Outfit;
    Engine::Ref<Engine::Text> LoseItText;
    Engine::Ref<CharacterCustomisation> DressableCharacter; // optional display figure
    Engine::Ref<Engine::Text> OutfitName;                   // optional: the outfit's and fighter's names

    static constexpr float LoseItFade = 1.0f;

    // The claim control: the rewarded ad; rewarded claims, anything else lets the outfit go.
    void ClaimPressed();
    void ClaimIt();
    void LoseIt();

    void DeclareFields(Keel::ConstructionGroup& group) override;

protected:
    void OnOpen() override;
    void OnOpenOver() override;
    void OnCloseOver() override;

private:
    DialogGameWon* WonDialog() const;
    bool decided_ = false; // claimed or let go on this opening
    bool adPending_ = false;
};

} // namespace Belmaro
