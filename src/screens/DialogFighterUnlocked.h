#pragma once
// Shown when the vault completes a fighter: the new fighter's picture and a button that
// equips it.
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/Dialog.h"
#include "game/FighterInfo.h"

namespace Belmaro {

class DialogFighterUnlocked : public Keel::UI::Dialog {
public:
    Engine::Ref<Engine::Image> FighterImage;
    Engine::Ref<Engine::Text> FighterName; // optional: the fighter's name under the picture

    void SetFighter(const FighterInfo& fighter);
    // The dialog's button: the new fighter in its first outfit.
    void EquipCurrentFighter();
    int CurrentlyUnlockedFighter() const { return currentlyUnlockedFighter_; }

    void DeclareFields(Keel::ConstructionGroup& group) override;

private:
    int currentlyUnlockedFighter_ = -1;
};

} // namespace Belmaro
