/*
 * Runs the offer of an outfit on the win screen, which the player either claims by watching a
 * rewarded ad or loses. OnOpen clears the decision flags and fills in the picture, the name and
 * the dressed figure from the outfit Game currently offers; OnOpenOver then fades in the text for
 * declining. ClaimPressed shows the ad, and its result leads to ClaimIt or LoseIt. These two share
 * decided_, so only the first to run per opening takes effect. Both reset the progress, update the
 * win dialog behind, move on to the next offer, save and close, and OnCloseOver hands control back
 * to the win dialog.
 */
#include "screens/DialogClaimOutfit.h"

#include "board/BoardArt.h"
#include "flow/FlowSounds.h"
#include "flow/MainManager.h"
#include "game/App.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "game/OrvexApp.h"
#include "screens/DialogFighters.h"
#include "screens/DialogGameWon.h"
#include "screens/FighterPage.h"
#include "screens/OutfitProgress.h"
#include "tween/Tweening.h"

namespace Belmaro {

namespace {

const FighterSkin* OfferedOutfit() {
    return GameDatabase::Global().GetOutfit(Game::NextToUnlockOutfitFighterId, Game::NextToUnlockOutfitId);
}

void SetShown(const Engine::Ref<Engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

// Unlocks the offered outfit through its card when the fighters dialog has one, else in the
// saved state directly: a claim is never lost for want of a card.
void UnlockOffered(int fighterId, int outfitId) {
    MainManager* main = MainManager::Inst.get();
    auto* roster = main ? dynamic_cast<DialogFighters*>(main->DialogFighters.get()) : nullptr;
    FighterPage* page = roster ? roster->Page(fighterId) : nullptr;
    // Outfit ids index the page's cards: with three cards, id 3 or an empty slot falls through to
    // the saved state below.
    if (page && outfitId >= 0 && outfitId < static_cast<int>(page->OutfitCards.size()))
        if (OutfitCard* card = page->OutfitCards[static_cast<size_t>(outfitId)].get()) {
            card->UnlockOutfit();
            return;
        }
    if (FighterInfo::Skin* skin = SavedOutfit(fighterId, outfitId)) {
        skin->Unlocked = true;
        Game::SaveData(true, true);
    }
}

} // namespace

void DialogClaimOutfit::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("Outfit", Outfit);
    group.Field("LoseItText", LoseItText);
    group.Heading("Display");
    group.Field("DressableCharacter", DressableCharacter);
}

// Gives null when there is no main manager or its win dialog is of another type, so each caller
// checks the result before using it.
DialogGameWon* DialogClaimOutfit::WonDialog() const {
    MainManager* main = MainManager::Inst.get();
    return main ? dynamic_cast<DialogGameWon*>(main->DialogGameWon.get()) : nullptr;
}

void DialogClaimOutfit::OnOpen() {
    // The dialog can be opened again for another offer, so the choice made last time must not
    // block this one.
    decided_ = false;
    adPending_ = false;
    const FighterSkin* outfit = OfferedOutfit();
    if (Engine::Image* image = Outfit.get())
        image->sprite = outfit ? BoardArt::Load(outfit->SpriteUnlocked) : nullptr;
    if (Engine::Text* name = OutfitName.get()) {
        // The id is used as an index only when it lies between 0 and the number of fighters;
        // otherwise the name stays empty.
        const Fighter* fighter =
            GameDatabase::Global().Fighters.size() > static_cast<size_t>(Game::NextToUnlockOutfitFighterId) &&
                    Game::NextToUnlockOutfitFighterId >= 0
                ? &GameDatabase::Global().Fighters[static_cast<size_t>(Game::NextToUnlockOutfitFighterId)]
                : nullptr;
        name->text = outfit && fighter ? fighter->FighterName + " - " + outfit->SkinName : std::string();
    }
    if (CharacterCustomisation* figure = DressableCharacter.get()) {
        const SkinThemes* skin = outfit ? GameDatabase::Global().FindSkin(outfit->TheSkin) : nullptr;
        figure->SetSkin(skin, Game::NextToUnlockOutfitFighterId, Game::NextToUnlockOutfitId, true);
    }
    if (Engine::Text* text = LoseItText.get()) {
        // A fade left from an earlier opening would go on raising the alpha after it is cleared,
        // so it is stopped first.
        Tweening::DOKill(text);
        text->color = Engine::Color(1, 1, 1, 0);
    }
}

void DialogClaimOutfit::OnOpenOver() {
    Engine::Text* text = LoseItText.get();
    if (!text) return;
    Tweening::DOKill(text);
    text->color = Engine::Color(1, 1, 1, 0);
    // The fade holds a plain pointer to the text; making the text its target is what lets the
    // DOKill calls here and in OnOpen stop it.
    Tweening::To([text] { return text->color; }, [text](Engine::Color c) { text->color = c; },
                 Engine::Color::white(), LoseItFade)
        .SetDelay(GameDatabase::Global().NoThanksDelay)
        .SetTarget(text);
}

void DialogClaimOutfit::ClaimPressed() {
    // One ad for one offer: a second press while it plays, or after the choice, does nothing.
    if (adPending_ || decided_) return;
    adPending_ = true;
    // The ad's answer may come after the dialog is gone, so the callback holds a reference it can
    // test.
    Engine::Ref<DialogClaimOutfit> self(this);
    App::ShowRewardedAd(OrvexApp::AD_REWARD_CLAIM_OUTFIT, [self](bool rewarded) {
        if (!self) return;
        self->adPending_ = false;
        if (rewarded) {
            self->ClaimIt();
        } else {
            // An ad that ends without a reward counts as declining: the offer is lost and cannot
            // be tried again in this opening.
            self->LoseIt();
        }
    });
}

void DialogClaimOutfit::ClaimIt() {
    if (decided_) return;
    // Set before any other work, so a repeated call cannot unlock, save or close twice.
    decided_ = true;
    // Copied up front so that the picture, the unlock and the change of fighter all use the same
    // outfit. SetNextOutfitToUnlock must stay after these steps, as it changes what is on offer.
    const int fighterId = Game::NextToUnlockOutfitFighterId, outfitId = Game::NextToUnlockOutfitId;
    Game::SetOutfitProgress(0);
    if (DialogGameWon* won = WonDialog()) {
        if (OutfitProgress* bar = won->OutfitProgress.get()) {
            bar->IsOutfitClaimed = true;
            SetShown(bar->NewOuttfit, false);
            SetShown(bar->OutfitUnlocked, true);
        }
        won->AnimateNoThanks();
        if (Engine::Image* picture = won->NextOutfitToUnlock.get())
            if (const FighterSkin* outfit = GameDatabase::Global().GetOutfit(fighterId, outfitId))
                picture->sprite = BoardArt::Load(outfit->SpriteUnlocked);
    }
    UnlockOffered(fighterId, outfitId);
    // The new outfit is put on at once only if its fighter is already unlocked; for a locked
    // fighter the outfit is unlocked but the current fighter stays.
    if (fighterId >= 0 && fighterId < static_cast<int>(Game::Fighters.size()) &&
        Game::Fighters[static_cast<size_t>(fighterId)].Unlocked)
        if (MainManager* main = MainManager::Inst.get()) main->ChangeFighter(fighterId, outfitId);
    Game::SetNextOutfitToUnlock(false);
    Game::SaveData(true, true);
    // Closes with 1 for a claim, while LoseIt closes with 0, so the result tells the two outcomes
    // apart.
    Close(1);
    FlowSounds::uiWhoosh();
}

void DialogClaimOutfit::LoseIt() {
    if (decided_) return;
    decided_ = true;
    Game::SetOutfitProgress(0);
    DialogGameWon* won = WonDialog();
    if (won) {
        won->AnimateNoThanks();
        // Unlike a claim, which leaves the bar as it is and swaps its labels, a loss puts the bar
        // back to empty.
        if (OutfitProgress* bar = won->OutfitProgress.get()) bar->SetProgress(0);
    }
    // Has to come before the picture is set: OfferedOutfit reads Game's ids afresh, so the win
    // dialog then shows the locked art of the offer that follows, not of the one just lost.
    Game::SetNextOutfitToUnlock(true);
    if (won)
        if (Engine::Image* picture = won->NextOutfitToUnlock.get())
            if (const FighterSkin* outfit = OfferedOutfit())
                picture->sprite = BoardArt::Load(outfit->SpriteLocked);
    Game::SaveData(true, true);
    FlowSounds::uiWhoosh();
    Close(0);
}

// Runs for either result, so the win dialog becomes usable again whether the outfit was claimed or
// lost.
void DialogClaimOutfit::OnCloseOver() {
    if (DialogGameWon* won = WonDialog()) {
        won->OutfitPopupActive = false;
        won->SetInteractive(true);
    }
}

} // namespace Belmaro
