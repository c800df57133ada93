// The line kit's geometry: the mesh covers exactly the points within the radius of the line
// (round caps and joints), straight lines have the expected bounds, runs and dots.
#include "linekit/Line.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace LineKit;
using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr float kPi = Engine::Mathf::PI;

// Projects p onto the line through a and b and clamps t to the segment, so a point past an end is
// measured to that end, which is what makes the expected caps round. With a = (0,0), b = (2,0) and
// p = (3,0), t is 6/4, clamped to 1, and the distance is 1. A zero-length segment keeps t at 0,
// which avoids dividing by zero and measures to the single point.
float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float len2 = ab.sqrMagnitude();
    float t = len2 > 0 ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).magnitude();
}

// The nearest segment decides, so being within the radius of the line means being within it of at
// least one segment. Depth is dropped, and a line without segments gives 1e30, far from
// everything.
float DistanceToLine(Vector2 p, const Line& line) {
    float best = 1e30f;
    for (const LineSegment& s : line.Segments())
        best = std::min(best, DistanceToSegment(p, Vector2(s.start), Vector2(s.end)));
    return best;
}

// Twice the signed area of the triangle: positive when c lies to the left of the way from a to b.
// (0,0), (1,0), (0,1) gives 1.
float Cross(Vector2 a, Vector2 b, Vector2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

Vector2 At(const LineMesh& m, uint32_t i) {
    return Vector2(m.vertices[i].position);
}

// A point is inside when it lies to the right of no edge, which holds only for counter-clockwise
// triangles; a clockwise one would cover almost nothing. The small tolerance counts points on an
// edge shared by two triangles as covered, so no false gaps appear along seams.
bool Covered(Vector2 p, const LineMesh& m) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        Vector2 a = At(m, m.indices[t]), b = At(m, m.indices[t + 1]), c = At(m, m.indices[t + 2]);
        float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
        if (d1 >= -1e-6f && d2 >= -1e-6f && d3 >= -1e-6f) return true;
    }
    return false;
}

// Every point clearly within the radius is covered, none clearly outside it is.
void ExpectCoversExactlyTheRadius(const Line& line, float radius, const char* label) {
    // The mesh is read as it stands, so the caller must have called Apply first.
    const LineMesh& m = line.Mesh();
    // A chord of an arc cut into roundSegments pieces per circle lies this far inside the radius.
    float inner = radius * std::cos(kPi / float(line.roundSegments)) - 1e-3f;
    // Points between the two limits are not judged, because there the result depends on where the
    // chords fall. For radius 0.2 and 16 pieces per circle, inner is about 0.195 and outer is
    // 0.201.
    float outer = radius + 1e-3f;
    Engine::Rect b = m.Bounds();
    int misses = 0, spills = 0;
    const int n = 120;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            // The grid reaches 0.1 beyond the mesh's own bounds on each side. Without that margin,
            // a mesh that stops short, say with a cap missing, would shrink the sampled area with
            // it and hide some of the misses.
            Vector2 p{b.x - 0.1f + (b.width + 0.2f) * i / n, b.y - 0.1f + (b.height + 0.2f) * j / n};
            float d = DistanceToLine(p, line);
            bool covered = Covered(p, m);
            if (d <= inner && !covered) ++misses;
            if (d >= outer && covered) ++spills;
        }
    EXPECT_EQ(misses, 0) << label;
    EXPECT_EQ(spills, 0) << label;
}

TEST(LineKitTest, StraightLineBoundsAreTheSegmentWidenedByTheRadius) {
    // The ends at x = 1 and x = 4 each move out by 0.5. The result is exact because a cap of 8
    // equal pieces has a vertex right at its tip, after the fourth piece.
    Line line({{1, 2, 0}, {4, 2, 0}}, 0.5f);
    line.Apply();
    Engine::Rect b = line.Mesh().Bounds();
    EXPECT_NEAR(b.xMin(), 0.5f, 1e-5f);
    EXPECT_NEAR(b.xMax(), 4.5f, 1e-5f);
    EXPECT_NEAR(b.yMin(), 1.5f, 1e-5f);
    EXPECT_NEAR(b.yMax(), 2.5f, 1e-5f);
    // A quad and two half-circle caps of 8 pieces each.
    EXPECT_EQ(line.Mesh().TriangleCount(), 2u + 8u + 8u);
}

