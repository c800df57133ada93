#pragma once
// One rising coin with its number: it pops up where something paid out in the arena, flies to
// the coin counter and credits its coins when it lands.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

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
    static void DisplayCoin(Engine::Vector3 worldPosition, int coinCount, float delay,
                            const Engine::Camera* camera);

    // Runs this copy from where it stands to `target` (none: credits at once and goes in 1 s).
    void Rise(int coinCount, float delay, Engine::RectTransform* target);

    static constexpr float PopScale = 1.2f; // its scale as it appears

    // Still popping up where it appeared (its flight to the counter has not begun).
    bool Popping() const { return popping_; }

    // A burst pays several coins at nearly one place: each new one steps up or down out of the
    // way of those still popping there, so every number can be read. Returns where `at` (a
    // screen point) ends up for a coin of `size` (screen pixels).
    static Engine::Vector3 AvoidOthers(Engine::Vector3 at, Engine::Vector2 size, const ScrollingCoin* self);

    // A coin that goes before it lands still pays: coins shown are never lost.
    void OnDestroy() override;

private:
    void Arrive();
    int pendingCoins_ = 0;
    bool popping_ = false;
};

} // namespace Belmaro
