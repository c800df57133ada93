#pragma once
// The small confirmation of an ad reward: the coins it paid. Whoever opened it acts when it closes.
#include "engine/ui/Text.h"
#include "framework/ui/Dialog.h"

namespace Belmaro {

class DialogCoinsClaimed : public Keel::UI::Dialog {
public:
    Engine::Ref<Engine::Text> CoinText;
    int RewardAmount = 0;

    void DeclareFields(Keel::ConstructionGroup& group) override;

protected:
    void OnOpen() override;
};

} // namespace Belmaro
