#pragma once
// What the coin generator earned while the game was closed: claim it, or watch an ad for the
// multiplied amount (confirmed by the coins-claimed dialog).
#include "engine/ui/Text.h"
#include "framework/ui/Dialog.h"

namespace Belmaro {

class DialogOfflineCoins : public Keel::UI::Dialog {
public:
    Engine::Ref<Engine::Text> ClaimText, RewardText, ButtonRewardText, ButtonReward2xText;

    void OnButtonClaim();
    void OnButtonClaimMultiplied();

    void DeclareFields(Keel::ConstructionGroup& group) override;

protected:
    void OnOpen() override;

private:
    // Pays `coins`; a reward claim is confirmed by the coins-claimed dialog before the coins fly.
    void Claim(int coins, bool rewardClaim);
    static void PayOut();
    bool adPending_ = false; // a multiplied claim waits for its ad
};

} // namespace Belmaro
