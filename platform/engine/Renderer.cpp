/*
 * Keeps a process-wide list of live renderers, filled by the constructor and emptied by the
 * destructor, and applies the sorting-layer and material rules of each. Layers that don't exist
 * fall back to the default one, and a material stays shared until material() clones it.
 */
#include "engine/Renderer.h"

#include "engine/Debug.h"
#include "engine/SoftwareRasterizer.h"
#include "engine/SortingLayer.h"
#include "engine/Transform.h"

#include <algorithm>

namespace Engine {

namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> r;
    return r;
}
} // namespace

Renderer::Renderer() {
    Registry().push_back(this);
}

Renderer::~Renderer() {
    auto& r = Registry();
    // Usually the newest goes first (templates torn down in reverse), so search from the back.
    auto it = std::find(r.rbegin(), r.rend(), this);
    // A reverse iterator points one element past what it yields, so next(it).base() is the match
    // itself; it.base() would erase its neighbour.
    if (it != r.rend()) r.erase(std::next(it).base());
}

const std::vector<Renderer*>& Renderer::All() {
    return Registry();
}

void Renderer::SetSortingLayerID(int id) {
    sortingLayerID_ = SortingLayer::IsValid(id) ? id : SortingLayer::DefaultID();
}

std::string Renderer::sortingLayerName() const {
    return SortingLayer::IDToName(sortingLayerID_);
}

void Renderer::SetSortingLayerName(std::string_view name) {
    int id = SortingLayer::NameToID(name);
    if (id < 0) {
        Debug::LogWarning("Unknown sorting layer \"" + std::string(name) + "\"", this);
        id = SortingLayer::DefaultID();
    }
    sortingLayerID_ = id;
}

void Renderer::SetSharedMaterial(MaterialPtr m) {
    sharedMaterial_ = std::move(m);
    // Makes the next material() call clone the new material instead of editing it for its other
    // users.
    ownMaterial_ = false;
}

Material* Renderer::material() {
    if (!ownMaterial_) {
        // The clone replaces the stored pointer, so sharedMaterial() returns it from now on.
        sharedMaterial_ =
            sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_) : std::make_shared<Material>();
        sharedMaterial_->name += " (Instance)";
        ownMaterial_ = true;
    }
    return sharedMaterial_.get();
}

Vector3 Renderer::SortingPoint() const {
    return transform()->position();
}

void Renderer::ApplyMaterial(Paint& paint) const {
    if (sharedMaterial_) sharedMaterial_->ApplyTo(paint);
}

} // namespace Engine
