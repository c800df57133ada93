#pragma once
// Particle effects: bursts and continuous emission from a shape, with start colour (or a random
// pick between two colours), size, lifetime, speed, gravity and fades over the lifetime.
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

struct MinMax {
    float min = 0, max = 0;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}
    MinMax(float a, float b) : min(a), max(b) {}
};

struct Particle {
    Vector3 position; // in the system's simulation space
    Vector3 velocity;
    Color startColor = Color::white();
    Color color = Color::white();
    float startSize = 1;
    float size = 1;
    float rotation = 0; // degrees
    float angularVelocity = 0;
    float startLifetime = 1;
    float remainingLifetime = 1;
    uint32_t randomSeed = 0;
};

struct ParticleBurst {
    float time = 0;
    int count = 10;
};

enum class ParticleShape { Point, Sphere, Hemisphere, Cone, Circle, Box };
enum class SimulationSpace { Local, World };
enum class StopBehavior { StopEmitting, StopEmittingAndClear };

class ParticleSystem : public Component {
public:
    // Main settings.
    float duration = 1;
    bool loop = false;
    bool playOnAwake = true;
    MinMax startLifetime{1};
    MinMax startSpeed{2};
    MinMax startSize{0.2f};
    MinMax startRotation{0};
    MinMax angularVelocity{0};
    Color startColor = Color::white();
    Color startColorB = Color::white();
    bool randomBetweenTwoColors = false;
    float gravityModifier = 0;
    float drag = 0; // velocity lost per second, as a fraction
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::World;
    bool useUnscaledTime = false;
    uint32_t randomSeed = 0;
    bool useAutoRandomSeed = true;

    // Emission.
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;

    // Shape.
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25; // cone half-angle, degrees
    float shapeRadius = 0.1f;
    Vector3 shapeBoxSize{1, 1, 1};
    Vector3 shapeDirection{0, 1, 0}; // local axis the cone opens along

    // Over the lifetime (normalised age 0..1).
    bool fadeOut = true;             // alpha to zero at the end
    AnimationCurve sizeOverLifetime; // a multiplier; empty = 1

    // Drawing: a picture from content/art (empty: a soft round dot), sorting like sprites.
    std::string sprite;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool additive = false;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause() { paused_ = true; }
    void Clear(bool withChildren = true);
    void Emit(int count);
    void Simulate(float dt); // advances by dt now

    bool isPlaying() const { return playing_ && (emitting_ || !particles_.empty()); }
    bool isEmitting() const { return playing_ && emitting_; }
    bool isPaused() const { return paused_; }
    bool IsAlive() const { return !particles_.empty() || isEmitting(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's world position (simulation space applied).
    Vector3 WorldPosition(const Particle& p) const;

    // Every enabled system that plays (has live particles or emits), in enable order: the
    // renderer draws these and the update simulates them.
    static const std::vector<ParticleSystem*>& Active();
    static void UpdateAll();

    void OnEnable() override;
    void OnDisable() override;
    ~ParticleSystem() override;

private:
    void EmitOne();
    void Wake(); // into the live list when enabled and playing
    float Rand01();
    float Range(const MinMax& m) { return m.min + (m.max - m.min) * Rand01(); }

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    float time_ = 0;
    float emitAccumulator_ = 0;
    size_t nextBurst_ = 0;
    uint32_t rng_ = 1;
    bool enabled_ = false; // between OnEnable and OnDisable
    bool live_ = false;    // in the live list
    uint64_t enableOrder_ = 0;
};

} // namespace Engine
