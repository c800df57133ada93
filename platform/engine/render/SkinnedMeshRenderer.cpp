/*
 * Blend-shape weights become a pose of this object's own transform. Setting a weight stores it and
 * rebuilds the whole pose from the rest pose kept by Awake, not from the current one, so setting
 * the same weight twice does not move the picture further.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Transform.h"

namespace Engine {

void SkinnedMeshRenderer::Awake() {
    SpriteRenderer::Awake();
    Transform* t = transform();
    restPosition_ = t->localPosition();
    restRotation_ = t->localRotation();
    restScale_ = t->localScale();
    rest_ = true;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= blendShapeCount()) return;
    if (weights_.size() < blendShapes.size()) weights_.resize(blendShapes.size(), 0.0f);
    weights_[static_cast<size_t>(index)] = weight;
    Apply();
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= weights_.size()) return 0.0f;
    return weights_[static_cast<size_t>(index)];
}

void SkinnedMeshRenderer::Apply() {
    // A weight can be set before Awake has run, and mixing needs a captured rest pose.
    if (!rest_) Awake();
    Vector3 position = restPosition_;
    Vector3 scale = restScale_;
    float turn = 0;
    for (size_t i = 0; i < blendShapes.size() && i < weights_.size(); ++i) {
        // Weights are not clamped: 50 on a 30 degree shape turns 15 degrees, 200 turns 60.
        const float w = weights_[i] / 100.0f;
        position = position + blendShapes[i].position * w;
        scale = scale + blendShapes[i].scale * w;
        turn += blendShapes[i].rotation * w;
    }
    transform()->SetLocalPose(position, restRotation_ * Quaternion::Euler({0, 0, turn}), scale);
}

} // namespace Engine
