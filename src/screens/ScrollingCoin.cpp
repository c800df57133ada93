#include "screens/ScrollingCoin.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "fight/FloatingText.h"
#include "fight/FloatingTextSounds.h"
#include "flow/MainManager.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "screens/CoinWidget.h"
#include "screens/CurrencyVFX.h"
#include "tween/TransformTweens.h"
#include "tween/Tweening.h"

#include <string>

namespace Belmaro {

using Tweening::Ease;

namespace {

// The main scene's counter, else the one the coin flies to.
// Credited coins are saved at the next frame, so quitting mid-fight loses none; a pending
// time save is kept.
void Credit(int coins) {
    Game::AddCoins(coins);
    Game::SaveData(true, Game::TimeSaveRequested);
}

void BounceCounter(Engine::RectTransform* target = nullptr) {
    CoinWidget* counter = FloatingText::Counter();
    if (!counter && target) counter = target->gameObject()->GetComponentInParent<CoinWidget>();
    if (counter) counter->Bounce();
}

} // namespace

void ScrollingCoin::DisplayCoin(Engine::Vector3 worldPosition, int coinCount, float delay) {
    DisplayCoin(worldPosition, coinCount, delay, nullptr);
}

void ScrollingCoin::DisplayCoin(Engine::Vector3 worldPosition, int coinCount, float delay,
                                const Engine::Camera* camera) {
    if (!MainManager::Inst) return;
    Engine::GameObject* copy =
        FloatingText::Instantiate(GameDatabase::Global().ScrollingCoinTemplate, FloatingText::EffectLayer(),
                                  "Scrolling Coin " + std::to_string(coinCount));
    ScrollingCoin* coin = copy ? copy->GetComponent<ScrollingCoin>() : nullptr;
    if (!coin) {
        if (copy) Engine::Object::Destroy(copy);
        Credit(coinCount);
        BounceCounter();
        return;
    }
    Engine::Transform* root =
        coin->MyRect ? static_cast<Engine::Transform*>(coin->MyRect.get()) : coin->transform();
    root->SetPosition(FloatingText::ScreenPoint(camera ? camera : FloatingText::MainCamera(), worldPosition));
    CurrencyVFX* vfx = FloatingText::FlyingCoins();
    coin->Rise(coinCount, delay, vfx ? vfx->Target.get() : nullptr);
}

void ScrollingCoin::Rise(int coinCount, float delay, Engine::RectTransform* target) {
    Engine::Transform* t = MyRect ? static_cast<Engine::Transform*>(MyRect.get()) : transform();
    if (MyText) MyText->text = std::to_string(coinCount);
    pendingCoins_ = coinCount;

    Tweening::DOKill(t);
    t->SetLocalScale(Engine::Vector3::one() * 1.2f);
    Tweening::DOScale(t, 0.5f, 0.3f).SetEase(Ease::InBack).SetDelay(delay);
    TargetRect.Reset(target);
    FloatingTextSounds::coinScrollingAppear();

    if (!target) {
        Arrive();
        Engine::Object::Destroy(gameObject(), 1.0f);
        return;
    }
    Engine::Ref<ScrollingCoin> self(this);
    Tweening::DOMove(t, target->position() - Engine::Vector3::up() * 0.5f, 0.5f)
        .SetEase(Ease::InFlash)
        .SetDelay(delay + 0.3f)
        .OnComplete([self] {
            if (!self) return;
            Engine::Object::Destroy(self->gameObject());
            self->Arrive();
        });
    Tweening::DORotate(t, {0, 0, Engine::Random::Range(-5.0f, 5.0f)}, 0.2f)
        .SetEase(Ease::InBack)
        .SetDelay(delay);
}

void ScrollingCoin::Arrive() {
    const int coins = pendingCoins_;
    pendingCoins_ = 0;
    Credit(coins);
    BounceCounter(TargetRect.get());
}

void ScrollingCoin::OnDestroy() {
    if (pendingCoins_ == 0) return;
    const int coins = pendingCoins_;
    pendingCoins_ = 0;
    Credit(coins);
}

} // namespace Belmaro
