/*
 * Ties a button to a rewarded ad placement, and keeps both its action and its look in step with
 * whether an ad is available. Subclasses supply only the placement through GetAdId; AdReady asks
 * the app about it, and both the press and the periodic look check go through AdReady. The two are
 * separate, so a press is judged by the availability at that moment and not by the look last
 * shown.
 */
#include "screens/ButtonAd.h"

#include "engine/core/Time.h"
#include "game/App.h"
#include "game/Balance.h"
#include "game/OrvexApp.h"

namespace Belmaro {

bool ButtonAd::AdReady() const {
    return App::IsRewardAdAvailable(GetAdId());
}

void ButtonAd::SubmitAction() {
    // A press while no ad is ready does nothing; the look catches up at the next check.
    if (!AdReady()) return;
    Keel::UI::Button::SubmitAction();
}

void ButtonAd::UpdateView() {
    if (Belmaro::WidgetAd* look = WidgetAd.get()) look->SetReady(AdReady());
}

void ButtonAd::ProcessWidget() {
    // Unscaled: the finisher's slow motion must not slow the check down.
    timeElapsed_ += Engine::Time::unscaledDeltaTime;
    if (timeElapsed_ >= AdCheckInterval) {
        // Reset to zero rather than reduced by the interval, so one very long frame causes a
        // single check and not several in a row.
        timeElapsed_ = 0;
        UpdateView();
    }
}

void ButtonAd::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Ad");
    group.Value("AdCheckInterval");
    group.Field("WidgetAd", WidgetAd);
    Keel::UI::Button::DeclareFields(group);
}

std::string ButtonAdClaimOutfit::GetAdId() const {
    return OrvexApp::AD_REWARD_CLAIM_OUTFIT;
}
std::string ButtonAdCoinGenerator::GetAdId() const {
    return OrvexApp::AD_REWARD_COIN_GENERATOR;
}
std::string ButtonAdLevelComplete::GetAdId() const {
    return OrvexApp::AD_REWARD_LEVEL_COMPLETE;
}
std::string ButtonAdMoreChests::GetAdId() const {
    return OrvexApp::AD_REWARD_MORE_CHESTS;
}
std::string ButtonAdRetry::GetAdId() const {
    return OrvexApp::AD_REWARD_REVIVE;
}
std::string ButtonAdUpgrade::GetAdId() const {
    return OrvexApp::AD_REWARD_FREE_UPGRADE;
}

void ButtonAdMoreChests::UpdateView() {
    // The base call keeps the ready or waiting look up to date; the key count is then rewritten at
    // every check, so it follows the current balance values.
    ButtonAd::UpdateView();
    if (ButtonText) ButtonText->text = "+" + std::to_string(Balance::Config.GrantedVaultKeys);
}

} // namespace Belmaro
