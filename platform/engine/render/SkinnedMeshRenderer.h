#pragma once
// A picture whose shape morphs by blend-shape weights (0 = rest, 100 = the full shape). Our
// meshes are flat pictures, so a blend shape is a change of the picture's pose: an offset of its
// local position, a turn about the view axis and a change of its scale, taken from the pose it
// had when it woke and mixed linearly by weight.
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

#include <string>
#include <vector>

namespace Engine {

struct BlendShape {
    std::string name;
    Vector3 position;   // local offset at weight 100
    float rotation = 0; // degrees about the view axis at weight 100
    Vector3 scale;      // added to the rest scale at weight 100
};

class SkinnedMeshRenderer : public SpriteRenderer {
public:
    std::vector<BlendShape> blendShapes;

    int blendShapeCount() const { return static_cast<int>(blendShapes.size()); }
    // Out of range indices are ignored (read as 0).
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;

    void Awake() override;

private:
    void Apply();
    std::vector<float> weights_;
    Vector3 restPosition_;
    Quaternion restRotation_;
    Vector3 restScale_{1, 1, 1};
    bool rest_ = false;
};

} // namespace Engine
