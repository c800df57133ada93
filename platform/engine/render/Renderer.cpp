#include "engine/render/Renderer.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/SortingLayer.h"

#include <algorithm>

namespace Engine {

namespace {
// Every renderer in creation order (the draw order of equal sorting keys). A renderer that goes
// leaves a hole, closed up the next time the list is read: tearing down a board of thousands
// of cards in any order stays linear.
struct RendererList {
    std::vector<Renderer*> list;
    size_t holes = 0;
};
RendererList& Registry() {
    static RendererList r;
    return r;
}
} // namespace

Renderer::Renderer() {
    auto& r = Registry();
    registryIndex_ = r.list.size();
    r.list.push_back(this);
}

Renderer::~Renderer() {
    auto& r = Registry();
    if (registryIndex_ < r.list.size() && r.list[registryIndex_] == this) {
        r.list[registryIndex_] = nullptr;
        ++r.holes;
    }
}

const std::vector<Renderer*>& Renderer::All() {
    auto& r = Registry();
    if (r.holes > 0) {
        size_t kept = 0;
        for (Renderer* each : r.list)
            if (each) {
                each->registryIndex_ = kept;
                r.list[kept++] = each;
            }
        r.list.resize(kept);
        r.holes = 0;
    }
    return r.list;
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
    ownMaterial_ = false;
}

Material* Renderer::material() {
    if (!ownMaterial_) {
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
