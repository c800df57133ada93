#pragma once
// The overlay of the vault room: the caption asking for a chestbox, the more-keys ad button,
// and the way out (through the screen cover, back to the level flow).
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/Dialog.h"

namespace Belmaro {

class DialogVault : public Keel::UI::Dialog {
public:
    Engine::Ref<Engine::RectTransform> ChooseCaseTextRect;
    Engine::Ref<Engine::GameObject> MoreChestRewardButton;

    // The more-keys button.
    void GenerateMoreKeys();
    // The more-keys button instead of the caption and the key row's backdrop, or back.
    void EnableRewardAd(bool doEnable);
    // Closes the dialog; the screen cover then leaves the room.
    void ExitVault();
    void ShowChooseCaseText() {}

    void DeclareFields(Keel::ConstructionGroup& group) override;

protected:
    void OnOpen() override;
    void OnCloseOver() override;
};

} // namespace Belmaro
