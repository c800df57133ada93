#pragma once
// The coin counter at the top of the screen: it bounces and counts to the coins the player has
// whenever they change.
#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "framework/ui/Widget.h"
#include "tween/TweenHandle.h"

namespace Belmaro {

class CoinWidget : public Keel::UI::Widget {
public:
    Engine::Ref<Engine::Text> TextCoin;

    // A pop of the counter and a count from the last value shown to the coins held.
    void Bounce();
    // Stops a running count and counts from `oldValue` to `endValue` in 0.5 s.
    void RecalculateCoins(int endValue, int oldValue);

    // The value the counter shows (or last showed) while counting.
    int ShownCoins() const { return LastCoinValue; }
    bool Counting() const { return CalculationTween.IsActive(); }

    void DeclareFields(Keel::ConstructionGroup& group) override;

protected:
    void ConstructWidget() override;

private:
    Engine::Vector3 OriginalScale{1, 1, 1};
    bool originalScaleTaken_ = false;
    int LastCoinValue = 0;
    Tweening::TweenHandle CalculationTween;
};

} // namespace Belmaro
