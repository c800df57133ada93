#pragma once
// A screen-space overlay canvas. A root canvas (no enabled canvas above it) drives its own
// RectTransform to cover the screen: the rect is the screen divided by the scale factor,
// placed and scaled so that world units under it are screen pixels. The scale factor
// scales the reference resolution to the screen, matching width (0), height (1) or a
// blend of the two in log space. A nested canvas draws and raycasts as part of its
// parent's unless it overrides the sorting.
// The canvas object must have a RectTransform (GameObject::CreateWith<RectTransform>).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace Engine {

class RectTransform;
class UIGraphic;

class Canvas : public Component {
public:
    int sortingOrder = 0;         // higher draws later and is hit first
    bool overrideSorting = false; // a nested canvas with its own sorting order
    bool raycasting = true;       // whether pointer raycasts look at this canvas's graphics

    Vector2 referenceResolution() const { return referenceResolution_; }
    float matchWidthOrHeight() const { return match_; }
    void SetReferenceResolution(Vector2 r);
    void SetMatchWidthOrHeight(float m);
    // Turns reference scaling off: 1 pixel = 1 unit.
    bool scaleWithScreenSize() const { return scaleWithScreenSize_; }
    void SetScaleWithScreenSize(bool on);

    float scaleFactor() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The canvas whose sorting order this one draws under: itself when root or overriding.
    Canvas* sortingCanvas();
    RectTransform* rectTransform() const;

    // Resizes this root canvas to the screen (nothing for a nested canvas).
    void Layout();
    // Layout() unless already done for the current screen size. Rects ask for it, so a UI
    // built before its canvas awakes (scene builders) measures against the real screen.
    void EnsureLaidOut();
    // Every canvas that sorts on its own (roots and overriding ones) on active objects,
    // in draw order: lowest sorting order first, equal orders in hierarchy order.
    static std::vector<Canvas*> SortedCanvases();
    // The graphics that draw under this sorting canvas, bottom first (hierarchy pre-order,
    // later siblings on top). Only enabled graphics on active objects.
    std::vector<UIGraphic*> GraphicsInDrawOrder();
    // Lays out every root canvas again if the screen changed.
    static void LayoutAll();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static const std::vector<Canvas*>& All(); // enabled canvases on active objects

private:
    Vector2 referenceResolution_{1080, 1920};
    float match_ = 0.0f;
    bool scaleWithScreenSize_ = true;
    uint64_t laidOutFor_ = 0; // screen version of the last layout
};

} // namespace Engine
