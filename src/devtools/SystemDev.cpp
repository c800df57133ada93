/*
 * Answers the rewarded-ad switches from the instance that woke last, with fixed defaults while
 * there is none.
 */
#include "devtools/SystemDev.h"

namespace Belmaro {

Engine::Ref<SystemDev> SystemDev::Inst;

bool SystemDev::RewardsPaid() {
    const SystemDev* dev = Inst.get();
    return !dev || dev->ReceiveAdRewards;
}

bool SystemDev::RewardedAdsForcedUnavailable() {
    const SystemDev* dev = Inst.get();
    return dev && dev->ForceRewardAdsUnavalaible;
}

void SystemDev::Awake() {
    Inst.Reset(this);
}

void SystemDev::OnDestroy() {
    // An older instance being destroyed must not clear a newer one's registration.
    if (Inst.get() == this) Inst.Reset();
}

} // namespace Belmaro
