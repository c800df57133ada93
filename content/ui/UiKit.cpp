/*
 * Adds the common parts of a screen to rects: a caller first makes a rect with Rect or Stretch,
 * then hands it to one of the picture or label functions, which add the component and return it
 * for further changes. Pictures and labels ignore the pointer unless raycast is asked for, so
 * decoration does not block the buttons under it. The sliced pictures share one sprite cache.
 * Dialog clips are only registered here and wait for someone to play them.
 */
#include "ui/UiKit.h"

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Shadow.h"
#include "ui/DialogClips.h"

#include <map>
#include <tuple>

namespace UIContent {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;

RectTransform* Rect(Engine::Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                    Vector2 anchor, Vector2 pivot) {
    // CreateWith makes the object with a RectTransform as its transform, which is what makes this
    // downcast valid.
    auto* r = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->transform());
    // Both anchors are the same point, so the size delta is the rect's real size and the position
    // is the pivot's offset from that point.
    r->SetAnchors(anchor, anchor);
    r->SetPivot(pivot);
    r->SetAnchoredPosition(position);
    r->SetSizeDelta(size);
    return r;
}

RectTransform* Stretch(Engine::Transform* parent, const std::string& name, float inset) {
    auto* r = static_cast<RectTransform*>(GameObject::CreateWith<RectTransform>(name, parent)->transform());
    r->SetAnchors({0, 0}, {1, 1});
    // An inset of 8 leaves 8 units free on each side, so the rect is 16 narrower and 16 lower than
    // its parent.
    r->SetOffsetMin({inset, inset});
    r->SetOffsetMax({-inset, -inset});
    return r;
}

Engine::Image* Picture(RectTransform* r, const std::string& art, bool raycast, bool preserveAspect) {
    auto* image = r->gameObject()->AddComponent<Engine::Image>();
    image->sprite = Engine::Sprite::Load(art);
    image->preserveAspect = preserveAspect;
    image->raycastTarget = raycast;
    return image;
}

Engine::Image* Icon(RectTransform* r, const std::string& art) {
    return Picture(r, art, false, true);
}

namespace {

// Sliced sprites are made once per picture and borders (left, bottom, right, top).
Engine::Image* SlicedImage(RectTransform* r, const std::string& art, Engine::Vector4 border) {
    static std::map<std::tuple<std::string, float, float, float, float>, Engine::SpritePtr> cache;
    // Indexing adds an empty entry for a new key, and the check below fills it. The borders are
    // part of the key, so the same art cut with borders 20 and 24 gives two sprites; the cache
    // holds them until the program ends.
    Engine::SpritePtr& sprite = cache[{art, border.x, border.y, border.z, border.w}];
    if (!sprite) sprite = Engine::Sprite::Create(art, {0.5f, 0.5f}, 100.0f, border);
    auto* image = r->gameObject()->AddComponent<Engine::Image>();
    image->sprite = sprite;
    image->type = Engine::Image::Type::Sliced;
    image->raycastTarget = false;
    return image;
}

} // namespace

Engine::Image* Sliced(RectTransform* r, const std::string& art, float border) {
    return SlicedImage(r, art, {border, border, border, border});
}

Engine::Image* SlicedSideways(RectTransform* r, const std::string& art, float border) {
    return SlicedImage(r, art, {border, 0, border, 0});
}

Engine::Image* Tint(RectTransform* r, Engine::Color color, bool raycast) {
    auto* image = r->gameObject()->AddComponent<Engine::Image>();
    image->color = color;
    image->raycastTarget = raycast;
    return image;
}

Engine::Text* Label(RectTransform* r, const std::string& text, const TextLook& look) {
    GameObject* go = r->gameObject();
    // A size of 0 adds no component at all, so a plain look carries no shadow or outline to switch
    // off later.
    if (look.shadow > 0) {
        auto* shadow = go->AddComponent<Engine::Shadow>();
        shadow->effectColor = look.edge.WithAlpha(0.85f);
        shadow->effectDistance = {0, -look.shadow};
    }
    if (look.outline > 0) {
        auto* outline = go->AddComponent<Engine::Outline>();
        outline->effectColor = look.edge;
        outline->effectDistance = {look.outline, -look.outline};
    }
    auto* label = go->AddComponent<Engine::Text>();
    label->text = text;
    label->font = Engine::Font::Get("Game");
    label->fontSize = look.size;
    label->color = look.color;
    label->alignment = look.alignment;
    label->horizontalOverflow = Engine::HorizontalWrapMode::Overflow;
    label->verticalOverflow = Engine::VerticalWrapMode::Overflow;
    label->raycastTarget = false;
    return label;
}

Engine::Text* Label(Engine::Transform* parent, const std::string& name, Vector2 position, Vector2 size,
                    const std::string& text, const TextLook& look) {
    return Label(Rect(parent, name, position, size), text, look);
}

Engine::Canvas* BuildScreensCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name);
    auto* canvas = go->AddComponent<Engine::Canvas>();
    canvas->SetReferenceResolution({1080, 1920});
    // Matching on width alone keeps 1080 units across on every screen; a 1080 x 2400 display gets
    // a canvas 2400 units high.
    canvas->SetMatchWidthOrHeight(0);
    canvas->sortingOrder = sortingOrder;
    return canvas;
}

namespace {

Engine::ClipPtr Fade(const char* name, float from, float to, float length) {
    auto clip = std::make_shared<Engine::AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->wrapMode = Engine::WrapMode::Once;
    // Using the average slope as the tangent at both ends makes the fade a straight line: Close
    // goes from 1 to 0 in 0.25 s, a slope of -4. The length must not be 0.
    const float slope = (to - from) / length;
    clip->CustomCurve("", "CanvasGroup.alpha",
                      Engine::AnimationCurve({{0, from, slope, slope}, {length, to, slope, slope}}));
    return clip;
}

} // namespace

Engine::Animation* AddDialogAnimations(GameObject* go, bool pop) {
    auto* player = go->AddComponent<Engine::Animation>();
    player->playAutomatically = false;
    if (pop) {
        AddDialogClips(player);
        return player;
    }
    player->AddClip(Fade("Show", 0, 1, 0.3f), "Show");
    player->AddClip(Fade("Close", 1, 0, 0.25f), "Close");
    // The fade clips drive CanvasGroup.alpha on this same object, so it needs a group; one that is
    // already there is kept.
    if (!go->GetComponent<Engine::CanvasGroup>()) go->AddComponent<Engine::CanvasGroup>();
    return player;
}

} // namespace UIContent
