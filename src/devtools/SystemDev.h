#pragma once
// Switches for testing rewarded ads: whether a watched ad pays out, and whether every rewarded
// offer is reported unavailable. Read by App's ad calls while an instance exists.
#include "engine/core/Component.h"

namespace Belmaro {

class SystemDev : public Engine::Component {
public:
    static Engine::Ref<SystemDev> Inst;

    bool ReceiveAdRewards = true;
    bool ForceRewardAdsUnavalaible = false;

    // What the switches of the current instance say (the defaults without one).
    static bool RewardsPaid();
    static bool RewardedAdsForcedUnavailable();

    void Awake() override;
    void OnDestroy() override;
};

} // namespace Belmaro
