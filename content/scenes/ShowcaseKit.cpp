/*
 * Makes the pieces the showcase cards are built from: rects, texts, images and buttons on the
 * canvas, sprites and titled cards in the world, and boxes for the physics. The UI helpers rest on
 * UiRect, and UiAt feeds it reference-screen points turned into offsets from the canvas's centre;
 * the world helpers take positions in world units or convert them with WorldAt. Nothing here keeps
 * state between calls. A ragdoll comes back inactive, and its caller has to activate it before
 * pushing it.
 */
#include "scenes/ShowcaseKit.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Shadow.h"

namespace ShowcaseContent {

std::string Grouped(int n) {
    std::string s = std::to_string(n);
    // Commas go in from the right, so an insertion never shifts the positions still to come. 7200
    // has four digits, so i starts at 1 and gives "7,200"; for 180 it starts at 0 and the loop is
    // skipped.
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3)
        s.insert(static_cast<size_t>(i), ",");
    return s;
}

// ---- UI helpers ----

RectTransform* UiRect(const std::string& name, Transform* parent, Vector2 offset, Vector2 size) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* r = static_cast<RectTransform*>(go->transform());
    r->SetAnchoredPosition(offset);
    r->SetSizeDelta(size);
    return r;
}

RectTransform* UiAt(const std::string& name, Transform* canvas, float x, float y, Vector2 size) {
    // Flips y, since reference points count down from the top and offsets count up from the
    // centre: (276, 385) becomes (-264, 575). The parent must share the canvas's centre, or the
    // rect lands shifted.
    return UiRect(name, canvas, {x - 540, 960 - y}, size);
}

Engine::Text* UiText(const std::string& name, Transform* parent, Vector2 offset, Vector2 size, int fontSize,
                     Color color, Engine::TextAnchor alignment) {
    RectTransform* r = UiRect(name, parent, offset, size);
    auto* t = r->gameObject()->AddComponent<Engine::Text>();
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    // Labels let presses through, so a button's text doesn't block the button under it.
    t->raycastTarget = false;
    return t;
}

Engine::Image* UiImage(GameObject* go, const Engine::SpritePtr& sprite, Color color, bool sliced) {
    auto* image = go->AddComponent<Engine::Image>();
    image->sprite = sprite;
    image->color = color;
    if (sliced) image->type = Engine::Image::Type::Sliced;
    return image;
}

Engine::SpritePtr CardSprite() {
    // The 40-pixel borders keep the corners at their own size when the card is drawn sliced, so
    // one picture serves cards of different heights.
    return Engine::Sprite::Create("showcase/card.svg", {0.5f, 0.5f}, 100, {40, 40, 40, 40});
}
Engine::SpritePtr PillSprite() {
    return Engine::Sprite::Create("showcase/pill.svg", {0.5f, 0.5f}, 100, {48, 48, 48, 48});
}

RectTransform* UiCard(Transform* canvas, const std::string& title, float x, float y, float height) {
    RectTransform* card = UiAt(title, canvas, x, y, {kCardWidth, height});
    UiImage(card->gameObject(), CardSprite(), Color::white(), true);
    UiText("Title", card, {0, height / 2 - 42}, {kCardWidth - 60, 60}, 38, kGold,
           Engine::TextAnchor::MiddleLeft)
        ->text = title;
    return card;
}

Keel::UI::Button* UiButton(const std::string& name, Transform* parent, Vector2 offset, Vector2 size,
                           const std::string& label, Color tint, int fontSize) {
    RectTransform* r = UiRect(name, parent, offset, size);
    UiImage(r->gameObject(), PillSprite(), tint, true);
    Engine::Text* text = UiText("Label", r, {0, 4}, size, fontSize, Color::white());
    text->text = label;
    auto* shadow = text->gameObject()->AddComponent<Engine::Shadow>();
    shadow->effectColor = Color(0, 0, 0, 0.35f);
    shadow->effectDistance = {0, -3};
    auto* button = r->gameObject()->AddComponent<Keel::UI::Button>();
    button->TweenClick = true;
    return button;
}

// ---- World helpers ----

void WorldCard(const std::string& title, float x, float y, float height) {
    GameObject* go = GameObject::Create(title);
    go->transform()->SetPosition(WorldAt(x, y, 1));
    auto* card = go->AddComponent<Engine::SpriteRenderer>();
    card->sprite = CardSprite();
    card->drawMode = Engine::SpriteDrawMode::Sliced;
    card->size = {kCardWidth / kPixelsPerUnit, height / kPixelsPerUnit};
    card->sortingOrder = -10;
    GameObject* label = GameObject::Create("Title", go->transform());
    // SetPosition takes world coordinates although the label is a child, so the title's place is
    // worked out from the card's: 30 pixels in from the left edge and 20 below the top.
    label->transform()->SetPosition(WorldAt(x - kCardWidth / 2 + 30, y - height / 2 + 20, 1));
    auto* text = label->AddComponent<Engine::TextMesh>();
    text->text = title;
    text->fontSize = 38;
    text->characterSize = 0.1f;
    text->color = kGold;
    text->sortingOrder = 10;
}