TEST(LineKitTest, DiagonalLineBoundsFollowTheRoundCaps) {
    // On a slanted line the cap's vertices need not fall on its leftmost or topmost point, so the
    // bounds may come short of the radius by up to one chord's depth: anything from about 0.245 to
    // 0.25 is accepted.
    Line line({{0, 0, 0}, {3, 4, 0}}, 0.25f);
    line.Apply();
    Engine::Rect b = line.Mesh().Bounds();
    // Round caps reach the radius around each end, up to the chord of one arc piece.
    float chord = 0.25f * std::cos(kPi / 16);
    EXPECT_LE(b.xMin(), -chord + 1e-5f);
    EXPECT_GE(b.xMin(), -0.25f - 1e-5f);
    EXPECT_GE(b.yMax(), 4.0f + chord - 1e-5f);
    EXPECT_LE(b.yMax(), 4.25f + 1e-5f);
}

TEST(LineKitTest, MeshCoversExactlyThePointsWithinTheRadius) {
    struct Case {
        const char* label;
        std::vector<Vector3> points;
        float radius;
    };
    // The later cases strain the joints: the reversal turns by 180 degrees and runs back over its
    // own segment, and the short pieces of length 0.1 are shorter than the radius of 0.3, so their
    // caps and joints overlap.
    const Case cases[] = {
        {"straight", {{0, 0}, {2, 0}}, 0.3f},
        {"right angle", {{0, 0}, {1, 0}, {1, 1}}, 0.2f},
        {"left and right turns", {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {3, 2}}, 0.25f},
        {"acute turn", {{0, 0}, {2, 0}, {0, 0.3f}}, 0.2f},
        {"full reversal", {{0, 0}, {2, 0}, {1, 0}}, 0.2f},
        {"chain of cells", {{0, 0}, {1, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 1}}, 0.05f},
        {"short pieces", {{0, 0}, {0.1f, 0}, {0.1f, 0.1f}, {1, 0.1f}}, 0.3f},
    };
    for (const Case& c : cases) {
        Line line(c.points, c.radius);
        line.Apply();
        ExpectCoversExactlyTheRadius(line, c.radius, c.label);
    }
}

TEST(LineKitTest, JointsAreRoundAndOnlyFillTheOuterSide) {
    Line line({{0, 0}, {1, 0}, {1, 1}}, 0.2f);
    line.Apply();
    // The farthest vertex from the corner sits on the radius, not on a mitre at r * sqrt(2).
    float farthest = 0;
    for (const LineVertex& v : line.Mesh().vertices) {
        Vector2 p(v.position);
        // Keeps only vertices around the corner at (1,0). The start cap stays at x of 0.2 or less
        // and the end cap at y of 0.8 or more, so neither can supply the farthest vertex. A mitre
        // would measure about 0.283 here.
        if (p.x > 0.5f && p.y < 0.5f) farthest = std::max(farthest, (p - Vector2{1, 0}).magnitude());
    }
    EXPECT_NEAR(farthest, 0.2f, 1e-5f);
    // Two quads, two caps of 8 pieces, a quarter-turn wedge of 4 pieces.
    EXPECT_EQ(line.Mesh().TriangleCount(), 4u + 16u + 4u);
}

TEST(LineKitTest, TrianglesAreCounterClockwiseAndIndicesInRange) {
    Line line({{0, 0}, {1, 1}, {2, 0}, {2, -1}}, 0.1f);
    line.color = Engine::Color(1, 0, 0, 0.5f);
    line.Apply();
    const LineMesh& m = line.Mesh();
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (uint32_t i : m.indices)
        ASSERT_LT(i, m.vertices.size());
    // The strict comparison also rules out triangles with no area, not just clockwise ones.
    for (size_t t = 0; t < m.indices.size(); t += 3)
        EXPECT_GT(Cross(At(m, m.indices[t]), At(m, m.indices[t + 1]), At(m, m.indices[t + 2])), 0) << t;
    for (const LineVertex& v : m.vertices)
        EXPECT_EQ(v.color, Engine::Color(1, 0, 0, 0.5f));
}

