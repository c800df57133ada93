/*
 * Shows the player's coins, and animates the number and the widget's size when Bounce is called.
 * Bounce restarts the size pop and then lets RecalculateCoins run the number to the current total.
 * LastCoinValue links one count to the next, as each step of a count stores the number it has just
 * displayed.
 */
#include "screens/CoinWidget.h"

#include "engine/core/Transform.h"
#include "framework/Extensions.h"
#include "game/Game.h"
#include "tween/TransformTweens.h"
#include "tween/Tweening.h"

namespace Belmaro {

void CoinWidget::DeclareFields(Keel::ConstructionGroup& group) {
    group.Heading("Construction");
    group.Field("TextCoin", TextCoin);
}

void CoinWidget::ConstructWidget() {
    OriginalScale = transform()->localScale();
    originalScaleTaken_ = true;
    if (TextCoin) TextCoin->text = Extensions::ConvertNumber(Game::Coins);
}

void CoinWidget::Bounce() {
    Engine::Transform* t = transform();
    // A bounce before the widget has started must not make its pop the resting size.
    if (!originalScaleTaken_) {
        OriginalScale = t->localScale();
        originalScaleTaken_ = true;
    }
    // The running pop is killed before the scale is set, or it would go on writing its own scale.
    // The number's tween has the widget as its target, not the transform, and is stopped through
    // its handle instead.
    Tweening::DOKill(t);
    t->SetLocalScale(OriginalScale * 1.3f);
    Tweening::DOScale(t, OriginalScale, 0.5f).SetEase(Tweening::Ease::OutElastic);
    RecalculateCoins(Game::Coins, LastCoinValue);
}

void CoinWidget::RecalculateCoins(int endValue, int oldValue) {
    CalculationTween.Kill();
    Engine::Ref<CoinWidget> self(this);
    CalculationTween = Tweening::To([oldValue] { return oldValue; },
                                    [self](int value) {
                                        if (!self) return;
                                        if (self->TextCoin)
                                            self->TextCoin->text = Extensions::ConvertNumber(value);
                                        // Stored at every step, so a count cut short carries on
                                        // from what is on screen: going from 100 to 150 and
                                        // interrupted at 130, the next one starts at 130.
                                        self->LastCoinValue = value;
                                    },
                                    endValue, 0.5f)
                           .SetEase(Tweening::Ease::OutQuad)
                           .SetTarget(this);
}

} // namespace Belmaro
