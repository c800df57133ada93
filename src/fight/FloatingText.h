#pragma once
// Floating texts and coins are copies of templates the game database names
// (ScrollingDamageTemplate, ScrollingFailTemplate, ScrollingCoinTemplate); the content registers
// a builder under each name when it is registered
// (Content::RegisterAll). They appear on the main scene's effect layers, placed
// where the main camera sees a point of the arena.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <string>
#include <string_view>

namespace Belmaro {

class CoinWidget;
class CurrencyVFX;

class FloatingText {
public:
    // Returns a fresh inactive hierarchy with a RectTransform at its root.
    using Builder = std::function<Engine::GameObject*()>;

    // A later registration under the same name replaces the earlier one.
    static void RegisterTemplate(std::string name, Builder build);
    static bool HasTemplate(std::string_view name);
    // An active copy of the template under `parent`, named `name`; null for an unknown template
    // (reported once per name).
    static Engine::GameObject* Instantiate(std::string_view templateName, Engine::Transform* parent,
                                           std::string name);

    // What the main scene's manager holds for them; null without a manager or while it has none.
    static Engine::RectTransform* EffectLayer();      // UIFxGroup
    static Engine::RectTransform* UpperEffectLayer(); // UIFxGroupUpperLayer
    static Engine::Camera* MainCamera();
    static Belmaro::CoinWidget* Counter();      // CoinWidget
    static Belmaro::CurrencyVFX* FlyingCoins(); // CurrencyVFX

    // Offsets of the effects on the canvas (a coin's sideways swing, where a rising coin lands)
    // are given in steps of this many canvas units of the 1080 x 1920 layout.
    static constexpr float EffectUnit = 40.0f;
    // World units per canvas unit where `t` is drawn: its root canvas's scale (1 off a canvas),
    // so an offset looks the same at every window size.
    static float CanvasScale(const Engine::Transform* t);

    // The screen point of a world position as `camera` sees it, on the canvas plane (z = 0); the
    // point itself without a camera.
    static Engine::Vector3 ScreenPoint(const Engine::Camera* camera, Engine::Vector3 worldPosition);
};

} // namespace Belmaro