TEST(LineKitTest, FinerTessellationUsesMorePieces) {
    Line coarse({{0, 0}, {1, 0}}, 0.2f), fine({{0, 0}, {1, 0}}, 0.2f);
    // The setting counts pieces per full circle, so each half-circle cap gets 32 of them. It must
    // be set before Apply builds the mesh.
    fine.roundSegments = 64;
    coarse.Apply();
    fine.Apply();
    EXPECT_EQ(fine.Mesh().TriangleCount(), 2u + 32u + 32u);
    EXPECT_LT(coarse.Mesh().TriangleCount(), fine.Mesh().TriangleCount());
}

TEST(LineKitTest, ClearRemovesEverythingIncludingInitialPoints) {
    Line line({{0, 0}, {1, 0}}, 0.1f);
    line.Apply();
    EXPECT_FALSE(line.Mesh().Empty());
    line.Clear();
    // Clearing only marks the line as changed; the checks on the emptied mesh come after the next
    // Apply.
    EXPECT_TRUE(line.NeedsApply());
    line.Apply();
    EXPECT_TRUE(line.Mesh().Empty());
    EXPECT_TRUE(line.Segments().empty());
    line.SetPoints({{0, 0}}, 0.1f); // one point: no segment, nothing drawn
    line.Apply();
    EXPECT_TRUE(line.Mesh().Empty());
}

TEST(LineKitTest, SegmentsAddedOneByOneJoinLikePoints) {
    Line byPoints({{0, 0}, {1, 0}, {1, 1}}, 0.05f);
    Line bySegments;
    // The last argument asks to join the previous segment. The first segment has none before it,
    // so it simply starts the run, and the second continues it because it begins where the first
    // ended.
    bySegments.AddSegment({0, 0}, {1, 0}, 0.05f, true);
    bySegments.AddSegment({1, 0}, {1, 1}, 0.05f, true);
    byPoints.Apply();
    bySegments.Apply();
    EXPECT_EQ(byPoints.Mesh().TriangleCount(), bySegments.Mesh().TriangleCount());
    EXPECT_EQ(byPoints.Mesh().Bounds(), bySegments.Mesh().Bounds());
}

TEST(LineKitTest, UnjoinedSegmentsAreSeparateRunsWithTheirOwnCaps) {
    for (bool gap : {false, true}) {
        Line line;
        line.AddSegment({0, 0}, {1, 0}, 0.1f);
        // Either not joined, or joined but starting elsewhere: both begin a new run.
        line.AddSegment(gap ? Vector3{1, 1} : Vector3{1, 0}, {2, 1}, 0.1f, gap);
        line.Apply();
        // Each run has its own quad and two caps, 18 triangles, so 36 in all, with no joint wedge
        // between them.
        EXPECT_EQ(line.Mesh().TriangleCount(), 2u * (2u + 8u + 8u)) << gap;
        ExpectCoversExactlyTheRadius(line, 0.1f, gap ? "gap" : "unjoined");
    }
}

TEST(LineKitTest, ZeroLengthLineIsADotAndBadSegmentsAreSkipped) {
    Line dot;
    // With no direction to follow, the segment still gets its round shape: a dot of width and
    // height 2 * 0.2 = 0.4.
    dot.AddSegment({1, 1}, {1, 1}, 0.2f);
    dot.Apply();
    Engine::Rect b = dot.Mesh().Bounds();
    EXPECT_NEAR(b.width, 0.4f, 1e-5f);
    EXPECT_NEAR(b.height, 0.4f, 1e-5f);

    Line bad;
    // A zero radius, a negative radius and a coordinate that is not a number each drop their
    // segment, so nothing is left to draw.
    bad.AddSegment({0, 0}, {1, 0}, 0.0f);
    bad.AddSegment({0, 0}, {1, 0}, -1.0f);
    bad.AddSegment({0, 0}, {NAN, 0}, 0.1f);
    bad.Apply();
    EXPECT_TRUE(bad.Mesh().Empty());
}

TEST(LineKitTest, DepthIsCarriedFromThePoints) {
    Line line({{0, 0, -3}, {1, 0, -3}}, 0.1f);
    line.Apply();
    // The loop takes in the cap vertices too, which must lie at the depth of the end they
    // surround.
    for (const LineVertex& v : line.Mesh().vertices)
        EXPECT_EQ(v.position.z, -3.0f);
}

} // namespace
