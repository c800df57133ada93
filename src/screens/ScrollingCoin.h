#pragma once
// One rising coin with its number: it pops up where something paid out in the arena, flies to
// the coin counter and credits its coins when it lands.
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"

namespace Belmaro {

class ScrollingCoin : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> MyRect;
    Engine::Ref<Engine::Text> MyText;
    Engine::Ref<Engine::RectTransform> TargetRect; // where it flies

    // Shows `coinCount` coins rising from `worldPosition` after `delay` seconds and credits them
    // when they reach the counter. Nothing happens without the main scene manager; coins that
    // cannot be shown are credited at once.
    static void DisplayCoin(Engine::Vector3 worldPosition, int coinCount, float delay);
    // The same for a place seen through `camera` (the arena's camera when none): the vault room.
    static void DisplayCoin(Engine::Vector3 worldPosition, int coinCount, float delay, const Engine::Camera* camera);

    // Runs this copy from where it stands to `target` (none: credits at once and goes in 1 s).
    void Rise(int coinCount, float delay, Engine::RectTransform* target);

    // Coins shown and not yet credited.
    int PendingCoins() const { return pendingCoins_; }

    // A coin that goes before it lands still pays: coins shown are never lost.
    void OnDestroy() override;

private:
    void Arrive();
    int pendingCoins_ = 0;
};

} // namespace Belmaro
