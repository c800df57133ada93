// The level result and coin dialogs: won, lost, offline coins and the coins-claimed confirmation.
#include "board/BoardArt.h"
#include "engine/render/Sprite.h"
#include "flow/FlowSounds.h"
#include "flow/MainManager.h"
#include "framework/DelayedAction.h"
#include "framework/Extensions.h"
#include "game/App.h"
#include "game/Balance.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "game/OrvexApp.h"
#include "screens/CurrencyVFX.h"
#include "screens/DialogCoinsClaimed.h"
#include "screens/DialogGameLost.h"
#include "screens/DialogGameWon.h"
#include "screens/DialogOfflineCoins.h"
#include "screens/DialogUtil.h"
#include "screens/OutfitProgress.h"
#include "tween/Tweening.h"
#include "tween/Tweens.h"

#include <string>

namespace Belmaro {

namespace {

// Replaces the first {0} only, so "x{0}" with "7" gives "x7"; a pattern without the mark comes
// back unchanged.
std::string Fill(const char* pattern, const std::string& value) {
    std::string s = pattern;
    const size_t at = s.find("{0}");
    if (at != std::string::npos) s.replace(at, 3, value);
    return s;
}

// Transparent white at once, then opaque white over `duration` after `delay`.
void FadeInLate(Engine::Text* text, float delay, float duration) {
    if (!text) return;
    // An earlier fade must end first, or it would go on writing the colour over the new one.
    // SetTarget below ties the new fade to the text so that a later DOKill can find it.
    Tweening::DOKill(text);
    text->color = Engine::Color(1, 1, 1, 0);
    Tweening::To([text] { return text->color; }, [text](Engine::Color c) { text->color = c; },
                 Engine::Color::white(), duration)
        .SetDelay(delay)
        .SetTarget(text);
}

// Takes the flag the other way round from SetActive and skips a control that is not assigned.
void SetHidden(Engine::GameObject* go, bool hidden) {
    if (go) go->SetActive(!hidden);
}

} // namespace

// ---- Level won ------------------------------------------------------------------------------------

void DialogGameWon::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("TextLevel", TextLevel);
    group.Field("TextEnemiesDefeated", TextEnemiesDefeated);
    group.Field("TextStageBonus", TextStageBonus);
    group.Field("TextAwardButton", TextAwardButton);
    group.Field("TextAwardButtonMultiplier", TextAwardButtonMultiplier);
    group.Field("NoThanksText", NoThanksText);
    group.Heading("Outfit");
    group.Field("OutfitProgress", OutfitProgress);
    group.Field("NextOutfitToUnlock", NextOutfitToUnlock);
}

// Works out the award, fills the texts, prepares the outfit bar and credits the plain bonus. The
// bar must take the old outfit progress before the level's share is added, or there would be
// nothing left for it to fill.
void DialogGameWon::OnOpen() {
    SetInteractive(true);
    const MainManager* main = MainManager::Inst.get();
    const Level* level = main ? main->CurrentLevelData() : nullptr;
    // Without a manager or level data the count is 0, and the dialog still opens with a bonus
    // worked out for no enemies.
    const int enemyCount = level ? static_cast<int>(level->Enemies.size()) : 0;
    const int bonus = Balance::LevelCompleteBonus(Game::CurrentLevel, enemyCount);
    // The larger award is the plain bonus times the configured multiplier: a bonus of 50 with a
    // multiplier of 3 offers 150, while 50 is kept as the award without the reward.
    calculatedAward_ = bonus * Balance::Config.RewardMultiplyLevelComplete;
    calculatedAwardNoReward_ = bonus;

    // The won sequence has advanced the level already: this is the number of the level just won.
    if (TextLevel) TextLevel->text = std::to_string(Game::CurrentLevel);
    if (TextEnemiesDefeated) TextEnemiesDefeated->text = Fill("x{0}", std::to_string(enemyCount));
    if (TextStageBonus) TextStageBonus->text = Extensions::ConvertNumber(bonus);
    if (TextAwardButton) TextAwardButton->text = Fill("+{0}", Extensions::ConvertNumber(calculatedAward_));
    if (TextAwardButtonMultiplier) TextAwardButtonMultiplier->text = "BONUS";
    AnimateNoThanks();

    // The namespace is spelled out because the member OutfitProgress hides the type of the same
    // name inside this class.
    if (Belmaro::OutfitProgress* bar = OutfitProgress.get()) {
        bar->IsOutfitClaimed = false;
        // Holds back the bar's Update until the delayed release at the end of this branch;
        // otherwise it would start filling as soon as the progress below is added.
        bar->CanIncreaseProgress = false;
        if (Game::AreAllOutfitsUnlocked()) {
            bar->gameObject()->SetActive(false);
        } else {
            bar->gameObject()->SetActive(true);
            SetHidden(bar->NewOuttfit.get(), false);
            SetHidden(bar->OutfitUnlocked.get(), true);
            // SetProgress ignores a value equal to the current one, so the reset gives it a known
            // start: the bar slides up from empty to the progress before this level.
            bar->FullReset();
            bar->SetProgress(Game::OutfitProgress);
            // Raises the target only. With 0.4 before and a share of 0.2, the bar is set to 0.4
            // and later fills to 0.6 in about 0.3 s.
            Game::AddOutfitProgress(Balance::Config.BaseLevelSkinProgress);
            if (Engine::Image* picture = NextOutfitToUnlock.get()) {
                const auto& fighters = GameDatabase::Global().Fighters;
                const int f = Game::NextToUnlockOutfitFighterId, o = Game::NextToUnlockOutfitId;
                // Both ids are checked against the lists before indexing, negative ones included;
                // if either is out of range the picture keeps the sprite it has.
                if (f >= 0 && f < static_cast<int>(fighters.size()) && o >= 0 &&
                    o < static_cast<int>(fighters[static_cast<size_t>(f)].FighterVisuals.size()))
                    picture->sprite = BoardArt::Load(
                        fighters[static_cast<size_t>(f)].FighterVisuals[static_cast<size_t>(o)].SpriteLocked);
            }
            // Starts the wait after which the bar may fill.
            IncreaseProgressAfterAnimation();
        }
    } else if (!Game::AreAllOutfitsUnlocked()) {
        // Without the bar the progress is still earned.
        Game::AddOutfitProgress(Balance::Config.BaseLevelSkinProgress);
    }

    // The plain bonus is paid on opening, whichever button follows, so leaving the dialog does not
    // lose it.
    Game::AddCoins(calculatedAwardNoReward_);
    FlowSounds::BossThemeOut();
}

