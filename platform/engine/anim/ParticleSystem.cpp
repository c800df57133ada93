/*
 * Emits and moves particles for effects placed on game objects. Play and Emit mark a system as
 * playing and Wake puts it on a shared list; a frame hook simulates that list and drops the
 * systems that have finished. live_ must be true exactly while a system is on the list, since
 * insertion and removal both trust it. Random values come from a per-system generator seeded when
 * playback starts, so the order of the draws is part of an effect's look.
 */
#include "engine/anim/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// The systems that simulate: enabled and playing, in the order they were enabled (the draw
// order of equal sorting keys). An idle system is in no list, so it costs nothing per frame.
std::vector<ParticleSystem*>& Live() {
    static std::vector<ParticleSystem*> s;
    return s;
}
uint64_t& EnableCounter() {
    static uint64_t n = 0;
    return n;
}
// Automatic seeds come from a stream of their own, so playing an effect never shifts the
// game's random draws; it starts from the global seed, so seeded runs still repeat.
uint32_t NextAutoSeed() {
    static uint64_t state = 0;
    static uint64_t seededFrom = ~0ull;
    // A changed global seed restarts the stream; otherwise each call moves it on, so successive
    // plays get different seeds.
    if (seededFrom != Random::Seed()) {
        seededFrom = Random::Seed();
        state = seededFrom ^ 0x5DEECE66Dull;
    }
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}
void EnsureHook() {
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Loop::AddHook(
            FramePhase::Update, [] { ParticleSystem::UpdateAll(); }, 10);
    }
}
} // namespace

const std::vector<ParticleSystem*>& ParticleSystem::Active() {
    return Live();
}

void ParticleSystem::Wake() {
    // Makes repeated calls harmless: a system already listed is not inserted twice.
    if (live_ || !enabled_ || !playing_) return;
    live_ = true;
    auto& live = Live();
    // Usually the newest enabled system; otherwise its place by enable order.
    auto at = live.end();
    // The list stays sorted by enable order, which the binary search needs. With orders 3, 5 and 9
    // listed, a system of order 4 goes in before 5.
    if (!live.empty() && live.back()->enableOrder_ > enableOrder_)
        at = std::upper_bound(
            live.begin(), live.end(), enableOrder_,
            [](uint64_t order, const ParticleSystem* ps) { return order < ps->enableOrder_; });
    live.insert(at, this);
    EnsureHook();
}

void ParticleSystem::OnEnable() {
    enabled_ = true;
    // Set before anything can call Wake, which places the system by this number. The Wake at the
    // end also lists a system that was played or given particles while disabled.
    enableOrder_ = ++EnableCounter();
    if (playOnAwake) Play(false);
    Wake();
}

ParticleSystem::~ParticleSystem() {
    if (live_) std::erase(Live(), this); // destroyed without being disabled first
}

void ParticleSystem::OnDisable() {
    enabled_ = false;
    if (live_) {
        live_ = false;
        std::erase(Live(), this);
    }
    particles_.clear();
    playing_ = emitting_ = false;
}

float ParticleSystem::Rand01() {
    // xorshift32: each system has its own stream so effects repeat with their seed.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits over 2^24 fit a float exactly and stay below 1: a state of 0x80000000 gives
    // 0.5.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play(bool withChildren) {
    // A paused system resumes with its time and random stream. One that stopped emitting starts a
    // new cycle, while its surviving particles live on.
    if (!playing_ || !emitting_) {
        if (!paused_) {
            time_ = 0;
            nextBurst_ = 0;
            emitAccumulator_ = 0;
            uint32_t seed = useAutoRandomSeed ? NextAutoSeed() : randomSeed;
            // Zero must not get in: xorshift maps 0 to 0, and every draw would be 0.
            rng_ = seed ? seed : 0x9E3779B9u;
        }
        playing_ = emitting_ = true;
    }
    paused_ = false;
    Wake();
    // The component search already covers whole subtrees, so the nested calls pass false to avoid
    // visiting systems repeatedly.
    if (withChildren)
        for (Transform* c : transform()->children())
            for (auto* ps : c->gameObject()->GetComponentsInChildren<ParticleSystem>())
                ps->Play(false);
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    // Without clearing, playing_ stays on so living particles can finish; Simulate turns it off
    // once none are left.
    emitting_ = false;
    if (behavior == StopBehavior::StopEmittingAndClear) {
        particles_.clear();
        playing_ = false;
    }
    if (withChildren)
        for (Transform* c : transform()->children())
            for (auto* ps : c->gameObject()->GetComponentsInChildren<ParticleSystem>())
                ps->Stop(false, behavior);
}

