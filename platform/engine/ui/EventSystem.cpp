/*
 * Turns the mouse state into calls on UI handlers for three buttons. Process raycasts once,
 * refreshes every button's event data with that hit, then gives each button its press or release,
 * hovering for button 0, and its drag, and sends the wheel last. What a press starts is kept in
 * the button's own data across passes: ProcessPress fills it in, ProcessDrag may take the press
 * away, and ProcessRelease finishes and clears it. Handlers can destroy objects, so targets are
 * held as Ref handles and looked up again between calls.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIGraphic.h"

#include <algorithm>

namespace Engine {

namespace {
constexpr float kDoubleClickTime = 0.3f;

// Finds the nearest object that has both a and b in its subtree; it can be a or b itself. Null
// when either is null or they share no ancestor.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* t = a->transform(); t; t = t->parent())
        for (Transform* u = b->transform(); u; u = u->parent())
            if (t == u) return t->gameObject();
    return nullptr;
}
} // namespace

EventSystem* EventSystem::current() {
    static EventSystem* instance = [] {
        auto* es = new EventSystem();
        es->Reset();
        return es;
    }();
    return instance;
}

bool EventSystem::CanReceive(const Component* c) {
    return c && c->isActiveAndEnabled();
}

void EventSystem::Reset() {
    enabled = true;
    pixelDragThreshold = 10;
    // Presses and hovers are dropped silently: no up, exit or end drag is sent.
    for (int i = 0; i < 3; ++i) {
        buttons_[i] = PointerEventData{};
        buttons_[i].button = static_cast<PointerEventData::InputButton>(i);
        buttons_[i].pointerId = -1 - i;
    }
}

const PointerEventData& EventSystem::pointerData(PointerEventData::InputButton button) const {
    return buttons_[static_cast<int>(button)];
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    results.clear();
    Vector2 p = eventData.position;
    auto canvases = Canvas::SortedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        auto graphics = canvas->GraphicsInDrawOrder();
        for (int i = static_cast<int>(graphics.size()) - 1; i >= 0; --i) {
            UIGraphic* g = graphics[static_cast<size_t>(i)];
            if (!g->raycastTarget) continue;
            // The raycasting flag comes from the graphic's own canvas, which can be a nested one
            // drawn as part of the canvas being walked.
            Canvas* own = g->canvas();
            if (!own || !own->raycasting) continue;
            if (!g->Raycast(p)) continue;
            RaycastResult r;
            r.gameObject.Reset(g->gameObject());
            r.graphic = g;
            r.sortingOrder = canvas->sortingOrder;
            r.depth = i;
            r.screenPosition = p;
            results.push_back(std::move(r));
        }
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 position) const {
    PointerEventData data;
    data.position = position;
    std::vector<RaycastResult> results;
    RaycastAll(data, results);
    return results;
}

bool EventSystem::IsPointerOverGameObject() const {
    if (!Input::mousePresent()) return false;
    Vector3 m = Input::mousePosition();
    return !RaycastAll(Vector2{m.x, m.y}).empty();
}

void EventSystem::Process() {
    if (!enabled) return;
    bool present = Input::mousePresent();
    Vector3 m = Input::mousePosition();
    Vector2 position{m.x, m.y};
    // Stays empty without a mouse or a hit; the handler lookups then start from null and call
    // nothing.
    RaycastResult top;
    if (present) {
        auto hits = RaycastAll(position);
        if (!hits.empty()) top = hits.front();
    }
    // All three are refreshed before any handler runs, so one that reads another button's data
    // sees this pass.
    for (int b = 0; b < 3; ++b) {
        PointerEventData& data = buttons_[b];
        data.Reset();
        data.position = position;
        data.delta = Input::mouseDelta();
        data.scrollDelta = Input::mouseScrollDelta();
        data.pointerCurrentRaycast = top;
    }
    // Each button in turn: its press or release, then (the primary one) hovering, then its drag.
    for (int b = 0; b < 3; ++b) {
        PointerEventData& data = buttons_[b];
        bool down = Input::GetMouseButtonDown(b), up = Input::GetMouseButtonUp(b);
        bool held = Input::GetMouseButton(b);
        if (down && up) {
            // Both in one frame: held now means it was let go and pressed again.
            if (held) {
                ProcessRelease(data);
                ProcessPress(data);
            } else {
                ProcessPress(data);
                ProcessRelease(data);
            }
        } else if (down) {
            ProcessPress(data);
        } else if (up) {
            ProcessRelease(data);
        }
        // With no mouse, the null makes everything still hovered get its exit.
        if (b == 0) HandleEnterExit(data, present ? top.gameObject.get() : nullptr);
        ProcessDrag(data);
    }
    PointerEventData& left = buttons_[0];
    if (left.scrollDelta.sqrMagnitude() > 0)
        ExecuteHierarchy<IScrollHandler>(left.pointerCurrentRaycast.gameObject.get(),
                                         [&](IScrollHandler& h) { h.OnScroll(left); });
}

void EventSystem::ProcessPress(PointerEventData& data) {
    GameObject* over = data.pointerCurrentRaycast.gameObject.get();
    data.eligibleForClick = true;
    data.delta = {};
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Without a down handler the click handler takes the press, so a click can follow.
    if (!pressed)
        pressed = GetEventHandler<IPointerClickHandler>(data.pointerCurrentRaycast.gameObject.get());

    float now = Time::unscaledTime;
    // Presses on one object at 0, 0.2 and 0.4 seconds count 1, 2, 3, because each press moves
    // clickTime. A gap of 0.3 or more, or another object, starts again at 1.
    if (pressed && pressed == data.lastPress.get() && now - data.clickTime < kDoubleClickTime)
        ++data.clickCount;
    else
        data.clickCount = 1;
    data.clickTime = now;

    data.pointerPress.Reset(pressed);
    data.rawPointerPress = data.pointerCurrentRaycast.gameObject;
    // Searched for separately from the press, so a button can take the press while a parent takes
    // the drag.
    data.pointerDrag.Reset(GetEventHandler<IDragHandler>(data.pointerCurrentRaycast.gameObject.get()));
    if (GameObject* drag = data.pointerDrag.get())
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::ProcessRelease(PointerEventData& data) {
    Ref<GameObject> pressed = data.pointerPress;
    Execute<IPointerUpHandler>(pressed.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickHandler =
        GetEventHandler<IPointerClickHandler>(data.pointerCurrentRaycast.gameObject.get());
    // A click needs the click handler now under the pointer to be the pressed object itself. The
    // drop is only considered otherwise, so a drag released as a click sends no drop.
    if (pressed && pressed.get() == clickHandler && data.eligibleForClick) {
        Execute<IPointerClickHandler>(pressed.get(),
                                      [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    } else if (data.pointerDrag && data.dragging) {
        ExecuteHierarchy<IDropHandler>(data.pointerCurrentRaycast.gameObject.get(),
                                       [&](IDropHandler& h) { h.OnDrop(data); });
    }
    data.eligibleForClick = false;
    // Kept for the click count of the next press. It is empty after a drag that took the press
    // away, so that next press counts 1.
    data.lastPress = pressed;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    // Runs before the fields below are cleared, so OnEndDrag still sees dragging true and the drag
    // object.
    if (data.pointerDrag && data.dragging)
        Execute<IEndDragHandler>(data.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.dragging = false;
    data.pointerDrag.Reset();
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    if (!data.pointerDrag || !data.IsPointerMoving()) return;
    if (!data.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold);
        // At a threshold of 10, a move of (6, 8) has squared length 100 and just counts as far.
        bool far = (data.pressPosition - data.position).sqrMagnitude() >= threshold * threshold;
        // OnInitializePotentialDrag can clear useDragThreshold to let the drag begin at the first
        // movement.
        if (!data.useDragThreshold || far) {
            Execute<IBeginDragHandler>(data.pointerDrag.get(),
                                       [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            data.dragging = true;
        }
    }
    if (!data.dragging) return;
    // A press that turns into a drag is no longer a click: its element gets its release now.
    if (data.pointerPress.get() != data.pointerDrag.get()) {
        // On later passes pointerPress is already empty, so the up is not sent again.
        Execute<IPointerUpHandler>(data.pointerPress.get(),
                                   [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    Execute<IDragHandler>(data.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newEnter) {
    auto exitAll = [&] {
        auto hovered = data.hovered;
        for (auto& h : hovered)
            Execute<IPointerExitHandler>(h.get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        data.hovered.clear();
    };
    if (!newEnter || !data.pointerEnter) {
        exitAll();
        if (!newEnter) {
            data.pointerEnter.Reset();
            return;
        }
    }
    if (data.pointerEnter.get() == newEnter) return;

    Ref<GameObject> enterRef(newEnter);
    // Objects from the common root up stay hovered. Moving from button A to button B in one panel
    // exits A and enters B only; moving from a child to its parent exits the child and enters
    // nothing.
    GameObject* commonRoot = FindCommonRoot(data.pointerEnter.get(), newEnter);
    Ref<GameObject> rootRef(commonRoot);
    if (GameObject* old = data.pointerEnter.get()) {
        // Collected before any exit handler runs, since a handler may move or destroy objects
        // along the path.
        std::vector<Ref<GameObject>> leaving;
        for (Transform* t = old->transform(); t && t->gameObject() != commonRoot; t = t->parent())
            leaving.emplace_back(t->gameObject());
        for (auto& l : leaving) {
            Execute<IPointerExitHandler>(l.get(), [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
            std::erase_if(data.hovered, [&](const Ref<GameObject>& h) { return h.get() == l.get() || !h; });
        }
    }
    data.pointerEnter = enterRef;
    // An exit handler may have destroyed the new element.
    if (!enterRef) return;
    std::vector<Ref<GameObject>> entering;
    for (Transform* t = enterRef->transform(); t && t->gameObject() != rootRef.get(); t = t->parent())
        entering.emplace_back(t->gameObject());
    for (auto& e : entering) {
        // Added before the call, so OnPointerEnter already finds the object in hovered.
        data.hovered.push_back(e);
        Execute<IPointerEnterHandler>(e.get(), [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
    }
}

} // namespace Engine