void DialogGameWon::OnOpenOver() {
    // Relies on OnOpen having added this level's share, which may have completed the outfit.
    CheckIfNeedOpenClaimOutfit();
}

void DialogGameWon::Close() {
    // The navigation dialog is opened before this one closes; without a manager or navigation
    // dialog this one still closes.
    if (MainManager* main = MainManager::Inst.get())
        if (Keel::UI::Dialog* navigation = main->DialogNavigation.get())
            navigation->Open(DefaultShowTransitionClipName, nullptr, nullptr);
    Close(0);
}

void DialogGameWon::AnimateNoThanks() {
    FadeInLate(NoThanksText.get(), GameDatabase::Global().NoThanksDelay, NoThanksFade);
}

void DialogGameWon::IncreaseProgressAfterAnimation() {
    if (Belmaro::OutfitProgress* bar = OutfitProgress.get()) bar->SetCanIncreaseProgress(true);
}

void DialogGameWon::CheckIfNeedOpenClaimOutfit() {
    // OutfitPopupActive keeps a second call from queueing another claim dialog while one is on its
    // way.
    if (Game::OutfitProgress != 1.0f || OutfitPopupActive) return;
    MainManager* main = MainManager::Inst.get();
    Keel::UI::Dialog* claim = main ? main->DialogClaimOutfit.get() : nullptr;
    // Until the claim dialog exists the full bar waits for it.
    if (!claim) return;
    OutfitPopupActive = true;
    // The offer comes first: the bonus and continue controls wait until the claim dialog has
    // been answered (it gives them back when it closes).
    SetInteractive(false);
    Engine::Ref<DialogGameWon> self(this);
    Engine::Ref<Keel::UI::Dialog> claimRef(claim);
    com::DelayedAction(ClaimOutfitDelay, [self, claimRef] {
        // Either dialog may have gone during the wait, so both are checked again before use.
        if (!self || !claimRef) return;
        // Left meanwhile (the bonus ad was taken at once): the full bar waits for the next win;
        // a claim dialog returning to a closed dialog would bring it back.
        if (!IsOpen(self.get()) || !self->gameObject()->activeInHierarchy()) {
            // Undoes the two changes made before the wait, so that a later check can offer the
            // outfit again and the controls respond.
            self->OutfitPopupActive = false;
            self->SetInteractive(true);
            return;
        }
        // Passes this dialog along as well, as the one the claim dialog returns to.
        self->Forward(claimRef.get(), self.get(), nullptr);
    });
}

// ---- Level lost -----------------------------------------------------------------------------------

void DialogGameLost::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("TextLevel", TextLevel);
    group.Field("NoThanksText", NoThanksText);
    group.Field("RetryControls", RetryControls);
    group.Field("FailControls", FailControls);
}

void DialogGameLost::OnOpen() {
    // The level in play counts from 0 here, so 4 is shown as 5. The wider type keeps the addition
    // from overflowing an int.
    if (TextLevel) TextLevel->text = std::to_string(static_cast<long long>(Game::CurrentLevel) + 1);
    const bool retries = Game::RetriesPerLevelLeft > 0;
    // Exactly one of the two control groups is visible: retry while retries are left, fail once
    // they reach 0.
    SetHidden(RetryControls.get(), !retries);
    SetHidden(FailControls.get(), retries);
    if (retries) FadeInLate(NoThanksText.get(), GameDatabase::Global().NoThanksDelay, 1.0f);
}

