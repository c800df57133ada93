#include "ui/DialogKit.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/DialogClips.h"

#include <map>
#include <utility>

namespace DialogKit {

using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

namespace {

RectTransform* RectOf(GameObject* go) {
    return static_cast<RectTransform*>(go->transform());
}

// Sliced sprites are made once per art and border.
Engine::SpritePtr SlicedSprite(const std::string& art, float border) {
    static std::map<std::pair<std::string, float>, Engine::SpritePtr> cache;
    auto& s = cache[{art, border}];
    if (!s) s = Engine::Sprite::Create(art, {0.5f, 0.5f}, 100.0f, {border, border, border, border});
    return s;
}

} // namespace

RectTransform* Fill(Engine::Transform* parent, const std::string& name, float inset) {
    RectTransform* r = RectOf(GameObject::CreateWith<RectTransform>(name, parent));
    r->SetAnchors({0, 0}, {1, 1});
    r->SetOffsetMin({inset, inset});
    r->SetOffsetMax({-inset, -inset});
    return r;
}

Engine::Image* Picture(RectTransform* r, const std::string& art, float border) {
    auto* image = r->gameObject()->AddComponent<Engine::Image>();
    if (border > 0) {
        image->sprite = SlicedSprite(art, border);
        image->type = Engine::Image::Type::Sliced;
    } else {
        image->sprite = Engine::Sprite::Load(art);
        image->preserveAspect = true;
    }
    image->raycastTarget = false;
    return image;
}

Engine::Image* Block(RectTransform* r, Color color) {
    return UIContent::Tint(r, color, false);
}

Engine::Text* Caption(Engine::Transform* parent, const std::string& name, const std::string& text,
                      Vector2 position, Vector2 size, const TextLook& look) {
    return Label(Rect(parent, name, position, size), text, look);
}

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
    return "ui/menu/button_green.svg";
}

Keel::UI::Button* MakePillButton(RectTransform* r, ButtonColor color, Keel::UI::Button* button) {
    Engine::Image* face = Picture(r, ButtonArt(color), 66);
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
    Engine::Image* shade = Block(frame.root, Color(0.08f, 0.03f, 0.12f, dim));
    shade->raycastTarget = true;
    frame.panel = Rect(frame.root, "Panel", panelPosition, panelSize);
    Picture(frame.panel, "ui/menu/card.svg", 80)->raycastTarget = true;
    return frame;
}

void UseFrameClips(Keel::UI::Dialog* dialog, const DialogFrame& frame) {
    auto* player = frame.root->gameObject()->AddComponent<Engine::Animation>();
    player->playAutomatically = false;
    UIContent::AddDialogClips(player, "Panel");
    dialog->Animations.Reset(player);
}

Engine::Text* Ribbon(RectTransform* panel, const std::string& art, const std::string& title, float width) {
    const float top = panel->sizeDelta().y / 2;
    RectTransform* r = Rect(panel, "Ribbon", {0, top - 10}, {width, 150});
    auto* image = r->gameObject()->AddComponent<Engine::Image>();
    static std::map<std::string, Engine::SpritePtr> cache;
    auto& s = cache[art];
    if (!s) s = Engine::Sprite::Create(art, {0.5f, 0.5f}, 100.0f, {96, 0, 96, 0});
    image->sprite = s;
    image->type = Engine::Image::Type::Sliced;
    image->raycastTarget = false;
    TextLook look;
    look.size = 64;
    look.outline = 5;
    return Caption(r, "Title", title, {0, 14}, {width - 160, 100}, look);
}

} // namespace DialogKit
