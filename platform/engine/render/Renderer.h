#pragma once
// Base of everything drawn in the world by a camera: sorting layer and order, mask interaction
// and material. Cameras draw renderers sorted by layer value, then order in layer, then
// distance (farther first), then creation.
#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class RenderContext;
struct Paint;

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    int sortingLayerID() const { return sortingLayerID_; }
    void SetSortingLayerID(int id);
    std::string sortingLayerName() const;
    // An unknown name keeps the renderer on "Default", with a warning.
    void SetSortingLayerName(std::string_view name);
    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    // The material shared with other renderers (null: the default sprite shader).
    const MaterialPtr& sharedMaterial() const { return sharedMaterial_; }
    void SetSharedMaterial(MaterialPtr m);
    // This renderer's own copy, made from the shared one on first use.
    Material* material();
    void SetMaterial(MaterialPtr m) { SetSharedMaterial(std::move(m)); }

    // Draws into the current camera pass; the clip is already set (viewport and masks).
    virtual void Draw(RenderContext& context) = 0;
    // The point whose distance from the camera sorts this renderer among equals.
    virtual Vector3 SortingPoint() const;

    // Every renderer that exists, in creation order (the pipeline filters active ones).
    static const std::vector<Renderer*>& All();

protected:
    // The tint times the material's colour and its effects.
    void ApplyMaterial(Paint& paint) const;

private:
    int sortingLayerID_ = 0;
    MaterialPtr sharedMaterial_;
    bool ownMaterial_ = false;
    size_t registryIndex_ = 0; // its place in All() (kept up to date when the list closes up)
};

} // namespace Engine
