/*
 * Flies pooled coin icons from an origin to the coin counter in two straight legs through a
 * randomly shifted midpoint. Every launch goes through the FlyTo that takes two rects; the other
 * entry points only choose the origin. CoinRectsOccupied is the shared state: FlyTo marks an icon
 * as taken, and Land hides it, bounces the counter, plays the sound and frees it. Start fills in
 * Target from the main counter when the scene has not set one.
 */
#include "screens/CurrencyVFX.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "fight/FloatingText.h"
#include "fight/FloatingTextSounds.h"
#include "screens/CoinWidget.h"
#include "tween/TransformTweens.h"
#include "tween/Tweening.h"

#include <algorithm>

namespace Belmaro {

void CurrencyVFX::Start() {
    if (Target) return;
    if (CoinWidget* counter = FloatingText::Counter())
        Target.Reset(dynamic_cast<Engine::RectTransform*>(counter->transform()));
}

CoinWidget* CurrencyVFX::Counter() const {
    if (CoinWidget* counter = FloatingText::Counter()) return counter;
    return Target ? Target->gameObject()->GetComponentInParent<CoinWidget>() : nullptr;
}

int CurrencyVFX::FlyTo(Engine::RectTransform* origin, Engine::RectTransform* target, float delay) {
    if (!origin || !target) return 0;
    // Brings the flags to the pool's current size: existing flags keep their value and added ones
    // start free.
    CoinRectsOccupied.resize(CoinRects.size(), false);
    const Engine::Vector3 to = target->position();
    int launched = 0;
    // The index runs over the whole pool while launched counts only the icons used, so busy or
    // missing icons do not eat into the limit.
    for (size_t i = 0; i < CoinRects.size() && launched < MaxCoinsPerBurst; ++i) {
        Engine::RectTransform* coin = CoinRects[i].get();
        if (!coin || CoinRectsOccupied[i]) continue;
        ++launched;
        Tweening::DOKill(coin);
        // The origin's position is copied at launch, so the origin may be moved for another burst
        // while these coins are in flight.
        coin->SetPosition(origin->position());
        coin->SetLocalScale(Engine::Vector3::one() * Engine::Random::Range(0.7f, 1.3f));
        Engine::Vector3 middle = (coin->position() + to) * 0.5f;
        middle.x += Engine::Random::Range(-2.0f, 2.0f) * SpreadUnit * FloatingText::CanvasScale(coin);
        CoinRectsOccupied[i] = true;
        coin->gameObject()->SetActive(true);
        const float d = Engine::Random::Range(0.4f, 1.0f) * 0.5f;
        // Staggered by pool index, not by launch count: if icons 0 to 4 are busy, the first coin
        // of this burst waits an extra 0.05 s.
        const float stagger = static_cast<float>(i) * 0.01f;

        Tweening::DOMove(coin, middle, d).SetEase(Tweening::Ease::Linear).SetDelay(stagger + delay);
        Engine::Ref<CurrencyVFX> self(this);
        // Waits out the first leg. With d = 0.3, stagger 0.02 and no delay, leg one runs from 0.02
        // to 0.32 s and this one from 0.32 to 0.62 s. The target position was read at launch, so a
        // target that moves later is not followed.
        Tweening::DOMove(coin, to, d)
            .SetEase(Tweening::Ease::Linear)
            .SetDelay(d + stagger + delay)
            .OnComplete([self, i] {
                if (self) self->Land(i);
            });
        // Lasts 2 * d + stagger from the same delay, so the turn ends just as the coin arrives.
        Tweening::DORotate(coin, {0, 0, Engine::Random::Range(-360.0f, 360.0f)}, 2 * d + stagger)
            .SetDelay(delay);
    }
    return launched;
}

// Indices are checked again because both lists are public and may have changed size during the
// flight.
void CurrencyVFX::Land(size_t index) {
    if (index < CoinRects.size())
        if (Engine::RectTransform* coin = CoinRects[index].get()) coin->gameObject()->SetActive(false);
    if (CoinWidget* counter = Counter()) counter->Bounce();
    FloatingTextSounds::coinCollect();
    if (index < CoinRectsOccupied.size()) CoinRectsOccupied[index] = false;
}

int CurrencyVFX::FlyTo(Engine::Transform* worldTransform, float delay) {
    if (!worldTransform || !MovableRect) return 0;
    // The world point is turned into a screen position and MovableRect is placed there, so the
    // burst can start from a rect like any other.
    MovableRect->SetPosition(FloatingText::ScreenPoint(FloatingText::MainCamera(),
                                                       worldTransform->position() + Engine::Vector3::up()));
    return FlyTo(MovableRect.get(), Target.get(), delay);
}

void CurrencyVFX::FlyToTarget_FromOfflineCoins() {
    FlyTo(DialogOfflineCoins_Origin.get(), Target.get(), 0);
}

void CurrencyVFX::FlyToTarget_FromClaimReward() {
    FlyTo(DialogOfflineCoins_Origin.get(), Target.get(), 0);
}

} // namespace Belmaro
