#pragma once
// A burst of coin icons that arc from a point of the screen to the coin counter, each bouncing
// the counter as it lands. The icons come from a shared pool: a burst while others are still
// in flight uses only the free ones.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "fight/FloatingText.h"

#include <vector>

namespace Belmaro {

class CoinWidget;

class CurrencyVFX : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::RectTransform>> CoinRects; // the pool of coin icons
    std::vector<bool> CoinRectsOccupied;                       // by pool index: icon in flight
    Engine::Ref<Engine::RectTransform> Target;                 // where the coins fly
    Engine::Ref<Engine::RectTransform> MovableRect;            // an origin placed at will
    Engine::Ref<Engine::RectTransform> DialogOfflineCoins_Origin;
    // Canvas units per step of the arcs' sideways spread (two steps either way).
    float SpreadUnit = FloatingText::EffectUnit;

    static constexpr int MaxCoinsPerBurst = 12;

    // Launches up to 12 free icons from `origin` to `target` after `delay` seconds; returns how
    // many were launched.
    int FlyTo(Engine::RectTransform* origin, Engine::RectTransform* target, float delay);
    // From where the main camera sees the point one unit above `worldTransform`.
    int FlyTo(Engine::Transform* worldTransform, float delay);
    void FlyToTarget_FromOfflineCoins();
    void FlyToTarget_FromClaimReward();

    // The counter the coins bounce: the main scene's, else the one they fly to.
    CoinWidget* Counter() const;

    void Start() override;

private:
    void Land(size_t index);
};

} // namespace Belmaro