Engine::SpriteRenderer* WorldSprite(const std::string& name, Transform* parent, const char* art,
                                    Vector3 position, int order) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(position);
    auto* sr = go->AddComponent<Engine::SpriteRenderer>();
    sr->sprite = Engine::Sprite::Load(art);
    sr->sortingOrder = order;
    return sr;
}

// ---- The ragdoll: a torso, a head, two arms and two legs pinned together ----

namespace {

struct Part {
    const char* name;
    const char* art;
    Vector2 centre; // relative to the torso's centre
    Vector2 size;
    // Scales with the part, as the anchor is in local units: an arm's 0.42 on a height of 0.6 puts
    // the hinge 0.252 above its centre.
    Vector2 pin; // the hinge on the torso side, relative to the part's centre (local units)
    float limit; // degrees either way
};

// The torso must stay first: BuildRagdoll hinges the later parts to the first body, and the
// showcase director pushes child 0 as the torso. Its own pin and limit go unused.
const Part kParts[] = {
    {"Torso", "showcase/crate.svg", {0, 0}, {0.56f, 0.78f}, {0, 0}, 0},
    {"Head", "showcase/head.svg", {0, 0.64f}, {0.46f, 0.46f}, {0, -0.5f}, 30},
    {"ArmL", "showcase/limb.svg", {-0.39f, 0.1f}, {0.18f, 0.6f}, {0, 0.42f}, 110},
    {"ArmR", "showcase/limb.svg", {0.39f, 0.1f}, {0.18f, 0.6f}, {0, 0.42f}, 110},
    {"LegL", "showcase/limb.svg", {-0.15f, -0.72f}, {0.22f, 0.62f}, {0, 0.45f}, 50},
    {"LegR", "showcase/limb.svg", {0.15f, -0.72f}, {0.22f, 0.62f}, {0, 0.45f}, 50},
};

} // namespace

GameObject* BuildRagdoll(Vector3 at) {
    GameObject* root = GameObject::Create("Ragdoll");
    root->SetActive(false);
    Engine::Rigidbody2D* torso = nullptr;
    for (const Part& p : kParts) {
        GameObject* go = GameObject::Create(p.name, root->transform());
        go->transform()->SetPosition(at + Vector3(p.centre));
        go->transform()->SetLocalScale({p.size.x, p.size.y, 1});
        auto* sr = go->AddComponent<Engine::SpriteRenderer>();
        sr->sprite = Engine::Sprite::Load(p.art);
        sr->drawMode = Engine::SpriteDrawMode::Sliced; // a unit square, sized by the object's scale
        sr->size = {1, 1};
        sr->sortingOrder = 4;
        go->AddComponent<Engine::BoxCollider2D>();
        auto* body = go->AddComponent<Engine::Rigidbody2D>();
        body->collisionGroup = 1; // the parts of one ragdoll pass through each other
        // Mass follows area, so the torso weighs 0.56 * 0.78 * 4 = 1.75 and an arm 0.43.
        body->mass = p.size.x * p.size.y * 4;
        body->bounciness = 0.2f;
        if (!torso) {
            torso = body;
            continue;
        }
        auto* hinge = go->AddComponent<Engine::HingeJoint2D>();
        hinge->connectedBody.Reset(torso);
        hinge->anchor = p.pin;
        hinge->useLimits = true;
        hinge->lowerAngle = -p.limit;
        hinge->upperAngle = p.limit;
    }
    return root;
}

void StaticBox(const std::string& name, Vector3 centre, Vector2 size, bool visible) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(centre);
    // The size goes into the scale and no collider size is set, so picture and collider both
    // follow it.
    go->transform()->SetLocalScale({size.x, size.y, 1});
    if (visible) {
        auto* sr = go->AddComponent<Engine::SpriteRenderer>();
        sr->sprite = Engine::Sprite::White();
        sr->color = Color::Hex("#16102A");
        sr->sortingOrder = 2;
    }
    go->AddComponent<Engine::BoxCollider2D>();
    go->AddComponent<Engine::Rigidbody2D>()->SetBodyType(Engine::RigidbodyType2D::Static);
}

} // namespace ShowcaseContent
