/*
 * Builds the shared parts of a dialog in code: button faces, the dimmed frame, its transitions and
 * the title ribbon. The steps have an order: BuildDialogFrame makes a root without a parent, the
 * caller attaches it and adds a dialog component, and UseFrameClips then gives that component its
 * animations.
 */
#include "ui/DialogKit.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/DialogClips.h"

namespace DialogKit {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

namespace {

// The cast is unchecked, so the object must have been created with a RectTransform, as
// BuildDialogFrame does.
RectTransform* RectOf(GameObject* go) {
    return static_cast<RectTransform*>(go->transform());
}

} // namespace

const char* ButtonArt(ButtonColor color) {
    switch (color) {
    case ButtonColor::Green:
        return "ui/menu/button_green.svg";
    case ButtonColor::Orange:
        return "ui/menu/button_orange.svg";
    case ButtonColor::Blue:
        return "ui/menu/button_blue.svg";
    case ButtonColor::Red:
        return "ui/menu/button_red.svg";
    case ButtonColor::Grey:
        return "ui/menu/button_grey.svg";
    }
    // Reached only by a value outside the enum, which falls back to green.
    return "ui/menu/button_green.svg";
}

Keel::UI::Button* MakePillButton(RectTransform* r, ButtonColor color, Keel::UI::Button* button) {
    Engine::Image* face = Sliced(r, ButtonArt(color), 66);
    face->raycastTarget = true; // the picture takes the click
    button->TweenClick = true;
    return button;
}

DialogFrame BuildDialogFrame(const std::string& name, Vector2 panelSize, Vector2 panelPosition, float dim) {
    DialogFrame frame;
    GameObject* go = GameObject::CreateWith<RectTransform>(name);
    go->SetActive(false); // dialogs start hidden
    frame.root = RectOf(go);
    frame.root->SetAnchors({0, 0}, {1, 1});
    frame.root->SetOffsetMin({0, 0});
    frame.root->SetOffsetMax({0, 0});
    // The dim takes every click that misses the panel, so nothing behind the dialog is pressed.
    Engine::Image* shade = Tint(frame.root, Color(0.08f, 0.03f, 0.12f, dim), false);
    shade->raycastTarget = true;
    frame.panel = Rect(frame.root, "Panel", panelPosition, panelSize);
    Sliced(frame.panel, "ui/menu/card.svg", 80)->raycastTarget = true;
    return frame;
}

void UseFrameClips(Keel::UI::Dialog* dialog, const DialogFrame& frame) {
    auto* player = frame.root->gameObject()->AddComponent<Engine::Animation>();
    player->playAutomatically = false;
    // The path must match the name BuildDialogFrame gives the card; through it the card pops while
    // the dim only fades.
    UIContent::AddDialogClips(player, "Panel");
    dialog->Animations.Reset(player);
}

Engine::Text* Ribbon(RectTransform* panel, const std::string& art, const std::string& title, float width) {
    // Half the panel's height, so the panel needs a fixed size: a height of 1180 gives 590 and
    // puts the ribbon at 580.
    const float top = panel->sizeDelta().y / 2;
    RectTransform* r = Rect(panel, "Ribbon", {0, top - 10}, {width, 150});
    SlicedSideways(r, art, 96);
    TextLook look;
    look.size = 64;
    look.outline = 5;
    return Label(r, "Title", {0, 14}, {width - 160, 100}, title, look);
}

} // namespace DialogKit
