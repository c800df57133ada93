#pragma once
// The small kit every screen, dialog and the HUD is built with: rectangles, pictures (plain, kept
// to their shape, nine-sliced or sliced sideways), labels in the HUD's look (Lato Black, dark ink
// outline and drop), buttons, and the screens' canvas and clips.
#include "engine/anim/Animation.h"
#include "engine/core/Math.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/Button.h"

#include <functional>
#include <string>

namespace UIContent {

inline const Engine::Color Ink = Engine::Color::Hex("#2B1431");

// Sorting order of the screens' canvas: over the HUD (10), under the screen cover (100).
inline constexpr int ScreensSortingOrder = 20;

Engine::RectTransform* Rect(Engine::Transform* parent, const std::string& name, Engine::Vector2 position,
                            Engine::Vector2 size, Engine::Vector2 anchor = {0.5f, 0.5f},
                            Engine::Vector2 pivot = {0.5f, 0.5f});
// Covers its parent, less `inset` on every side.
Engine::RectTransform* Stretch(Engine::Transform* parent, const std::string& name, float inset = 0);
// A picture of content/art on the rect; `raycast` makes it catch the pointer.
Engine::Image* Picture(Engine::RectTransform* r, const std::string& art, bool raycast = false,
                       bool preserveAspect = false);
// A picture kept to its own shape inside the rect (icons, badges, portraits).
Engine::Image* Icon(Engine::RectTransform* r, const std::string& art);
// A nine-sliced picture: `border` pixels of the art in from every side keep their size and the
// middle stretches (cards, pills).
Engine::Image* Sliced(Engine::RectTransform* r, const std::string& art, float border);
// Sliced left and right only: bars, ribbons and panels that stretch sideways at their own height.
Engine::Image* SlicedSideways(Engine::RectTransform* r, const std::string& art, float border);
// A flat colour over the rect (dimmers, hit areas).
Engine::Image* Tint(Engine::RectTransform* r, Engine::Color color, bool raycast);

struct TextLook {
    int size = 40;
    Engine::Color color = Engine::Color::white();
    Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter;
    float outline = 3; // 0: none
    float shadow = 4;  // drop below, 0: none
    Engine::Color edge = Ink;
};
Engine::Text* Label(Engine::RectTransform* r, const std::string& text, const TextLook& look);
Engine::Text* Label(Engine::Transform* parent, const std::string& name, Engine::Vector2 position,
                    Engine::Vector2 size, const std::string& text, const TextLook& look);

// A button of the given picture (with a press bounce) that calls `onClick`.
template <class B = Keel::UI::Button>
B* MakeButton(Engine::RectTransform* r, const std::string& art, std::function<void()> onClick) {
    if (!art.empty()) Picture(r, art, true);
    auto* button = r->gameObject()->template AddComponent<B>();
    button->TweenClick = true;
    if (onClick) button->ClickEvent.Subscribe(button, [f = std::move(onClick)](bool) { f(); });
    return button;
}

// A root canvas (1080 x 1920 reference, matched on width), active; the screens' order by default
// (the HUD's canvases are made with it too).
Engine::Canvas* BuildScreensCanvas(const std::string& name, int sortingOrder = ScreensSortingOrder);

// The clip player of a dialog: the pop of DialogClips, or (full-screen panels) a plain fade.
Engine::Animation* AddDialogAnimations(Engine::GameObject* go, bool pop);

} // namespace UIContent
