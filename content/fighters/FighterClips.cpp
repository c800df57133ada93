#include "fighters/FighterClips.h"

#include "engine/anim/AnimationCurve.h"
#include "fighters/FighterRig.h"

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Belmaro::FighterContent {

namespace {

using Engine::AnimationCurve;
using Engine::AnimProperty;
using Engine::ClipPtr;
using Engine::Vector2;
using Engine::WrapMode;

// A pose of the rig: bone angles (degrees, counter-clockwise, relative to the parent; 0 stands
// straight with the arms hanging), the hips' offset from their rest place, and the body's turn
// (1 facing forward, -1 turned round: spins pass through it).
struct Pose {
    std::array<float, BoneCount> angle{};
    Vector2 hips;
    float turn = 1.0f;
};

using Angles = std::initializer_list<std::pair<int, float>>;

// The fighting stance every move starts from and returns to.
Pose Guard() {
    Pose p;
    p.hips = {0.0f, -0.05f};
    p.angle[Torso] = -6;
    p.angle[Head] = 4;
    p.angle[UpperArmL] = 30;
    p.angle[ForearmL] = 115;
    p.angle[FistL] = -15;
    p.angle[UpperArmR] = 15;
    p.angle[ForearmR] = 125;
    p.angle[FistR] = -15;
    p.angle[ThighL] = 22;
    p.angle[ShinL] = -28;
    p.angle[FootL] = 6;
    p.angle[ThighR] = -16;
    p.angle[ShinR] = -14;
    p.angle[FootR] = 22;
    return p;
}

Pose From(const Pose& base, Vector2 hips, Angles set, float turn = 1.0f) {
    Pose p = base;
    p.hips = hips;
    p.turn = turn;
    for (auto [bone, a] : set)
        p.angle[static_cast<size_t>(bone)] = a;
    return p;
}
Pose G(Vector2 hips, Angles set, float turn = 1.0f) {
    return From(Guard(), hips, set, turn);
}

// The bone on the other side ("_l" and "_r" swapped).
int MirrorBone(int bone) {
    switch (bone) {
    case UpperArmR:
        return UpperArmL;
    case ForearmR:
        return ForearmL;
    case FistR:
        return FistL;
    case ThighR:
        return ThighL;
    case ShinR:
        return ShinL;
    case FootR:
        return FootL;
    case UpperArmL:
        return UpperArmR;
    case ForearmL:
        return ForearmR;
    case FistL:
        return FistR;
    case ThighL:
        return ThighR;
    case ShinL:
        return ShinR;
    case FootL:
        return FootR;
    default:
        return bone;
    }
}

class ClipMaker {
public:
    ClipMaker(std::string name, float length, WrapMode wrap)
        : name_(std::move(name)), length_(length), wrap_(wrap) {}

    ClipMaker& Key(float t, const Pose& p) {
        keys_.emplace_back(t, p);
        return *this;
    }
    ClipMaker& Event(float t, std::string fn, Engine::MessageArg arg = {}) {
        events_.push_back({t, std::move(fn), std::move(arg)});
        return *this;
    }
    // Only these bones are keyed (a layer that touches part of the body).
    ClipMaker& Only(std::initializer_list<int> bones) {
        only_.assign(bones.begin(), bones.end());
        return *this;
    }

    ClipPtr Build(bool mirrored) const {
        auto clip = std::make_shared<Engine::AnimationClip>();
        clip->name = mirrored ? name_ + "_enemy" : name_;
        clip->wrapMode = wrap_;
        auto curve = [&](auto value) {
            std::vector<std::pair<float, float>> points;
            for (auto& [t, p] : keys_)
                points.emplace_back(t, value(p));
            return AnimationCurve::Smooth(points);
        };
        for (int bone = 0; bone < BoneCount; ++bone) {
            if (!only_.empty() && std::find(only_.begin(), only_.end(), bone) == only_.end()) continue;
            const int source = mirrored ? MirrorBone(bone) : bone;
            clip->Curve(std::string(BonePath(bone)), AnimProperty::RotationZ,
                        curve([source](const Pose& p) { return p.angle[static_cast<size_t>(source)]; }));
        }
        if (only_.empty()) {
            const Vector2 rest = Bones[Hips].joint;
            clip->Curve("hips", AnimProperty::PositionX,
                        curve([rest](const Pose& p) { return rest.x + p.hips.x; }));
            clip->Curve("hips", AnimProperty::PositionY,
                        curve([rest](const Pose& p) { return rest.y + p.hips.y; }));
            clip->Curve("", AnimProperty::ScaleX, curve([](const Pose& p) { return p.turn; }));
        }
        for (const auto& e : events_) {
            std::string fn = e.fn;
            if (mirrored && fn == "LeftPunch")
                fn = "RightPunch";
            else if (mirrored && fn == "RightPunch")
                fn = "LeftPunch";
            clip->Event(e.t, fn, e.arg);
        }
        clip->length = length_;
        return clip;
    }
    const std::string& name() const { return name_; }

private:
    struct Ev {
        float t;
        std::string fn;
        Engine::MessageArg arg;
    };
    std::string name_;
    float length_;
    WrapMode wrap_;
    std::vector<std::pair<float, Pose>> keys_;
    std::vector<Ev> events_;
    std::vector<int> only_;
};

// A finisher's slow motion runs from just before its impact to just after it.
ClipMaker& Impact(ClipMaker& c, float hit, bool finisher) {
    if (finisher) {
        c.Event(hit - 0.06f, "StartSlowMotion");
        c.Event(hit + 0.06f, "StopSlowMotion");
    }
    return c.Event(hit, "HitOpponent");
}

std::vector<ClipMaker> Makers() {
    std::vector<ClipMaker> m;
    const Pose g = Guard();

    // Idles: a steady sway and a boxer's bounce (the fighter's "RandomMultiplier" picks one).
    m.emplace_back("idle_a", 1.2f, WrapMode::Loop);
    m.back()
        .Key(0, g)
        .Key(0.6f, G({0.0f, -0.085f}, {{Torso, -9},
                                       {Head, 6},
                                       {UpperArmL, 33},
                                       {UpperArmR, 18},
                                       {ThighL, 24},
                                       {ShinL, -34},
                                       {ShinR, -20}}))
        .Key(1.2f, g);
    m.emplace_back("idle_b", 0.8f, WrapMode::Loop);
    m.back()
        .Key(0, G({0.0f, -0.04f}, {{ShinL, -24}, {ShinR, -10}}))
        .Key(0.2f,
             G({0.02f, -0.1f}, {{ThighL, 27}, {ShinL, -38}, {ShinR, -24}, {UpperArmL, 26}, {Torso, -8}}))
        .Key(0.4f, G({0.0f, -0.04f}, {{ShinL, -24}, {ShinR, -10}}))
        .Key(0.6f,
             G({0.02f, -0.1f}, {{ThighL, 27}, {ShinL, -38}, {ShinR, -24}, {UpperArmR, 19}, {Torso, -8}}))
        .Key(0.8f, G({0.0f, -0.04f}, {{ShinL, -24}, {ShinR, -10}}));

    // Run to the next enemy.
    {
        const Pose a = G({0.05f, -0.06f}, {{Torso, -16},
                                           {Head, 10},
                                           {ThighL, 42},
                                           {ShinL, -22},
                                           {FootL, 10},
                                           {ThighR, -32},
                                           {ShinR, -62},
                                           {FootR, 10},
                                           {UpperArmL, -38},
                                           {ForearmL, 85},
                                           {UpperArmR, 42},
                                           {ForearmR, 85}});
        const Pose pass = G({0.05f, 0.0f}, {{Torso, -14},
                                            {Head, 10},
                                            {ThighL, 6},
                                            {ShinL, -12},
                                            {ThighR, 12},
                                            {ShinR, -95},
                                            {UpperArmL, 0},
                                            {ForearmL, 90},
                                            {UpperArmR, 0},
                                            {ForearmR, 90}});
        Pose b = a, pass2 = pass;
        std::swap(b.angle[ThighL], b.angle[ThighR]);
        std::swap(b.angle[ShinL], b.angle[ShinR]);
        std::swap(b.angle[UpperArmL], b.angle[UpperArmR]);
        std::swap(pass2.angle[ThighL], pass2.angle[ThighR]);
        std::swap(pass2.angle[ShinL], pass2.angle[ShinR]);
        m.emplace_back("run", 0.5f, WrapMode::Loop);
        m.back()
            .Key(0, a)
            .Key(0.125f, pass)
            .Key(0.25f, b)
            .Key(0.375f, pass2)
            .Key(0.5f, a)
            .Event(0.0f, "LaunchEvent", std::string("Dust"));
    }

    // Attacks, by attack number. The player's fighter strikes with the limbs the attack steps name
    // for the other side (its limbs are mirrored).
    // 0 Jab: the front fist.
    m.emplace_back("attack_0", 0.46f, WrapMode::Once);
    Impact(m.back()
               .Key(0, g)
               .Key(0.07f, G({-0.04f, -0.06f}, {{Torso, -2}, {UpperArmL, 20}, {ForearmL, 125}}))
               .Key(0.15f, G({0.5f, -0.08f}, {{Torso, -16},
                                              {Head, 8},
                                              {UpperArmL, 90},
                                              {ForearmL, 2},
                                              {FistL, 0},
                                              {UpperArmR, 20},
                                              {ForearmR, 130},
                                              {ThighL, 45},
                                              {ShinL, -22},
                                              {ThighR, -30},
                                              {ShinR, -10}}))
               .Key(0.21f, G({0.52f, -0.08f}, {{Torso, -16},
                                               {Head, 8},
                                               {UpperArmL, 88},
                                               {ForearmL, 4},
                                               {FistL, 0},
                                               {UpperArmR, 20},
                                               {ForearmR, 130},
                                               {ThighL, 45},
                                               {ShinL, -22},
                                               {ThighR, -30},
                                               {ShinR, -10}}))
               .Key(0.34f, G({0.15f, -0.06f}, {}))
               .Key(0.46f, g),
           0.16f, false)
        .Event(0.46f, "AnimationEnd");
    // 1 Front kick: the front foot.
    m.emplace_back("attack_1", 0.55f, WrapMode::Once);
    Impact(m.back()
               .Key(0, g)
               .Key(0.1f, G({0.05f, -0.03f}, {{Torso, 8}, {ThighL, 80}, {ShinL, -100}, {FootL, 20}}))
               .Key(0.2f, G({0.45f, 0.0f}, {{Torso, 18},
                                            {Head, -4},
                                            {ThighL, 88},
                                            {ShinL, -2},
                                            {FootL, 70},
                                            {UpperArmL, 10},
                                            {ForearmL, 100},
                                            {ThighR, -5},
                                            {ShinR, -5}}))
               .Key(0.27f, G({0.46f, 0.0f}, {{Torso, 18},
                                             {Head, -4},
                                             {ThighL, 86},
                                             {ShinL, -4},
                                             {FootL, 70},
                                             {UpperArmL, 10},
                                             {ForearmL, 100},
                                             {ThighR, -5},
                                             {ShinR, -5}}))
               .Key(0.38f, G({0.2f, -0.03f}, {{Torso, 6}, {ThighL, 70}, {ShinL, -90}}))
               .Key(0.55f, g),
           0.21f, false)
        .Event(0.55f, "AnimationEnd");
    // 3 Cross: the back fist.
    m.emplace_back("attack_3", 0.48f, WrapMode::Once);
    Impact(m.back()
               .Key(0, g)
               .Key(0.08f, G({-0.03f, -0.06f}, {{Torso, 2}, {UpperArmR, 10}, {ForearmR, 130}}))
               .Key(0.17f, G({0.55f, -0.09f}, {{Torso, -22},
                                               {Head, 6},
                                               {UpperArmR, 92},
                                               {ForearmR, 0},
                                               {FistR, 0},
                                               {UpperArmL, 15},
                                               {ForearmL, 130},
                                               {ThighL, 50},
                                               {ShinL, -30},
                                               {ThighR, -35},
                                               {ShinR, -5},
                                               {FootR, 30}}))
               .Key(0.23f, G({0.56f, -0.09f}, {{Torso, -22},
                                               {Head, 6},
                                               {UpperArmR, 90},
                                               {ForearmR, 3},
                                               {FistR, 0},
                                               {UpperArmL, 15},
                                               {ForearmL, 130},
                                               {ThighL, 50},
                                               {ShinL, -30},
                                               {ThighR, -35},
                                               {ShinR, -5},
                                               {FootR, 30}}))
               .Key(0.36f, G({0.15f, -0.06f}, {}))
               .Key(0.48f, g),
           0.18f, false)
        .Event(0.48f, "AnimationEnd");
    // 4 Low kick: the back foot.
    m.emplace_back("attack_4", 0.52f, WrapMode::Once);
    Impact(m.back()
               .Key(0, g)
               .Key(0.09f, G({0.05f, -0.06f}, {{Torso, 5}, {ThighR, -30}, {ShinR, -40}}))
               .Key(0.19f, G({0.45f, -0.04f}, {{Torso, 12},
                                               {ThighR, 58},
                                               {ShinR, -8},
                                               {FootR, 20},
                                               {ThighL, 5},
                                               {ShinL, -12},
                                               {UpperArmL, 40},
                                               {ForearmL, 100},
                                               {UpperArmR, -20},
                                               {ForearmR, 90}}))
               .Key(0.25f, G({0.46f, -0.04f}, {{Torso, 12},
                                               {ThighR, 56},
                                               {ShinR, -10},
                                               {FootR, 20},
                                               {ThighL, 5},
                                               {ShinL, -12},
                                               {UpperArmL, 40},
                                               {ForearmL, 100},
                                               {UpperArmR, -20},
                                               {ForearmR, 90}}))
               .Key(0.38f, G({0.18f, -0.05f}, {{ThighR, 10}, {ShinR, -50}}))
               .Key(0.52f, g),
           0.2f, false)
        .Event(0.52f, "AnimationEnd");
    // 5 Sweep: low along the ground with the front foot.
    m.emplace_back("attack_5", 0.6f, WrapMode::Once);
    {
        const Pose low = G({0.4f, -0.45f}, {{Torso, -35},
                                            {Head, 20},
                                            {ThighL, 78},
                                            {ShinL, -2},
                                            {FootL, 15},
                                            {ThighR, 95},
                                            {ShinR, -150},
                                            {FootR, 30},
                                            {UpperArmL, 60},
                                            {ForearmL, 60},
                                            {UpperArmR, -30},
                                            {ForearmR, 60}});
        Impact(m.back()
                   .Key(0, g)
                   .Key(0.12f, G({0.1f, -0.3f},
                                 {{Torso, -20}, {ThighL, 60}, {ShinL, -100}, {ThighR, 70}, {ShinR, -130}}))
                   .Key(0.24f, low)
                   .Key(0.3f, From(low, {0.41f, -0.45f}, {}))
                   .Key(0.45f, G({0.15f, -0.2f}, {{ThighL, 45}, {ShinL, -60}, {ThighR, 40}, {ShinR, -80}}))
                   .Key(0.6f, g),
               0.25f, false)
            .Event(0.6f, "AnimationEnd");
    }
    // 2 Spinning heel: a full turn into the back heel.
    m.emplace_back("attack_2", 1.05f, WrapMode::Once);
    {
        const Pose kick = G({0.45f, 0.02f}, {{Torso, 25},
                                             {Head, -6},
                                             {ThighR, 100},
                                             {ShinR, -3},
                                             {FootR, 40},
                                             {ThighL, -10},
                                             {ShinL, -10},
                                             {UpperArmL, -20},
                                             {ForearmL, 90},
                                             {UpperArmR, 30},
                                             {ForearmR, 100}});
        Impact(m.back()
                   .Key(0, g)
                   .Key(0.15f, G({-0.05f, -0.1f}, {{Torso, 5}}))
                   .Key(0.28f, G({0.05f, -0.06f}, {{ThighR, 30}, {ShinR, -60}}, 1.0f))
                   .Key(0.38f, G({0.2f, -0.02f}, {{ThighR, 60}, {ShinR, -80}, {Torso, 12}}, -1.0f))
                   .Key(0.44f, G({0.3f, 0.0f}, {{ThighR, 80}, {ShinR, -40}, {Torso, 18}}, -1.0f))
                   .Key(0.54f, kick)
                   .Key(0.64f, From(kick, {0.46f, 0.02f}, {}))
                   .Key(0.85f, G({0.15f, -0.05f}, {{ThighR, 10}, {ShinR, -40}}))
                   .Key(1.05f, g),
               0.56f, true)
            .Event(1.05f, "AnimationEnd");
    }
    // 6 Rising uppercut: from a deep crouch up into the air with the front fist.
    m.emplace_back("attack_6", 1.0f, WrapMode::Once);
    {
        const Pose up = G({0.5f, 0.35f}, {{Torso, 10},
                                          {Head, 15},
                                          {ThighL, 60},
                                          {ShinL, -80},
                                          {ThighR, -10},
                                          {ShinR, -30},
                                          {FootR, -20},
                                          {UpperArmL, 165},
                                          {ForearmL, 20},
                                          {FistL, 0},
                                          {UpperArmR, 20},
                                          {ForearmR, 120}});
        Impact(m.back()
                   .Key(0, g)
                   .Key(0.2f, G({0.2f, -0.32f}, {{Torso, -25},
                                                 {ThighL, 70},
                                                 {ShinL, -110},
                                                 {ThighR, 40},
                                                 {ShinR, -120},
                                                 {UpperArmL, -20},
                                                 {ForearmL, 60}}))
                   .Key(0.42f, up)
                   .Key(0.55f, From(up, {0.5f, 0.3f}, {}))
                   .Key(0.75f, G({0.3f, -0.12f}, {{ThighL, 40}, {ShinL, -60}}))
                   .Key(1.0f, g),
               0.42f, true)
            .Event(0.75f, "LaunchEvent", std::string("Dust"))
            .Event(1.0f, "AnimationEnd");
    }
    // 7 Super kick: a jumping kick with the front foot.
    m.emplace_back("attack_7", 1.0f, WrapMode::Once);
    {
        const Pose air = G({0.35f, 0.45f}, {{Torso, 28},
                                            {Head, 5},
                                            {ThighL, 90},
                                            {ShinL, -2},
                                            {FootL, 60},
                                            {ThighR, 30},
                                            {ShinR, -120},
                                            {UpperArmL, -60},
                                            {ForearmL, 40},
                                            {UpperArmR, 130},
                                            {ForearmR, 40}});
        Impact(m.back()
                   .Key(0, g)
                   .Key(0.18f, G({0.0f, -0.22f}, {{Torso, -10},
                                                  {ThighL, 60},
                                                  {ShinL, -100},
                                                  {ThighR, 30},
                                                  {ShinR, -110},
                                                  {UpperArmL, -20},
                                                  {ForearmL, 40},
                                                  {UpperArmR, -20},
                                                  {ForearmR, 40}}))
                   .Key(0.4f, air)
                   .Key(0.52f, From(air, {0.37f, 0.42f}, {}))
                   .Key(0.72f, G({0.25f, -0.15f}, {{ThighL, 40}, {ShinL, -60}}))
                   .Key(1.0f, g),
               0.4f, true)
            .Event(0.72f, "LaunchEvent", std::string("Dust"))
            .Event(1.0f, "AnimationEnd");
    }
    // 8 Shadow strike: a dash into the back fist.
    m.emplace_back("attack_8", 1.0f, WrapMode::Once);
    {
        const Pose dash = G({0.7f, -0.15f}, {{Torso, -30},
                                             {Head, 10},
                                             {UpperArmR, 95},
                                             {ForearmR, 0},
                                             {FistR, 0},
                                             {UpperArmL, -40},
                                             {ForearmL, 60},
                                             {ThighL, 60},
                                             {ShinL, -40},
                                             {ThighR, -45},
                                             {ShinR, -30}});
        Impact(m.back()
                   .Key(0, g)
                   .Key(0.15f, G({-0.1f, -0.1f}, {{Torso, 10}, {UpperArmR, -30}, {ForearmR, 90}}))
                   .Key(0.3f, dash)
                   .Key(0.45f, From(dash, {0.71f, -0.15f}, {}))
                   .Key(0.75f, G({0.2f, -0.08f}, {}))
                   .Key(1.0f, g),
               0.31f, true)
            .Event(1.0f, "AnimationEnd");
    }
    // 9 Phantom dash: a dash into a front kick.
    m.emplace_back("attack_9", 1.05f, WrapMode::Once);
    {
        const Pose kick = G({0.6f, -0.02f}, {{Torso, 15},
                                             {ThighL, 95},
                                             {ShinL, -5},
                                             {FootL, 50},
                                             {UpperArmL, -50},
                                             {ForearmL, 40},
                                             {UpperArmR, -50},
                                             {ForearmR, 40},
                                             {ThighR, -20},
                                             {ShinR, -10}});
        Impact(m.back()
                   .Key(0, g)
                   .Key(0.15f, G({-0.05f, -0.15f}, {{Torso, -15}, {ThighL, 40}, {ShinL, -70}}))
                   .Key(0.32f, kick)
                   .Key(0.5f, From(kick, {0.62f, -0.02f}, {}))
                   .Key(0.8f, G({0.2f, -0.06f}, {{ThighL, 50}, {ShinL, -70}}))
                   .Key(1.05f, g),
               0.33f, true)
            .Event(1.05f, "AnimationEnd");
    }
    // 10 Karate chop: the front hand raised high and brought down.
    m.emplace_back("attack_10", 1.05f, WrapMode::Once);
    {
        const Pose chop = G({0.5f, -0.2f}, {{Torso, -30},
                                            {Head, -5},
                                            {UpperArmL, 75},
                                            {ForearmL, 0},
                                            {FistL, -10},
                                            {ThighL, 60},
                                            {ShinL, -60},
                                            {ThighR, -40},
                                            {ShinR, -20}});
        Impact(m.back()
                   .Key(0, g)
                   .Key(0.25f, G({0.1f, 0.0f}, {{UpperArmL, 175},
                                                {ForearmL, 10},
                                                {Torso, 10},
                                                {Head, 10},
                                                {ThighL, 30},
                                                {ShinL, -20}}))
                   .Key(0.42f, chop)
                   .Key(0.55f, From(chop, {0.5f, -0.21f}, {}))
                   .Key(0.8f, G({0.2f, -0.08f}, {}))
                   .Key(1.05f, g),
               0.42f, true)
            .Event(1.05f, "AnimationEnd");
    }
    // 11 Tornado kick: two turns in the air into the back foot.
    m.emplace_back("attack_11", 1.15f, WrapMode::Once);
    {
        const Pose kick = G({0.35f, 0.35f}, {{Torso, 25},
                                             {ThighR, 100},
                                             {ShinR, 0},
                                             {FootR, 40},
                                             {ThighL, 20},
                                             {ShinL, -110},
                                             {UpperArmL, 120},
                                             {ForearmL, 40},
                                             {UpperArmR, -40},
                                             {ForearmR, 60}});
        Impact(
            m.back()
                .Key(0, g)
                .Key(0.15f, G({0.0f, -0.2f}, {{ThighL, 50}, {ShinL, -90}, {ThighR, 20}, {ShinR, -90}}))
                .Key(0.22f, G({0.05f, 0.0f}, {{ThighL, 60}, {ShinL, -110}}, 1.0f))
                .Key(0.3f,
                     G({0.12f, 0.2f}, {{ThighL, 60}, {ShinL, -110}, {ThighR, 40}, {ShinR, -100}}, -1.0f))
                .Key(0.38f, G({0.2f, 0.3f}, {{ThighL, 60}, {ShinL, -110}, {ThighR, 50}, {ShinR, -90}}, 1.0f))
                .Key(0.46f,
                     G({0.28f, 0.35f}, {{ThighL, 40}, {ShinL, -110}, {ThighR, 70}, {ShinR, -60}}, -1.0f))
                .Key(0.56f, kick)
                .Key(0.68f, From(kick, {0.36f, 0.32f}, {}))
                .Key(0.9f, G({0.2f, -0.15f}, {{ThighL, 40}, {ShinL, -60}}))
                .Key(1.15f, g),
            0.56f, true)
            .Event(0.9f, "LaunchEvent", std::string("Dust"))
            .Event(1.15f, "AnimationEnd");
    }
    // 12 Axe kick: the front leg raised high and brought down.
    m.emplace_back("attack_12", 1.05f, WrapMode::Once);
    {
        const Pose down = G({0.5f, -0.1f}, {{Torso, -15},
                                            {ThighL, 70},
                                            {ShinL, -5},
                                            {FootL, 0},
                                            {UpperArmL, 60},
                                            {ForearmL, 80},
                                            {UpperArmR, -30},
                                            {ForearmR, 80}});
        Impact(m.back()
                   .Key(0, g)
                   .Key(0.3f, G({0.35f, 0.05f}, {{Torso, 20},
                                                 {ThighL, 165},
                                                 {ShinL, -5},
                                                 {FootL, 30},
                                                 {UpperArmL, 80},
                                                 {ForearmL, 30},
                                                 {UpperArmR, 60},
                                                 {ForearmR, 30},
                                                 {ThighR, -5},
                                                 {ShinR, -5}}))
                   .Key(0.46f, down)
                   .Key(0.6f, From(down, {0.5f, -0.11f}, {}))
                   .Key(0.85f, G({0.2f, -0.06f}, {}))
                   .Key(1.05f, g),
               0.46f, true)
            .Event(1.05f, "AnimationEnd");
    }
    // 13 Final blade: a crouch, a dash and a rising slash of the front hand.
    m.emplace_back("attack_13", 1.1f, WrapMode::Once);
    {
        const Pose slash = G({0.65f, 0.1f}, {{Torso, 15},
                                             {Head, 15},
                                             {UpperArmL, 150},
                                             {ForearmL, 5},
                                             {FistL, 0},
                                             {ThighL, 40},
                                             {ShinL, -40},
                                             {ThighR, -40},
                                             {ShinR, -20},
                                             {UpperArmR, -30},
                                             {ForearmR, 70}});
        Impact(m.back()
                   .Key(0, g)
                   .Key(0.2f, G({0.0f, -0.3f}, {{Torso, -30},
                                                {UpperArmL, -40},
                                                {ForearmL, 20},
                                                {ThighL, 70},
                                                {ShinL, -110},
                                                {ThighR, 40},
                                                {ShinR, -120}}))
                   .Key(0.38f, slash)
                   .Key(0.55f, From(slash, {0.66f, 0.08f}, {}))
                   .Key(0.85f, G({0.2f, -0.06f}, {}))
                   .Key(1.1f, g),
               0.38f, true)
            .Event(1.1f, "AnimationEnd");
    }

    // Received hits by "HitType": 0 head, 1 body, 2 low, 3 knock-back.
    m.emplace_back("hit_0", 0.42f, WrapMode::Once);
    m.back()
        .Key(0, g)
        .Key(0.06f, G({-0.12f, -0.06f}, {{Torso, 14}, {Head, 28}, {UpperArmL, 10}, {ForearmL, 140}}))
        .Key(0.16f, G({-0.13f, -0.07f}, {{Torso, 12}, {Head, 22}, {UpperArmL, 12}, {ForearmL, 135}}))
        .Key(0.42f, g);
    m.emplace_back("hit_1", 0.45f, WrapMode::Once);
    m.back()
        .Key(0, g)
        .Key(0.07f,
             G({-0.14f, -0.12f},
               {{Torso, -28}, {Head, -8}, {UpperArmL, 50}, {ForearmL, 100}, {ThighL, 30}, {ShinL, -50}}))
        .Key(0.2f,
             G({-0.15f, -0.11f},
               {{Torso, -22}, {Head, -4}, {UpperArmL, 45}, {ForearmL, 105}, {ThighL, 28}, {ShinL, -46}}))
        .Key(0.45f, g);
    m.emplace_back("hit_2", 0.45f, WrapMode::Once);
    m.back()
        .Key(0, g)
        .Key(0.07f, G({-0.08f, -0.16f}, {{ThighL, -15},
                                         {ShinL, -40},
                                         {Torso, -12},
                                         {UpperArmL, 60},
                                         {ForearmL, 40},
                                         {UpperArmR, -30},
                                         {ForearmR, 60}}))
        .Key(0.2f,
             G({-0.09f, -0.14f}, {{ThighL, -5}, {ShinL, -35}, {Torso, -10}, {UpperArmL, 55}, {ForearmL, 50}}))
        .Key(0.45f, g);
    m.emplace_back("hit_3", 0.6f, WrapMode::Once);
    m.back()
        .Key(0, g)
        .Key(0.08f, G({-0.35f, -0.05f}, {{Torso, 30},
                                         {Head, 25},
                                         {UpperArmL, 120},
                                         {ForearmL, 30},
                                         {UpperArmR, 140},
                                         {ForearmR, 20},
                                         {ThighL, 40},
                                         {ShinL, -10},
                                         {ThighR, -10}}))
        .Key(0.25f, G({-0.3f, -0.15f}, {{Torso, 15}, {Head, 10}, {ThighL, 35}, {ShinL, -40}}))
        .Key(0.6f, g);

    // Blocks by "BlockType": 0 high, 1 middle, 2 low.
    auto block = [&](const char* name, const Pose& cover) {
        m.emplace_back(name, 0.4f, WrapMode::Once);
        m.back().Key(0, g).Key(0.06f, cover).Key(0.25f, cover).Key(0.4f, g);
    };
    block("block_0",
          G({-0.05f, -0.08f},
            {{UpperArmL, 150}, {ForearmL, 70}, {UpperArmR, 140}, {ForearmR, 75}, {Head, -10}, {Torso, -4}}));
    block("block_1", G({-0.06f, -0.1f},
                       {{UpperArmL, 70}, {ForearmL, 110}, {UpperArmR, 60}, {ForearmR, 115}, {Torso, -15}}));
    block("block_2",
          G({-0.04f, -0.06f}, {{ThighL, 60}, {ShinL, -90}, {UpperArmL, 20}, {ForearmL, 80}, {Torso, -8}}));

    // Victory poses by "WonType".
    {
        const Pose stand =
            G({0.0f, -0.02f}, {{ThighL, 8}, {ShinL, -8}, {ThighR, -6}, {ShinR, -6}, {Torso, 2}});
        m.emplace_back("won_0", 1.0f, WrapMode::Loop); // fist pump
        m.back()
            .Key(0, From(stand, stand.hips,
                         {{UpperArmL, 165}, {ForearmL, 20}, {UpperArmR, 20}, {ForearmR, 120}, {Head, 14}}))
            .Key(0.5f, From(stand, {0.0f, -0.04f},
                            {{UpperArmL, 140}, {ForearmL, 70}, {UpperArmR, 20}, {ForearmR, 120}, {Head, 8}}))
            .Key(1.0f,
                 From(stand, stand.hips,
                      {{UpperArmL, 165}, {ForearmL, 20}, {UpperArmR, 20}, {ForearmR, 120}, {Head, 14}}));
        m.emplace_back("won_1", 1.2f, WrapMode::Loop); // arms crossed
        const Pose crossed =
            From(stand, stand.hips,
                 {{UpperArmL, 40}, {ForearmL, 100}, {UpperArmR, 35}, {ForearmR, 105}, {Head, 8}});
        m.back()
            .Key(0, crossed)
            .Key(0.6f, From(crossed, {0.0f, -0.01f}, {{Torso, 4}, {Head, 11}}))
            .Key(1.2f, crossed);
        m.emplace_back("won_2", 0.8f, WrapMode::Loop); // beckoning
        m.back()
            .Key(0, From(stand, stand.hips, {{UpperArmL, 70}, {ForearmL, 60}, {FistL, 20}, {Head, 6}}))
            .Key(0.4f, From(stand, stand.hips, {{UpperArmL, 70}, {ForearmL, 105}, {FistL, 40}, {Head, 6}}))
            .Key(0.8f, From(stand, stand.hips, {{UpperArmL, 70}, {ForearmL, 60}, {FistL, 20}, {Head, 6}}));
        m.emplace_back("won_3", 1.0f, WrapMode::Loop); // flex
        m.back()
            .Key(0, From(stand, stand.hips,
                         {{UpperArmL, 95}, {ForearmL, 120}, {UpperArmR, 85}, {ForearmR, 125}}))
            .Key(0.5f,
                 From(stand, {0.0f, -0.03f},
                      {{UpperArmL, 100}, {ForearmL, 135}, {UpperArmR, 90}, {ForearmR, 138}, {Torso, 4}}))
            .Key(1.0f, From(stand, stand.hips,
                            {{UpperArmL, 95}, {ForearmL, 120}, {UpperArmR, 85}, {ForearmR, 125}}));
    }
    // Growing with an eaten card: a quick flex.
    m.emplace_back("grow", 0.45f, WrapMode::Once);
    m.back()
        .Key(0, g)
        .Key(0.12f,
             G({0.0f, -0.02f},
               {{UpperArmL, 95}, {ForearmL, 130}, {UpperArmR, 85}, {ForearmR, 130}, {Head, 10}, {Torso, 2}}))
        .Key(0.45f, g);
    // Entrance: a hop into the stance.
    m.emplace_back("entrance", 0.9f, WrapMode::Once);
    m.back()
        .Key(0, G({-0.5f, 0.3f}, {{ThighL, 70},
                                  {ShinL, -110},
                                  {ThighR, 50},
                                  {ShinR, -120},
                                  {UpperArmL, 120},
                                  {ForearmL, 40},
                                  {UpperArmR, 110},
                                  {ForearmR, 40}}))
        .Key(0.25f, G({0.0f, -0.22f}, {{ThighL, 50}, {ShinL, -90}, {ThighR, 30}, {ShinR, -90}, {Torso, -18}}))
        .Key(0.5f, G({0.0f, -0.02f}, {{UpperArmL, 95},
                                      {ForearmL, 125},
                                      {UpperArmR, 85},
                                      {ForearmR, 130},
                                      {ThighL, 8},
                                      {ShinL, -8},
                                      {ThighR, -6},
                                      {ShinR, -6}}))
        .Key(0.9f, g)
        .Event(0.25f, "LaunchEvent", std::string("Dust"));
    // Upgrade celebrations.
    m.emplace_back("upgrade_coin", 1.1f, WrapMode::Once);
    m.back()
        .Key(0, g)
        .Key(0.2f, G({0.0f, 0.04f}, {{UpperArmL, 150},
                                     {ForearmL, 40},
                                     {UpperArmR, 150},
                                     {ForearmR, 40},
                                     {Head, 15},
                                     {ThighL, 8},
                                     {ShinL, -8},
                                     {ThighR, -6},
                                     {ShinR, -6}}))
        .Key(0.7f, G({0.0f, 0.0f},
                     {{UpperArmL, 140}, {ForearmL, 60}, {UpperArmR, 140}, {ForearmR, 60}, {Head, 10}}))
        .Key(1.1f, g)
        .Event(0.2f, "CoinVFX");
    m.emplace_back("upgrade_health", 1.1f, WrapMode::Once);
    m.back()
        .Key(0, g)
        .Key(0.2f,
             G({0.0f, -0.02f},
               {{UpperArmL, 95}, {ForearmL, 130}, {UpperArmR, 85}, {ForearmR, 130}, {Head, 12}, {Torso, 4}}))
        .Key(0.7f, G({0.0f, -0.04f},
                     {{UpperArmL, 100}, {ForearmL, 138}, {UpperArmR, 90}, {ForearmR, 138}, {Head, 8}}))
        .Key(1.1f, g)
        .Event(0.2f, "HealthVFX");
    m.emplace_back("upgrade_damage", 1.1f, WrapMode::Once);
    m.back()
        .Key(0, g)
        .Key(0.25f, G({0.1f, -0.07f}, {{UpperArmL, 90}, {ForearmL, 2}, {Torso, -12}}))
        .Key(0.4f, g)
        .Key(0.55f, G({0.12f, -0.07f}, {{UpperArmR, 90}, {ForearmR, 2}, {Torso, -16}}))
        .Key(0.75f, g)
        .Key(1.1f, g)
        .Event(0.1f, "DamageVFX")
        .Event(0.25f, "LeftPunch")
        .Event(0.55f, "RightPunch");

    // Layer 1: a menacing hunch of the head and shoulders (the enemy wears some of it).
    m.emplace_back("attitude", 2.0f, WrapMode::Loop);
    m.back()
        .Only({Torso, Head})
        .Key(0, G({}, {{Torso, -14}, {Head, -14}}))
        .Key(1.0f, G({}, {{Torso, -16}, {Head, -12}}))
        .Key(2.0f, G({}, {{Torso, -14}, {Head, -14}}));
    return m;
}

struct ClipSets {
    std::map<std::string, ClipPtr> player;
    std::map<std::string, ClipPtr> enemy; // by the replaced clip's name
};

const ClipSets& Sets() {
    static const ClipSets sets = [] {
        ClipSets s;
        for (const ClipMaker& maker : Makers()) {
            s.player[maker.name()] = maker.Build(false);
            s.enemy[maker.name()] = maker.Build(true);
        }
        return s;
    }();
    return sets;
}

} // namespace

std::string AttackClipName(int attackNumber) {
    return "attack_" + std::to_string(attackNumber);
}

const std::map<std::string, Engine::ClipPtr>& Clips() {
    return Sets().player;
}
const std::map<std::string, Engine::ClipPtr>& EnemyClips() {
    return Sets().enemy;
}

std::shared_ptr<Engine::AnimatorController> FighterController() {
    static const std::shared_ptr<Engine::AnimatorController> controller = [] {
        using Engine::AnimatorState;
        using Engine::AnimatorTransition;
        using Engine::ConditionMode;
        const auto& clips = Clips();
        auto clip = [&](const std::string& n) { return clips.at(n); };
        auto ctl = std::make_shared<Engine::AnimatorController>();
        ctl->name = "Fighter";
        ctl->Bool("Attack")
            .Float("AttackType")
            .Trigger("Hit")
            .Float("HitType")
            .Trigger("Block")
            .Float("BlockType")
            .Bool("WonAnimation")
            .Float("WonType")
            .Trigger("GrowTrigger")
            .Float("RandomMultiplier", 1.0f)
            .Float("Speed")
            .Trigger("CharEntranceTrigger")
            .Trigger("UpgradeCoin")
            .Trigger("UpgradeHealth")
            .Trigger("UpgradeDamage");

        Engine::AnimatorLayer& base = ctl->Layer("Base", 1.0f);
        auto single = [&](const char* name, const char* c) {
            AnimatorState s;
            s.name = name;
            s.clip = clip(c);
            base.states.push_back(s);
        };
        auto blended = [&](const char* name, const char* parameter, const char* prefix, int count) {
            AnimatorState s;
            s.name = name;
            s.blendParameter = parameter;
            for (int i = 0; i < count; ++i)
                s.blendClips.emplace_back(static_cast<float>(i), clip(prefix + std::to_string(i)));
            base.states.push_back(s);
        };
        {
            AnimatorState idle;
            idle.name = "Idle";
            idle.blendParameter = "RandomMultiplier";
            idle.blendClips = {{0.9f, clip("idle_a")}, {1.1f, clip("idle_b")}};
            idle.speedParameter = "RandomMultiplier";
            base.states.push_back(idle);
        }
        single("Run", "run");
        blended("AttackPool0", "AttackType", "attack_", AttackClipCount);
        blended("Hit", "HitType", "hit_", 4);
        blended("Block", "BlockType", "block_", 3);
        blended("Won", "WonType", "won_", 4);
        single("Grow", "grow");
        single("Entrance", "entrance");
        single("UpgradeCoin", "upgrade_coin");
        single("UpgradeHealth", "upgrade_health");
        single("UpgradeDamage", "upgrade_damage");
        base.defaultState = "Idle";

        auto t = [&](const char* from, const char* to, std::vector<Engine::AnimatorCondition> when, bool exit,
                     float seconds, bool toSelf = false) {
            AnimatorTransition tr;
            tr.from = from;
            tr.to = to;
            tr.conditions = std::move(when);
            tr.hasExitTime = exit;
            tr.exitTime = 1.0f;
            tr.duration = seconds;
            tr.fixedDuration = true;
            tr.canTransitionToSelf = toSelf;
            base.transitions.push_back(tr);
        };
        t("Any", "Hit", {{"Hit", ConditionMode::If, 0}}, false, 0.04f, true);
        t("Any", "Block", {{"Block", ConditionMode::If, 0}}, false, 0.04f, true);
        t("Any", "Grow", {{"GrowTrigger", ConditionMode::If, 0}}, false, 0.06f, true);
        t("Any", "Entrance", {{"CharEntranceTrigger", ConditionMode::If, 0}}, false, 0.05f);
        t("Any", "UpgradeCoin", {{"UpgradeCoin", ConditionMode::If, 0}}, false, 0.1f);
        t("Any", "UpgradeHealth", {{"UpgradeHealth", ConditionMode::If, 0}}, false, 0.1f);
        t("Any", "UpgradeDamage", {{"UpgradeDamage", ConditionMode::If, 0}}, false, 0.1f);
        t("Idle", "Won", {{"WonAnimation", ConditionMode::If, 0}}, false, 0.2f);
        t("Won", "Idle", {{"WonAnimation", ConditionMode::IfNot, 0}}, false, 0.2f);
        t("Idle", "Run", {{"Speed", ConditionMode::Greater, 1.0f}}, false, 0.15f);
        t("Run", "Idle", {{"Speed", ConditionMode::Less, 1.0f}}, false, 0.15f);
        for (const char* from :
             {"Hit", "Block", "Grow", "Entrance", "UpgradeCoin", "UpgradeHealth", "UpgradeDamage"})
            t(from, "Idle", {}, true, 0.1f);
        t("AttackPool0", "Idle", {{"Attack", ConditionMode::IfNot, 0}}, true, 0.1f);

        Engine::AnimatorLayer& attitude = ctl->Layer("Attitude", 0.0f);
        AnimatorState hunch;
        hunch.name = "Attitude";
        hunch.clip = clip("attitude");
        attitude.states.push_back(hunch);
        attitude.defaultState = "Attitude";
        return ctl;
    }();
    return controller;
}

std::shared_ptr<Engine::AnimatorOverrideController> EnemyOverrideController() {
    static const std::shared_ptr<Engine::AnimatorOverrideController> overrides = [] {
        auto o = std::make_shared<Engine::AnimatorOverrideController>();
        o->controller = FighterController();
        o->overrides = EnemyClips();
        return o;
    }();
    return overrides;
}

} // namespace Belmaro::FighterContent
