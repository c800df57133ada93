/*
 * Tracks the enabled canvases, fits each root canvas to the screen, and decides in what order
 * canvases and their graphics draw. The setters, Awake, OnEnable and the resize and frame hooks
 * all end in Layout, which acts on root canvases only and records the screen version it worked
 * for. For drawing order, SortedCanvases picks the canvases that sort for themselves, and
 * GraphicsInDrawOrder then walks one such canvas's subtree. Parent canvases are looked up afresh
 * on each call, so reparenting or disabling one needs no cache update.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphic.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// The UI's passes, installed by this file, which every program with a canvas links: canvases
// follow a resize at once, and each frame the UI sees the pointer before the world does.
[[maybe_unused]] const bool g_passesInstalled = [] {
    Screen::AddResizeHook(&Canvas::LayoutAll);
    Input::AddResetHook([] { EventSystem::current()->Reset(); });
    Loop::AddHook(
        FramePhase::Picking,
        [] {
            Canvas::LayoutAll();
            EventSystem::current()->Process();
        },
        -100);
    return true;
}();

std::vector<Canvas*>& Registry() {
    // Built on first use, so it works whatever order static objects are initialised in. The
    // pointers are not owned: OnEnable adds them and OnDisable removes them.
    static std::vector<Canvas*> canvases;
    return canvases;
}

Canvas* EnabledCanvasOn(const GameObject* go) {
    for (Canvas* c : go->GetComponents<Canvas>())
        if (c->enabled()) return c;
    return nullptr;
}

Canvas* ParentCanvas(const Canvas* c) {
    // Starting at the parent keeps canvases on the same object from counting as each other's
    // parent.
    for (Transform* t = c->transform()->parent(); t; t = t->parent())
        if (Canvas* p = EnabledCanvasOn(t->gameObject())) return p;
    return nullptr;
}

// The object's place in the whole hierarchy: scene, then sibling indices from the root.
std::vector<int> HierarchyKey(const GameObject* go) {
    std::vector<int> key;
    for (const Transform* t = go->transform(); t; t = t->parent())
        key.push_back(t->GetSiblingIndex());
    int sceneIndex = 0;
    auto scenes = Scenes::LoadedScenes();
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == go->scene()) sceneIndex = static_cast<int>(i);
    key.push_back(sceneIndex);
    // Reversed to run from the scene down, so comparing keys gives hierarchy order: sibling 2
    // under root 1 in scene 0 has the key {0, 1, 2}, which sorts after its parent's {0, 1}.
    std::reverse(key.begin(), key.end());
    return key;
}

bool SetIfDifferent(Vector2 have, Vector2 want) {
    return have.x != want.x || have.y != want.y;
}
// Matrix round trips leave float dust; re-setting for it would mark the tree changed every frame.
bool Near(Vector3 a, Vector3 b) {
    return (a - b).sqrMagnitude() < 1e-6f;
}
} // namespace

const std::vector<Canvas*>& Canvas::All() {
    return Registry();
}

void Canvas::SetReferenceResolution(Vector2 r) {
    // A zero or negative reference would make the scale meaningless: keep the old one.
    if (r.x <= 0 || r.y <= 0) {
        Debug::LogWarning("Canvas reference resolution must be positive; keeping the previous one.", this);
        return;
    }
    referenceResolution_ = r;
    Layout();
}

void Canvas::SetMatchWidthOrHeight(float m) {
    match_ = Mathf::Clamp01(m);
    Layout();
}

void Canvas::SetScaleWithScreenSize(bool on) {
    scaleWithScreenSize_ = on;
    Layout();
}

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) return const_cast<Canvas*>(this)->rootCanvas()->scaleFactor();
    if (!scaleWithScreenSize_) return 1.0f;
    // Logs make the blend geometric. With reference 1080x1920 on a 2160x1920 screen, lw is 1 and
    // lh is 0: match 0 gives 2, match 1 gives 1, and match 0.5 gives about 1.41.
    double lw = std::log2(Screen::width() / static_cast<double>(referenceResolution_.x));
    double lh = std::log2(Screen::height() / static_cast<double>(referenceResolution_.y));
    return static_cast<float>(std::exp2(lw + (lh - lw) * match_));
}

bool Canvas::isRootCanvas() const {
    return ParentCanvas(this) == nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* p = ParentCanvas(c))
        c = p;
    return c;
}

Canvas* Canvas::sortingCanvas() {
    Canvas* c = this;
    while (!c->overrideSorting)
        if (Canvas* p = ParentCanvas(c))
            c = p;
        else
            break;
    return c;
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

void Canvas::Layout() {
    if (!gameObject() || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) {
        if (laidOutFor_ == 0) Debug::LogWarning("Canvas needs a RectTransform on its object.", this);
        laidOutFor_ = Screen::version();
        return;
    }
    // Marked first: the rects measured below ask for the layout again.
    laidOutFor_ = Screen::version();
    float s = scaleFactor();
    auto w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // World units under the canvas are screen pixels: the rect covers the screen, centred,
    // scaled from canvas units to pixels.
    if (SetIfDifferent(rt->anchorMin(), {0, 0}) || SetIfDifferent(rt->anchorMax(), {0, 0}))
        rt->SetAnchors({0, 0}, {0, 0});
    if (SetIfDifferent(rt->pivot(), {0.5f, 0.5f})) rt->SetPivot({0.5f, 0.5f});
    // With both anchors at one point the size delta is the full size: at scale 2, a screen 2160
    // pixels wide gives 1080 units.
    rt->SetSizeDelta({w / s, h / s});
    if (!(rt->rotation() == Quaternion::identity())) rt->SetRotation(Quaternion::identity());
    // The parent's scale is divided out so that the world scale comes to s: with s 2 under a
    // parent scaled 0.5, the local scale is 4. A zero parent axis counts as 1 to avoid dividing by
    // zero.
    Vector3 ps = rt->parent() ? rt->parent()->lossyScale() : Vector3::one();
    auto safe = [](float v) { return v != 0 ? v : 1.0f; };
    Vector3 scale{s / safe(ps.x), s / safe(ps.y), s / safe(ps.z)};
    if (!Near(rt->localScale(), scale)) rt->SetLocalScale(scale);
    Vector3 centre{w * 0.5f, h * 0.5f, 0};
    if (!Near(rt->position(), centre)) rt->SetPosition(centre);
}

void Canvas::EnsureLaidOut() {
    if (laidOutFor_ != Screen::version()) Layout();
}

void Canvas::LayoutAll() {
    // Copied so that a change to the registry during a layout cannot upset the loop.
    auto canvases = Registry();
    for (Canvas* c : canvases)
        c->Layout();
}

std::vector<Canvas*> Canvas::SortedCanvases() {
    std::vector<std::pair<Canvas*, std::vector<int>>> list;
    for (Canvas* c : Registry())
        if (c->sortingCanvas() == c) list.emplace_back(c, HierarchyKey(c->gameObject()));
    // Canvases on one object share a key, and the stable sort leaves those with equal sorting
    // orders in the order they were enabled.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder)
            return a.first->sortingOrder < b.first->sortingOrder;
        return a.second < b.second;
    });
    std::vector<Canvas*> out;
    out.reserve(list.size());
    for (auto& e : list)
        out.push_back(e.first);
    return out;
}

std::vector<UIGraphic*> Canvas::GraphicsInDrawOrder() {
    std::vector<UIGraphic*> out;
    std::vector<GameObject*> stack{gameObject()};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (!go->activeInHierarchy()) continue;
        // The starting canvas is exempt, since it may itself override sorting and would otherwise
        // skip its whole subtree.
        if (go != gameObject())
            if (Canvas* c = EnabledCanvasOn(go); c && c->overrideSorting) continue; // sorts on its own
        for (UIGraphic* g : go->GetComponents<UIGraphic>())
            if (g->enabled()) out.push_back(g);
        const auto& ch = go->transform()->children();
        // Pushed last to first, so the first child is popped next and its whole subtree comes
        // before its siblings: children A and B, with C under A, give A, C, B.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            stack.push_back((*it)->gameObject());
    }
    return out;
}

void Canvas::Awake() {
    Layout();
}

void Canvas::OnEnable() {
    Registry().push_back(this);
    Layout();
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
}

} // namespace Engine
