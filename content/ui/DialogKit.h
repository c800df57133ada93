#pragma once
// The dialogs' building blocks at the 1080 x 1920 canvas, over the screens' kit (UiKit): sliced
// SVG cards, ribbons and pills with the HUD's thick ink rim, ad-free pill buttons, and a dialog
// frame that dims what lies behind it.
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ui/Button.h"
#include "framework/ui/Dialog.h"
#include "ui/UiKit.h"

#include <functional>
#include <string>

namespace DialogKit {

using UIContent::Icon;
using UIContent::Ink;
using UIContent::Label;
using UIContent::Rect;
using UIContent::Sliced;
using UIContent::SlicedSideways;
using UIContent::Stretch;
using UIContent::TextLook;
using UIContent::Tint;
inline const Engine::Color Cream = Engine::Color::Hex("#FFF3DC");
inline const Engine::Color Gold = Engine::Color::Hex("#FFC94A");

// Button colours: each a pill SVG of its own.
enum class ButtonColor { Green, Orange, Blue, Red, Grey };
const char* ButtonArt(ButtonColor color);

// A pill button with a caption; it takes clicks on its picture and bounces when pressed.
// `T` is Button or a subclass (the ad buttons).
template <class T = Keel::UI::Button>
T* PillButton(Engine::Transform* parent, const std::string& name, Engine::Vector2 position,
              Engine::Vector2 size, ButtonColor color, Engine::Text** caption = nullptr);
Keel::UI::Button* MakePillButton(Engine::RectTransform* r, ButtonColor color, Keel::UI::Button* button);

// A dialog: an inactive full-screen root that dims what lies behind it and takes every click
// there, holding a panel of `panelSize` with its "Show" and "Close" clips. Returns the panel.
struct DialogFrame {
    Engine::RectTransform* root = nullptr;  // the dialog's own object (full screen)
    Engine::RectTransform* panel = nullptr; // the card in the middle
};
DialogFrame BuildDialogFrame(const std::string& name, Engine::Vector2 panelSize,
                             Engine::Vector2 panelPosition, float dim = 0.72f);
// The frame's clips played on the dialog object; call once the dialog component exists.
void UseFrameClips(Keel::UI::Dialog* dialog, const DialogFrame& frame);

// A ribbon across the top of a panel with its title.
Engine::Text* Ribbon(Engine::RectTransform* panel, const std::string& art, const std::string& title,
                     float width);

template <class T>
T* PillButton(Engine::Transform* parent, const std::string& name, Engine::Vector2 position,
              Engine::Vector2 size, ButtonColor color, Engine::Text** caption) {
    Engine::RectTransform* r = Rect(parent, name, position, size);
    T* button = r->gameObject()->template AddComponent<T>();
    MakePillButton(r, color, button);
    if (caption) {
        TextLook look;
        look.size = static_cast<int>(size.y * 0.42f);
        *caption = Label(r, "Label", {0, 4}, size, "", look);
    }
    return button;
}

} // namespace DialogKit