void ParticleSystem::Clear(bool withChildren) {
    particles_.clear();
    if (withChildren)
        for (Transform* c : transform()->children())
            for (auto* ps : c->gameObject()->GetComponentsInChildren<ParticleSystem>())
                ps->Clear(false);
}

void ParticleSystem::Emit(int count) {
    // Leaves emitting_ alone, so an idle system shows just these particles and goes idle again
    // when they die. A playing system keeps its random stream.
    if (!playing_) {
        playing_ = true;
        uint32_t seed = useAutoRandomSeed ? NextAutoSeed() : randomSeed;
        rng_ = seed ? seed : 0x9E3779B9u;
    }
    for (int i = 0; i < count; ++i)
        EmitOne();
    Wake();
}

void ParticleSystem::EmitOne() {
    // Over the limit a particle is dropped before any random draw, so it does not shift the values
    // of later ones.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    // Direction and start point from the shape, in local space.
    Vector3 dir = shapeDirection.normalized();
    if (dir.sqrMagnitude() == 0) dir = Vector3::up();
    Vector3 pos{};
    // Drawn for every shape, even if unused, so the later draws do not depend on the shape.
    float u = Rand01(), v = Rand01(), w = Rand01();
    switch (shape) {
    case ParticleShape::Point:
        break;
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
        // A uniform height with a uniform angle spreads directions evenly over the sphere; a
        // uniform polar angle would crowd the poles.
        float z = 2 * u - 1, a = 2 * Mathf::PI * v;
        float r = std::sqrt(std::max(0.0f, 1 - z * z));
        Vector3 d{r * std::cos(a), z, r * std::sin(a)};
        if (shape == ParticleShape::Hemisphere && Vector3::Dot(d, dir) < 0) d = -d;
        dir = d;
        // Volume grows with the cube of the radius, so the cube root fills the ball evenly: w =
        // 0.125 lands at half the radius.
        pos = d * (shapeRadius * std::cbrt(w));
        break;
    }
    case ParticleShape::Circle: {
        float a = 2 * Mathf::PI * u;
        Vector3 d{std::cos(a), std::sin(a), 0};
        dir = d;
        // The square root does the same for area: v = 0.25 lands at half the radius.
        pos = d * (shapeRadius * std::sqrt(v));
        break;
    }
    case ParticleShape::Cone: {
        // A random direction inside the cone around `dir`.
        float half = shapeAngle * Mathf::Deg2Rad;
        // Varying the cosine evenly covers the cap evenly. With a 60 degree angle, u = 0.5 gives a
        // cosine of 0.75, about 41 degrees off the axis.
        float cosT = 1 - u * (1 - std::cos(half));
        float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
        float a = 2 * Mathf::PI * v;
        // Near vertical the helper axis changes, because a cross product with a parallel vector
        // has no length to normalize.
        Vector3 ortho = std::fabs(dir.y) < 0.9f ? Vector3::Cross(dir, Vector3::up()).normalized()
                                                : Vector3::Cross(dir, Vector3::right()).normalized();
        Vector3 ortho2 = Vector3::Cross(dir, ortho);
        Vector3 d = dir * cosT + ortho * (sinT * std::cos(a)) + ortho2 * (sinT * std::sin(a));
        // Uses the same angle as the tilt, so particles lean outward from where they start on the
        // base disc.
        pos = (ortho * std::cos(a) + ortho2 * std::sin(a)) * (shapeRadius * std::sqrt(w));
        dir = d;
        break;
    }
    case ParticleShape::Box:
        pos = {(u - 0.5f) * shapeBoxSize.x, (v - 0.5f) * shapeBoxSize.y, (w - 0.5f) * shapeBoxSize.z};
        break;
    }
    float speed = Range(startSpeed);
    Vector3 vel = dir * speed;
    // World particles are converted once, at birth, and no longer follow the emitter. Local ones
    // stay in its space, and WorldPosition converts them when read.
    if (simulationSpace == SimulationSpace::World) {
        Transform* t = transform();
        pos = t->TransformPoint(pos);
        vel = t->TransformDirection(vel);
    }
    p.position = pos;
    p.velocity = vel;
    p.startColor = randomBetweenTwoColors ? Color::Lerp(startColor, startColorB, Rand01()) : startColor;
    p.color = p.startColor;
    p.startSize = p.size = Range(startSize);
    p.rotation = Range(startRotation);
    p.angularVelocity = Range(angularVelocity);
    // The minimum keeps the age division in Simulate away from zero.
    p.startLifetime = p.remainingLifetime = std::max(0.001f, Range(startLifetime));
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    p.randomSeed = rng_;
    particles_.push_back(p);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::World ? p.position : transform()->TransformPoint(p.position);
}

