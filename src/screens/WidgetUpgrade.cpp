/*
 * Runs the upgrade cards: a shared base draws the card and carries out its button, while
 * subclasses supply the level, price, description and offer. GetState picks the offer from the
 * Game values, and both UpdateView and Upgrade act on it, so the button does what the card shows
 * as long as those values have not changed. Upgrade changes the level through SetLevel, then
 * refreshes and saves. In the ad case the level changes later, in the ad's callback, which does
 * its own refresh and save.
 */
#include "screens/WidgetUpgrade.h"

#include "fight/Character.h"
#include "fight/CharacterAnimations.h"
#include "fight/PlayerHuman.h"
#include "fight/ScrollingFail.h"
#include "flow/MainManager.h"
#include "framework/Extensions.h"
#include "framework/ui/Dialog.h"
#include "game/App.h"
#include "game/Balance.h"
#include "game/Game.h"
#include "game/OrvexApp.h"
#include "screens/ScreenSounds.h"

namespace Belmaro {

namespace {

// Each link from the manager to the animations may be missing, and the result is then null, so
// callers store the new level first and treat the animation as optional.
CharacterAnimations* PlayerAnimations() {
    MainManager* main = MainManager::Inst.get();
    if (!main || !main->PlayerHuman) return nullptr;
    Character* character = main->PlayerHuman->Character.get();
    return character ? character->CharacterAnimations.get() : nullptr;
}

void Show(const Engine::Ref<Engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void Look(const Engine::Ref<Engine::Image>& image, const Engine::SpritePtr& sprite) {
    // Without a sprite for the wanted look the image keeps its present one instead of going blank.
    if (image && sprite) image->sprite = sprite;
}

} // namespace

// ---- WidgetUpgrade -------------------------------------------------------------------------------

WidgetUpgrade::State WidgetUpgrade::GetState() {
    // A plain card only sells; the subclasses override this to add the free upgrade or the claim.
    return State::Buy;
}

WidgetUpgrade::State WidgetUpgrade::FreeUpgradeState() {
    return Game::AdUpgradeReady && !Game::UpgradeAffordable ? State::WatchAd : State::Buy;
}

bool WidgetUpgrade::CanAfford() {
    if (GetState() == State::WatchAd) return true;
    // Claim is tested against the price as well, so a card with coins to collect can still be
    // drawn grey.
    return Game::Coins >= CalculatePrice();
}

void WidgetUpgrade::Upgrade() {
    Keel::UI::Dialog* parent = GetParentDialog();
    switch (GetState()) {
    case State::Claim: {
        MainManager* main = MainManager::Inst.get();
        Keel::UI::Dialog* coins = main ? main->DialogOfflineCoins.get() : nullptr;
        // Only forwards to the other dialog; nothing is credited here. The refresh and save after
        // the switch still run.
        if (parent && coins) parent->Forward(coins, nullptr, [](int) {});
        break;
    }
    case State::WatchAd: {
        // Without an ad to show the offer simply stays; asking for one anyway would report
        // "not rewarded" and withdraw it for nothing.
        if (!App::IsRewardAdAvailable(OrvexApp::AD_REWARD_FREE_UPGRADE)) break;
        // The callback can run after the card is gone, so it holds a Ref and checks it before each
        // use of the card.
        Engine::Ref<WidgetUpgrade> self(this);
        App::ShowRewardedAd(OrvexApp::AD_REWARD_FREE_UPGRADE, [self](bool rewarded) {
            WidgetUpgrade* card = self.get();
            if (rewarded && card) {
                card->SetLevel(card->GetLevel() + 1);
                ScreenSounds::uiUpgrade();
            }
            // The offer is used up whether or not the ad was rewarded, and even if the card no
            // longer exists.
            Game::AdUpgradeReady = false;
            if (card)
                if (Keel::UI::Dialog* dialog = card->GetParentDialog()) dialog->Refresh(true, true);
            // Needed besides the save at the end of Upgrade, which may run before the ad is over
            // and so miss the new level.
            Game::SaveData(true, true);
        });
        break;
    }
    case State::Buy:
        // The price is taken before the level rises: a card at level 3 charges the price for level
        // 3 and then becomes level 4. If the coins can't be spent, the level stays and the player
        // sees and hears the failure.
        if (Game::SpendCoins(CalculatePrice())) {
            SetLevel(GetLevel() + 1);
            ScreenSounds::uiUpgrade();
        } else {
            ScrollingFail::ShowFail();
            ScreenSounds::uiUpgradeNotEnough();
        }
        break;
    }
    // Spent coins can change what the other cards offer, so the whole dialog is refreshed when
    // there is one, and only this card otherwise.
    if (parent) {
        parent->Refresh(true, true);
    } else {
        Refresh(true, true);
    }
    Game::SaveData(true, true);
}

void WidgetUpgrade::UpdateView() {
    // Read once, so at most one of the three buttons shows. On the coin generator card this call
    // also writes the pending coins into CoinGainText.
    const State state = GetState();
    Show(Shine, state == State::Claim);
    Show(ButtonBuy, state == State::Buy);
    Show(ButtonWatch, state == State::WatchAd);
    Show(ButtonClaim, state == State::Claim);
    if (LevelText) LevelText->text = std::to_string(GetLevel());
    if (DescriptionText) DescriptionText->text = GetDescription();
    if (PriceText) PriceText->text = Extensions::ConvertNumber(CalculatePrice());
    const bool colour = CanAfford();
    Look(BackgroundImage, colour ? BackgroundColor : BackgroundGray);
    Look(InsideImage, colour ? InsideColor : InsideGray);
    Look(CoinImage, colour ? CoinColor : CoinGray);
    Look(ButtonImage, colour ? ButtonColor : ButtonGray);
}

void WidgetUpgrade::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("LevelText", LevelText);
    group.Field("DescriptionText", DescriptionText);
    group.Field("PriceText", PriceText);
    group.Field("ButtonBuy", ButtonBuy);
    group.Field("ButtonWatch", ButtonWatch);
    group.Heading("Optional");
    group.Field("Shine", Shine);
    group.Field("ButtonClaim", ButtonClaim);
    group.Heading("Looks");
    group.Field("BackgroundImage", BackgroundImage);
    group.Field("InsideImage", InsideImage);
    group.Field("CoinImage", CoinImage);
    group.Field("ButtonImage", ButtonImage);
}

// ---- Health --------------------------------------------------------------------------------------

int WidgetUpgradeHealth::GetLevel() const {
    return Game::LevelHealth;
}

void WidgetUpgradeHealth::SetLevel(int level) {
    // The level is stored before the manager check, so an upgrade counts even when there is no
    // player to update.
    Game::SetLevelHealth(level);
    MainManager* main = MainManager::Inst.get();
    if (!main) return;
    if (PlayerHuman* player = main->PlayerHuman.get()) {
        // The capacity comes first because the heal amount is read from it. It is worked out from
        // the level Game now holds, not from the argument.
        player->HealthCapacity = Balance::PlayerHealth(Game::LevelHealth);
        player->Heal(player->HealthCapacity);
    }
    if (CharacterAnimations* animations = PlayerAnimations()) animations->UpgradeHealthAnimation();
}

std::string WidgetUpgradeHealth::GetDescription() {
    return Extensions::ConvertNumber(Balance::PlayerHealth(GetLevel()));
}

int WidgetUpgradeHealth::CalculatePrice() const {
    return Balance::NextPlayerHealthUpgradeCost(GetLevel());
}

// ---- Damage --------------------------------------------------------------------------------------

int WidgetUpgradeDamage::GetLevel() const {
    return Game::LevelDamage;
}

void WidgetUpgradeDamage::SetLevel(int level) {
    // Unlike the health card, this hands no new value to the player; it stores the level and plays
    // the animation.
    Game::SetLevelDamage(level);
    if (CharacterAnimations* animations = PlayerAnimations()) animations->UpgradeDamageAnimation();
}

std::string WidgetUpgradeDamage::GetDescription() {
    return Extensions::ConvertNumber(Balance::PlayerDamagePower(GetLevel()));
}

int WidgetUpgradeDamage::CalculatePrice() const {
    return Balance::NextPlayerDamageUpgradeCost(GetLevel());
}

// ---- Coin generator ------------------------------------------------------------------------------

int WidgetUpgradeCritical::GetLevel() const {
    return Game::LevelCritical;
}

void WidgetUpgradeCritical::SetLevel(int level) {
    Game::SetLevelCritical(level);
    if (CharacterAnimations* animations = PlayerAnimations()) animations->UpgradeCoinAnimation();
}

std::string WidgetUpgradeCritical::GetDescription() {
    // Shows the hourly rate of the current level, not the coins waiting, which go into
    // CoinGainText.
    return Extensions::ConvertNumber(Balance::IdleCoinsPerHour(GetLevel())) + "/h";
}

WidgetUpgrade::State WidgetUpgradeCritical::GetState() {
    // Both conditions must hold: 250 coins that are not ready yet leave the card on the
    // free-upgrade rule. A claim comes before a free upgrade when both are due.
    if (Game::TimeoutCoins > 0 && Game::TimeoutCoinsReady) {
        if (CoinGainText) CoinGainText->text = Extensions::ConvertNumber(Game::TimeoutCoins);
        return State::Claim;
    }
    return FreeUpgradeState();
}

int WidgetUpgradeCritical::CalculatePrice() const {
    return Balance::NextPlayerCoinUpgradeCost(GetLevel());
}

void WidgetUpgradeCritical::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Coin generator");
    group.Field("CoinGainText", CoinGainText);
    // The base call adds the shared fields; without it only CoinGainText would be declared.
    WidgetUpgrade::DeclareFields(group);
}

} // namespace Belmaro