void DialogGameLost::OnClose() {
    if (Engine::Text* text = NoThanksText.get()) {
        // A fade still waiting or running would make the text visible again after the reset. Left
        // transparent, it also stays unseen on an opening without retries, where no fade is
        // started.
        Tweening::DOKill(text);
        text->color = Engine::Color(1, 1, 1, 0);
    }
}

// ---- Offline coins --------------------------------------------------------------------------------

void DialogOfflineCoins::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("ClaimText", ClaimText);
    group.Field("RewardText", RewardText);
    group.Field("ButtonRewardText", ButtonRewardText);
    group.Field("ButtonReward2xText", ButtonReward2xText);
}

void DialogOfflineCoins::OnOpen() {
    // Each opening starts unlocked, even if an ad from an earlier one was never answered.
    adPending_ = false;
    const int multiplier = Balance::Config.RewardMultiplyCoinGenerator;
    if (ClaimText) ClaimText->text = Fill("CLAIM x{0}", std::to_string(multiplier));
    // The plain amount appears both as the reward and on its button; the other button shows the
    // multiplied one, so 120 coins with a multiplier of 2 read as 120 and 240.
    const std::string coins = Extensions::ConvertNumber(Game::TimeoutCoins);
    if (RewardText) RewardText->text = coins;
    if (ButtonRewardText) ButtonRewardText->text = coins;
    if (ButtonReward2xText)
        ButtonReward2xText->text = Extensions::ConvertNumber(multiplier * Game::TimeoutCoins);
}

void DialogOfflineCoins::OnButtonClaim() {
    // A plain claim during the ad would set the waiting coins to 0, and the ad's callback would
    // then multiply 0.
    if (adPending_) return;
    Claim(Game::TimeoutCoins, false);
    Close(0);
}

void DialogOfflineCoins::OnButtonClaimMultiplied() {
    if (adPending_) return;
    // Blocks both claim buttons until the ad answers; the callback releases them whether or not
    // the reward was earned.
    adPending_ = true;
    Engine::Ref<DialogOfflineCoins> self(this);
    App::ShowRewardedAd(OrvexApp::AD_REWARD_COIN_GENERATOR, [self](bool rewarded) {
        DialogOfflineCoins* dialog = self.get();
        // The answer can come after the dialog has gone.
        if (!dialog) return;
        dialog->adPending_ = false;
        // Without the reward the dialog stays open for a plain claim.
        if (rewarded) dialog->Claim(Game::TimeoutCoins * Balance::Config.RewardMultiplyCoinGenerator, true);
    });
}

// Credits first and shows afterwards. The amount arrives as a copy, so clearing the waiting coins
// does not change it, and the save comes after both changes so that the credit and the cleared
// amount are stored together. A plain claim is closed by its caller, a rewarded one moves on or
// closes here.
void DialogOfflineCoins::Claim(int coins, bool rewardClaim) {
    Game::AddCoins(coins);
    Game::SetTimeoutCoins(0);
    Game::UpdateLastActiveTime();
    Game::TimeoutCoinsReady = false;
    Game::SaveData(true, true);
    if (!rewardClaim) {
        PayOut();
        return;
    }
    MainManager* main = MainManager::Inst.get();
    // The cast gives null both for an empty slot and for a dialog of another type, so either case
    // takes the fallback below.
    auto* claimed = main ? dynamic_cast<DialogCoinsClaimed*>(main->DialogRewardClaimed.get()) : nullptr;
    if (!claimed) {
        // Nothing to confirm with: the coins fly at once and the dialog closes.
        PayOut();
        Close(0);
        return;
    }
    // Must be set before Forward, because the confirmation's OnOpen reads it for its text.
    claimed->RewardAmount = coins;
    Forward(claimed, main->DialogIntro.get(), [](int) { PayOut(); });
}

// Only shows the payment: Claim has already credited and saved the coins, so the early return
// without a manager loses nothing. It is called from a lambda that captures nothing and so must
// not need a dialog instance.
void DialogOfflineCoins::PayOut() {
    MainManager* main = MainManager::Inst.get();
    if (!main) return;
    if (Keel::UI::Dialog* intro = main->DialogIntro.get()) intro->Refresh(true, true);
    if (Belmaro::CurrencyVFX* coins = main->CurrencyVFX.get())
        coins->FlyTo(coins->DialogOfflineCoins_Origin.get(), coins->Target.get(), 0);
}

// ---- Coins claimed --------------------------------------------------------------------------------

void DialogCoinsClaimed::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("CoinText", CoinText);
}

void DialogCoinsClaimed::OnOpen() {
    // Shows whatever amount the opener stored beforehand; this dialog credits nothing itself.
    if (CoinText) CoinText->text = Extensions::ConvertNumber(RewardAmount);
}

} // namespace Belmaro
