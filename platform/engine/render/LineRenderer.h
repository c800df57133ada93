#pragma once
// A line in the world: either a polyline through points (quads with optional round corners
// and caps, width and colour blended from start to end), or a ready triangle mesh such as the
// line kit builds (SetMesh), drawn as it is.
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace Engine {

class LineRenderer : public Renderer {
public:
    bool useWorldSpace = true; // points (and a set mesh) in world space, else in local space
    float startWidth = 0.1f, endWidth = 0.1f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white(), endColor = Color::white();
    int numCornerVertices = 0; // > 0: round corners
    int numCapVertices = 0;    // > 0: round ends
    bool loop = false;

    int positionCount() const { return static_cast<int>(points_.size()); }
    void SetPositionCount(int n);
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points);

    // Triangles with a colour per vertex, indices in threes; replaces the polyline until ClearMesh.
    void SetMesh(std::vector<Vector3> positions, std::vector<Color> colors, std::vector<uint32_t> indices);
    void ClearMesh();
    bool hasMesh() const { return customMesh_; }
    // The colours of the set mesh's vertices (empty without one).
    const std::vector<Color>& MeshColors() const { return meshColors_; }

    // The polyline's (or set) triangles, in the points' space.
    void BuildMesh(std::vector<Vector3>& positions, std::vector<Color>& colors,
                   std::vector<uint32_t>& indices) const;
    void Draw(RenderContext& context) override;

private:
    std::vector<Vector3> points_;
    bool customMesh_ = false;
    std::vector<Vector3> meshPositions_;
    std::vector<Color> meshColors_;
    std::vector<uint32_t> meshIndices_;
    std::vector<Vector3> scratchPositions_;
    std::vector<Color> scratchColors_;
    std::vector<uint32_t> scratchIndices_;
};

} // namespace Engine
