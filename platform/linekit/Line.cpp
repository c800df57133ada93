#include "linekit/Line.h"

#include <cmath>

namespace LineKit {

using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr float kPointEpsilon = 1e-5f;  // segment ends closer than this meet
constexpr float kLengthEpsilon = 1e-6f; // shorter segments have no direction
constexpr float kAngleEpsilon = 1e-4f;  // straighter joints need no arc

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vector2 Rotate(Vector2 v, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// A segment with its direction in the plane.
struct Piece {
    Vector3 a, b;
    float radius;
    Vector2 dir, normal; // normal = dir turned a quarter left
    float length;
};

class Builder {
public:
    Builder(LineMesh& mesh, Engine::Color color, int roundSegments)
        : mesh_(mesh), color_(color), step_(2.0f * Engine::Mathf::PI / float(std::max(roundSegments, 4))) {}

    void Quad(const Piece& p) {
        uint32_t i = Index();
        Vector2 off = p.normal * p.radius;
        Vertex({p.a.x - off.x, p.a.y - off.y, p.a.z});
        Vertex({p.b.x - off.x, p.b.y - off.y, p.b.z});
        Vertex({p.b.x + off.x, p.b.y + off.y, p.b.z});
        Vertex({p.a.x + off.x, p.a.y + off.y, p.a.z});
        Triangle(i, i + 1, i + 2);
        Triangle(i, i + 2, i + 3);
    }

    // A fan around `center` from direction `from` turning by `sweep` radians (counter-clockwise
    // when positive), its radius going from r0 to r1.
    void Fan(Vector3 center, Vector2 from, float sweep, float r0, float r1) {
        int steps = std::max(1, int(std::ceil(std::fabs(sweep) / step_ - 1e-3f)));
        uint32_t c = Index();
        Vertex(center);
        for (int i = 0; i <= steps; ++i) {
            float t = float(i) / float(steps);
            Vector2 d = Rotate(from, sweep * t);
            float r = r0 + (r1 - r0) * t;
            Vertex({center.x + d.x * r, center.y + d.y * r, center.z});
        }
        for (int i = 0; i < steps; ++i) {
            uint32_t a = c + 1 + uint32_t(i), b = a + 1;
            if (sweep > 0)
                Triangle(c, a, b);
            else
                Triangle(c, b, a);
        }
    }

    void Disc(Vector3 center, float radius) { Fan(center, {1, 0}, 2.0f * Engine::Mathf::PI, radius, radius); }

    // One run of joined pieces: quads, round caps at both ends, round joints between.
    void Run(const std::vector<Piece>& run) {
        for (const Piece& p : run)
            Quad(p);
        // Where a neighbouring piece is shorter than the radius its quad does not cover the
        // half disc at the point, so a whole disc goes there instead of a cap or joint wedge.
        auto shortNear = [&](size_t i) { return run[i].length < run[i].radius; };
        const Piece& first = run.front();
        if (shortNear(0))
            Disc(first.a, first.radius);
        else
            Fan(first.a, first.normal, Engine::Mathf::PI, first.radius, first.radius);
        for (size_t i = 1; i < run.size(); ++i) {
            const Piece& p0 = run[i - 1];
            const Piece& p1 = run[i];
            if (shortNear(i - 1) || shortNear(i)) {
                Disc(p1.a, std::max(p0.radius, p1.radius));
                continue;
            }
            float turn = std::atan2(Cross(p0.dir, p1.dir), Vector2::Dot(p0.dir, p1.dir));
            if (std::fabs(turn) < kAngleEpsilon) continue;
            // The gap opens on the outer side of the turn.
            Fan(p1.a, turn > 0 ? -p0.normal : p0.normal, turn, p0.radius, p1.radius);
        }
        const Piece& last = run.back();
        if (shortNear(run.size() - 1))
            Disc(last.b, last.radius);
        else
            Fan(last.b, -last.normal, Engine::Mathf::PI, last.radius, last.radius);
    }

private:
    uint32_t Index() const { return uint32_t(mesh_.vertices.size()); }
    void Vertex(Vector3 p) { mesh_.vertices.push_back({p, color_}); }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }

    LineMesh& mesh_;
    Engine::Color color_;
    float step_;
};

} // namespace

Line::Line(const std::vector<Vector3>& points, float radius) {
    SetPoints(points, radius);
}

void Line::Clear() {
    segments_.clear();
    dirty_ = true;
}

void Line::AddSegment(Vector3 start, Vector3 end, float radius, bool joinPrevious) {
    segments_.push_back({start, end, radius, joinPrevious});
    dirty_ = true;
}

void Line::SetPoints(const std::vector<Vector3>& points, float radius) {
    Clear();
    for (size_t i = 1; i < points.size(); ++i)
        AddSegment(points[i - 1], points[i], radius, true);
}

void Line::Apply() {
    mesh_.Clear();
    dirty_ = false;
    Builder builder(mesh_, color, roundSegments);

    std::vector<Piece> run;
    Vector3 runStart;    // where the run began (for a run that is all zero-length)
    float runRadius = 0; // its radius then
    bool inRun = false;  // segments belong to the current run
    Vector3 runEnd;

    auto finish = [&] {
        if (!inRun) return;
        if (!run.empty())
            builder.Run(run);
        else if (runRadius > 0)
            builder.Disc(runStart, runRadius); // a zero-length line is a dot, as round caps make it
        run.clear();
        inRun = false;
    };

    for (const LineSegment& s : segments_) {
        bool usable = s.radius > 0 && std::isfinite(s.radius) && Finite(s.start) && Finite(s.end);
        if (!usable) {
            finish();
            continue;
        }
        bool continues =
            inRun && s.joinPrevious && (Vector2(s.start) - Vector2(runEnd)).magnitude() <= kPointEpsilon;
        if (!continues) {
            finish();
            inRun = true;
            runStart = s.start;
            runRadius = s.radius;
        }
        runEnd = s.end;
        Vector2 delta = Vector2(s.end) - Vector2(s.start);
        float length = delta.magnitude();
        if (length < kLengthEpsilon) {
            runRadius = std::max(runRadius, s.radius);
            continue;
        }
        Vector2 dir = delta / length;
        run.push_back({s.start, s.end, s.radius, dir, {-dir.y, dir.x}, length});
    }
    finish();
}

} // namespace LineKit