void ParticleSystem::Simulate(float dt) {
    if (!playing_ || paused_ || dt <= 0) return;
    float prev = time_;
    time_ += dt;
    if (emitting_) {
        // Bursts at their times, once per cycle.
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) {
            if (bursts[nextBurst_].time >= prev || prev == 0)
                for (int i = 0; i < bursts[nextBurst_].count; ++i)
                    EmitOne();
            ++nextBurst_;
        }
        // Fractions carry over: a rate of 10 with dt 0.25 adds 2.5, so two particles appear and
        // 0.5 waits for the next step.
        emitAccumulator_ += rateOverTime * dt;
        while (emitAccumulator_ >= 1) {
            emitAccumulator_ -= 1;
            EmitOne();
        }
        if (time_ >= duration) {
            if (loop) {
                // Keeps the overshoot: with a duration of 2, a time of 2.1 becomes 0.1. The
                // minimum avoids a zero divisor.
                time_ = std::fmod(time_, std::max(duration, 1e-3f));
                nextBurst_ = 0;
            } else {
                emitting_ = false;
            }
        }
    }
    Vector3 g = Vector3{0, -9.81f, 0} * gravityModifier;
    // Velocities of local particles are in the emitter's space, so gravity has to be turned into
    // it to keep pulling down in the world.
    if (simulationSpace == SimulationSpace::Local) g = transform()->InverseTransformDirection(g);
    // Stopped at 0 so strong drag halts a particle and cannot reverse it: drag 3 with dt 0.5 would
    // give -0.5.
    float dragFactor = std::max(0.0f, 1 - drag * dt);
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        p.velocity = (p.velocity + g * dt) * dragFactor;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        // Runs from 0 at birth to 1 at death; the inner maximum stops a long last step from
        // passing 1.
        float age = 1 - std::max(0.0f, p.remainingLifetime) / p.startLifetime;
        p.color = p.startColor;
        if (fadeOut) p.color.a = p.startColor.a * (1 - age);
        p.size = p.startSize * (sizeOverLifetime.empty() ? 1.0f : sizeOverLifetime.Evaluate(age));
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0; });
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::UpdateAll() {
    // Simulating runs no game code, so the list cannot change under the walk; systems that
    // went idle leave it in the same pass.
    auto& live = Live();
    // Compacts in place: kept never passes the read position, so no unread entry is overwritten
    // and the draw order holds. A paused system still counts as playing and stays listed.
    size_t kept = 0;
    for (ParticleSystem* ps : live) {
        ps->Simulate(ps->useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
        if (ps->playing_)
            live[kept++] = ps;
        else
            ps->live_ = false;
    }
    live.resize(kept);
}

} // namespace Engine
