/*
 * Shows one fighter's picture and name, and equips that fighter when the button is pressed.
 * SetFighter must come before the button, because it stores the id that EquipCurrentFighter hands
 * on with outfit 0.
 */
#include "screens/DialogFighterUnlocked.h"

#include "board/BoardArt.h"
#include "flow/MainManager.h"
#include "game/Game.h"

namespace Belmaro {

void DialogFighterUnlocked::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("FighterImage", FighterImage);
}

void DialogFighterUnlocked::SetFighter(const FighterInfo& fighter) {
    currentlyUnlockedFighter_ = fighter.Id;
    const Fighter* data = fighter.Data();
    if (FighterImage) {
        const FighterSkin* first =
            data && !data->FighterVisuals.empty() ? &data->FighterVisuals.front() : nullptr;
        // A fighter without data or outfits clears the picture, so the previous fighter's does not
        // stay up.
        FighterImage->sprite = first ? BoardArt::Load(first->SpriteUnlocked) : nullptr;
    }
    if (FighterName) FighterName->text = data ? data->FighterName : std::string();
}

void DialogFighterUnlocked::EquipCurrentFighter() {
    if (MainManager* main = MainManager::Inst.get()) main->ChangeFighter(currentlyUnlockedFighter_, 0);
    Game::SaveData(true, Game::TimeSaveRequested);
    Close(0);
}

} // namespace Belmaro
