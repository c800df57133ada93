/*
 * Shows a payout as a coin that pops up, waits its turn and flies to the counter. DisplayCoin
 * copies the template, finds a free spot among the coins still popping and hands over to Rise,
 * which starts the tweens. The amount stays pending on the coin until Arrive or OnDestroy credits
 * it, whichever comes first. If no coin can be made, the amount is credited directly.
 */
#include "screens/ScrollingCoin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "fight/FloatingText.h"
#include "fight/FloatingTextSounds.h"
#include "flow/MainManager.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "screens/CoinWidget.h"
#include "screens/CurrencyVFX.h"
#include "tween/TransformTweens.h"
#include "tween/Tweening.h"

#include <cmath>
#include <string>
#include <vector>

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
    // The target is only a fallback: the counter is looked up among its parents when the main one
    // is not there.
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
        // A copy without the component is useless on screen, so it is removed and the coins are
        // paid without a show.
        if (copy) Engine::Object::Destroy(copy);
        Credit(coinCount);
        BounceCounter();
        return;
    }
    Engine::Transform* root =
        coin->MyRect ? static_cast<Engine::Transform*>(coin->MyRect.get()) : coin->transform();
    Engine::Vector3 at =
        FloatingText::ScreenPoint(camera ? camera : FloatingText::MainCamera(), worldPosition);
    if (coin->MyRect) {
        // Its size while it pops (1.2 times its own), in screen pixels.
        const Engine::Vector2 size = coin->MyRect->sizeDelta() * (PopScale * FloatingText::CanvasScale(root));
        // The spot is chosen before Rise adds this coin to the shown list, so it is measured only
        // against earlier ones.
        at = AvoidOthers(at, size, coin);
    }
    root->SetPosition(at);
    CurrencyVFX* vfx = FloatingText::FlyingCoins();
    coin->Rise(coinCount, delay, vfx ? vfx->Target.get() : nullptr);
}

namespace {

std::vector<Engine::Ref<ScrollingCoin>>& Shown() {
    static std::vector<Engine::Ref<ScrollingCoin>> coins;
    // Coins that were destroyed or have begun their flight are dropped on each access, so callers
    // can use the entries without a null check.
    std::erase_if(coins, [](const Engine::Ref<ScrollingCoin>& c) { return !c || !c->Popping(); });
    return coins;
}

} // namespace

Engine::Vector3 ScrollingCoin::AvoidOthers(Engine::Vector3 at, Engine::Vector2 size,
                                           const ScrollingCoin* self) {
    const std::vector<Engine::Ref<ScrollingCoin>>& others = Shown();
    auto clashes = [&](Engine::Vector3 p) {
        for (const auto& other : others) {
            if (other.get() == self) continue;
            const Engine::Transform* t = other->MyRect
                                             ? static_cast<const Engine::Transform*>(other->MyRect.get())
                                             : other->transform();
            const Engine::Vector3 q = t->position();
            // Overlap is slightly forgiving: at a size of 100 by 40, two coins clash when closer
            // than 90 across and 38 up. One full step of 40 therefore clears a coin at the same
            // spot.
            if (std::fabs(q.x - p.x) < size.x * 0.9f && std::fabs(q.y - p.y) < size.y * 0.95f) return true;
        }
        return false;
    };
    // Up one height, down one, up two, ...: the nearest free place, at most three steps away.
    for (int step = 0; step <= 6; ++step) {
        // Whole-number division gives 0, 1, -1, 2, -2, 3, -3 for steps 0 to 6.
        const int k = (step + 1) / 2 * (step % 2 == 1 ? 1 : -1);
        const Engine::Vector3 p = at + Engine::Vector3{0, static_cast<float>(k) * size.y, 0};
        if (!clashes(p)) return p;
    }
    // With all seven places taken, overlapping at the original spot is accepted.
    return at;
}

void ScrollingCoin::Rise(int coinCount, float delay, Engine::RectTransform* target) {
    Engine::Transform* t = MyRect ? static_cast<Engine::Transform*>(MyRect.get()) : transform();
    if (MyText) MyText->text = std::to_string(coinCount);
    // From here on the coin owes this amount, and OnDestroy pays it if the flight is cut short.
    pendingCoins_ = coinCount;

    Tweening::DOKill(t);
    popping_ = true;
    Shown().emplace_back(this);
    t->SetLocalScale(Engine::Vector3::one() * PopScale);
    Tweening::DOScale(t, 0.5f, 0.3f).SetEase(Ease::InBack).SetDelay(delay);
    TargetRect.Reset(target);
    FloatingTextSounds::coinScrollingAppear();

    if (!target) {
        // Paid before the delayed removal, so OnDestroy finds nothing pending. The coin still
        // counts as popping for that second, and later ones step around it.
        Arrive();
        Engine::Object::Destroy(gameObject(), 1.0f);
        return;
    }
    Engine::Ref<ScrollingCoin> self(this);
    // It lands half a step under the counter, in canvas units like the flying icons' swing.
    const float below = 0.5f * FloatingText::EffectUnit * FloatingText::CanvasScale(t);
    Tweening::DOMove(t, target->position() - Engine::Vector3::up() * below, 0.5f)
        .SetEase(Ease::InFlash)
        .SetDelay(delay + 0.3f)
        .OnStart([self] {
            // Once in flight it no longer blocks its old place for new coins.
            if (self) self->popping_ = false;
        })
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
    // Cleared before crediting, here and in OnDestroy, so the same coins cannot be paid twice.
    pendingCoins_ = 0;
    Credit(coins);
    BounceCounter(TargetRect.get());
}

void ScrollingCoin::OnDestroy() {
    // Zero means the coin has landed and paid, or never rose.
    if (pendingCoins_ == 0) return;
    const int coins = pendingCoins_;
    pendingCoins_ = 0;
    Credit(coins);
}

} // namespace Belmaro
