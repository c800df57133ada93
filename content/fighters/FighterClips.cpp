/*
 * Builds the idle, run, hit, block, victory, upgrade and other body clips, adds the attacks, and
 * wires the set into an animator controller with an enemy variant. On first use Sets() runs
 * Makers() and builds each maker twice, giving a player map and an enemy map with the same names.
 * FighterController() finds the player clips by those names and links its states with transitions
 * driven by parameters. EnemyOverrideController() pairs that controller with the enemy map. A
 * clip's name therefore has to agree between its function and the controller. The results are
 * function-local statics, built once and then shared.
 */
#include "fighters/FighterClips.h"

#include "fighters/ClipMaker.h"
#include "fighters/FighterAttackClips.h"
#include "fighters/FighterRig.h"

#include <utility>
#include <vector>

namespace Belmaro::FighterContent {

namespace {

using namespace ClipKit;
using Engine::ClipPtr;
using Engine::WrapMode;

// The fighting stance every victory pose stands in.
Pose Standing() {
    // The leg angles stay within 8 of zero, so the fighter stands almost upright. The four victory
    // functions list just their differences from this pose, so a change here shows in all of them.
    return G({0.0f, -0.02f}, {{ThighL, 8}, {ShinL, -8}, {ThighR, -6}, {ShinR, -6}, {Torso, 2}});
}

// A block: into the cover, held, and back to the guard.
ClipMaker Cover(const char* name, const Pose& cover) {
    const Pose g = Guard();
    ClipMaker c(name, 0.4f, WrapMode::Once);
    // The cover is reached in 0.06 s and keyed again at 0.25. The second, equal key holds it for
    // 0.19 s; without it the arms would start to sink at once.
    c.Key(0, g).Key(0.06f, cover).Key(0.25f, cover).Key(0.4f, g);
    return c;
}

// A steady sway (the fighter's "RandomMultiplier" picks this idle or the bounce).
ClipMaker IdleSway() {
    const Pose g = Guard();
    ClipMaker c("idle_a", 1.2f, WrapMode::Loop);
    // The first and last keys are both the guard, so the loop wraps without a jump. The middle key
    // differs from it just slightly.
    c.Key(0, g)
        .Key(0.6f, G({0.0f, -0.085f}, {{Torso, -9},
                                       {Head, 6},
                                       {UpperArmL, 33},
                                       {UpperArmR, 18},
                                       {ThighL, 24},
                                       {ShinL, -34},
                                       {ShinR, -20}}))
        .Key(1.2f, g);
    return c;
}

// A boxer's bounce, the other idle.
ClipMaker IdleBounce() {
    ClipMaker c("idle_b", 0.8f, WrapMode::Loop);
    // Two dips per loop, at 0.2 and 0.6. The first sets UpperArmL and the second UpperArmR, so the
    // bounces do not look identical. The keys at 0, 0.4 and 0.8 must stay equal, the last so that
    // the loop closes.
    c.Key(0, G({0.0f, -0.04f}, {{ShinL, -24}, {ShinR, -10}}))
        .Key(0.2f,
             G({0.02f, -0.1f}, {{ThighL, 27}, {ShinL, -38}, {ShinR, -24}, {UpperArmL, 26}, {Torso, -8}}))
        .Key(0.4f, G({0.0f, -0.04f}, {{ShinL, -24}, {ShinR, -10}}))
        .Key(0.6f,
             G({0.02f, -0.1f}, {{ThighL, 27}, {ShinL, -38}, {ShinR, -24}, {UpperArmR, 19}, {Torso, -8}}))
        .Key(0.8f, G({0.0f, -0.04f}, {{ShinL, -24}, {ShinR, -10}}));
    return c;
}

// Run to the next enemy.
ClipMaker Run() {
    // The widest point of the stride: ThighL 42 forward, ThighR -32 back, and the upper arms
    // opposite to the legs.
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
    // The moment between two strides, when ShinR at -95 lifts the back foot past the standing leg
    // and the hips rise from -0.06 to 0.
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
    // The second half of the stride is the first with left and right exchanged: in b, ThighL
    // becomes -32 and ThighR 42. The forearms need no swap, as both sides have the same angle, nor
    // do the feet of a or the upper arms of pass. If one of those pairs is made unequal above, it
    // needs a swap here too.
    std::swap(b.angle[ThighL], b.angle[ThighR]);
    std::swap(b.angle[ShinL], b.angle[ShinR]);
    std::swap(b.angle[UpperArmL], b.angle[UpperArmR]);
    std::swap(pass2.angle[ThighL], pass2.angle[ThighR]);
    std::swap(pass2.angle[ShinL], pass2.angle[ShinR]);
    ClipMaker c("run", 0.5f, WrapMode::Loop);
    // Four even steps of 0.125 s end on a again, which closes the loop. The "Dust" event at 0
    // belongs to one of the two strides, so it comes once per loop.
    c.Key(0, a)
        .Key(0.125f, pass)
        .Key(0.25f, b)
        .Key(0.375f, pass2)
        .Key(0.5f, a)
        .Event(0.0f, "LaunchEvent", std::string("Dust"));
    return c;
}

// Received hits by "HitType": 0 to the head.
ClipMaker HitHead() {
    const Pose g = Guard();
    ClipMaker c("hit_0", 0.42f, WrapMode::Once);
    // The head takes most of the blow, at 28 against Torso 14. The recoil arrives in 0.06 s, eases
    // a little until 0.16 and then takes 0.26 s to return, so the hit looks sudden and the
    // recovery slow. The other hit clips follow the same plan.
    c.Key(0, g)
        .Key(0.06f, G({-0.12f, -0.06f}, {{Torso, 14}, {Head, 28}, {UpperArmL, 10}, {ForearmL, 140}}))
        .Key(0.16f, G({-0.13f, -0.07f}, {{Torso, 12}, {Head, 22}, {UpperArmL, 12}, {ForearmL, 135}}))
        .Key(0.42f, g);
    return c;
}

// 1 to the body.
ClipMaker HitBody() {
    const Pose g = Guard();
    ClipMaker c("hit_1", 0.45f, WrapMode::Once);
    // Torso goes to -28, the opposite sign to the head hit, so the body folds over the blow
    // instead of being thrown back.
    c.Key(0, g)
        .Key(0.07f,
             G({-0.14f, -0.12f},
               {{Torso, -28}, {Head, -8}, {UpperArmL, 50}, {ForearmL, 100}, {ThighL, 30}, {ShinL, -50}}))
        .Key(0.2f,
             G({-0.15f, -0.11f},
               {{Torso, -22}, {Head, -4}, {UpperArmL, 45}, {ForearmL, 105}, {ThighL, 28}, {ShinL, -46}}))
        .Key(0.45f, g);
    return c;
}

// 2 low.
ClipMaker HitLow() {
    const Pose g = Guard();
    ClipMaker c("hit_2", 0.45f, WrapMode::Once);
    // The struck front leg gives way, with ThighL at -15 and the hips down at -0.16, while the
    // arms spread to keep balance.
    c.Key(0, g)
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
    return c;
}

// 3 a knock-back.
ClipMaker HitKnockBack() {
    const Pose g = Guard();
    ClipMaker c("hit_3", 0.6f, WrapMode::Once);
    // The hips move back by 0.35, more than twice as far as in the other hits, and both arms fly
    // up. The key at 0.25 is already lower and calmer, so the fighter catches himself before
    // returning to guard.
    c.Key(0, g)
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
    return c;
}

// Blocks by "BlockType": 0 high.
ClipMaker BlockHigh() {
    return Cover(
        "block_0",
        G({-0.05f, -0.08f},
          {{UpperArmL, 150}, {ForearmL, 70}, {UpperArmR, 140}, {ForearmR, 75}, {Head, -10}, {Torso, -4}}));
}

// 1 middle.
ClipMaker BlockMiddle() {
    return Cover("block_1",
                 G({-0.06f, -0.1f},
                   {{UpperArmL, 70}, {ForearmL, 110}, {UpperArmR, 60}, {ForearmR, 115}, {Torso, -15}}));
}

// 2 low.
ClipMaker BlockLow() {
    return Cover("block_2", G({-0.04f, -0.06f},
                              {{ThighL, 60}, {ShinL, -90}, {UpperArmL, 20}, {ForearmL, 80}, {Torso, -8}}));
}

// Victory poses by "WonType": 0 a fist pump.
ClipMaker WonFistPump() {
    const Pose stand = Standing();
    ClipMaker c("won_0", 1.0f, WrapMode::Loop);
    // The loop starts and ends with the fist high. Halfway, ForearmL bends to 70 and the hips go
    // to -0.04 instead of stand.hips, which makes the pump.
    c.Key(0, From(stand, stand.hips,
                  {{UpperArmL, 165}, {ForearmL, 20}, {UpperArmR, 20}, {ForearmR, 120}, {Head, 14}}))
        .Key(0.5f, From(stand, {0.0f, -0.04f},
                        {{UpperArmL, 140}, {ForearmL, 70}, {UpperArmR, 20}, {ForearmR, 120}, {Head, 8}}))
        .Key(1.0f, From(stand, stand.hips,
                        {{UpperArmL, 165}, {ForearmL, 20}, {UpperArmR, 20}, {ForearmR, 120}, {Head, 14}}));
    return c;
}

// 1 arms crossed.
ClipMaker WonArmsCrossed() {
    const Pose stand = Standing();
    const Pose crossed = From(
        stand, stand.hips, {{UpperArmL, 40}, {ForearmL, 100}, {UpperArmR, 35}, {ForearmR, 105}, {Head, 8}});
    ClipMaker c("won_1", 1.2f, WrapMode::Loop);
    // The middle key is made from crossed, not from stand, so the arms stay folded and just the
    // hips, torso and head move, like a breath.
    c.Key(0, crossed).Key(0.6f, From(crossed, {0.0f, -0.01f}, {{Torso, 4}, {Head, 11}})).Key(1.2f, crossed);
    return c;
}

// 2 beckoning.
ClipMaker WonBeckoning() {
    const Pose stand = Standing();
    ClipMaker c("won_2", 0.8f, WrapMode::Loop);
    // The upper arm stays at 70 while ForearmL goes from 60 to 105 and FistL from 20 to 40, so the
    // gesture comes from the elbow and the hand alone.
    c.Key(0, From(stand, stand.hips, {{UpperArmL, 70}, {ForearmL, 60}, {FistL, 20}, {Head, 6}}))
        .Key(0.4f, From(stand, stand.hips, {{UpperArmL, 70}, {ForearmL, 105}, {FistL, 40}, {Head, 6}}))
        .Key(0.8f, From(stand, stand.hips, {{UpperArmL, 70}, {ForearmL, 60}, {FistL, 20}, {Head, 6}}));
    return c;
}

// 3 a flex.
ClipMaker WonFlex() {
    const Pose stand = Standing();
    ClipMaker c("won_3", 1.0f, WrapMode::Loop);
    c.Key(0, From(stand, stand.hips, {{UpperArmL, 95}, {ForearmL, 120}, {UpperArmR, 85}, {ForearmR, 125}}))
        .Key(0.5f, From(stand, {0.0f, -0.03f},
                        {{UpperArmL, 100}, {ForearmL, 135}, {UpperArmR, 90}, {ForearmR, 138}, {Torso, 4}}))
        .Key(1.0f,
             From(stand, stand.hips, {{UpperArmL, 95}, {ForearmL, 120}, {UpperArmR, 85}, {ForearmR, 125}}));
    return c;
}

// Growing with an eaten card: a quick flex.
ClipMaker Grow() {
    const Pose g = Guard();
    ClipMaker c("grow", 0.45f, WrapMode::Once);
    // The flex is there after 0.12 s and the remaining 0.33 s relax it, which suits a clip that
    // can be set off again at short intervals.
    c.Key(0, g)
        .Key(0.12f,
             G({0.0f, -0.02f},
               {{UpperArmL, 95}, {ForearmL, 130}, {UpperArmR, 85}, {ForearmR, 130}, {Head, 10}, {Torso, 2}}))
        .Key(0.45f, g);
    return c;
}

// Entrance: a hop into the stance.
ClipMaker Entrance() {
    const Pose g = Guard();
    ClipMaker c("entrance", 0.9f, WrapMode::Once);
    // Unlike the other one-shot clips here, this one does not open on the guard: it starts at hips
    // -0.5 and 0.3, behind the spot and above the ground. The landing key at 0.25 is back at 0
    // with bent legs, and the "Dust" event shares its time. A flex at 0.5 follows before the
    // guard.
    c.Key(0, G({-0.5f, 0.3f}, {{ThighL, 70},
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
    return c;
}

// Upgrade celebrations: the coin generator.
ClipMaker UpgradeCoin() {
    const Pose g = Guard();
    ClipMaker c("upgrade_coin", 1.1f, WrapMode::Once);
    // "CoinVFX" comes at 0.2, together with the key where the arms are fully up. Move the two
    // together.
    c.Key(0, g)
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
    return c;
}

// Health.
ClipMaker UpgradeHealth() {
    const Pose g = Guard();
    ClipMaker c("upgrade_health", 1.1f, WrapMode::Once);
    c.Key(0, g)
        .Key(0.2f,
             G({0.0f, -0.02f},
               {{UpperArmL, 95}, {ForearmL, 130}, {UpperArmR, 85}, {ForearmR, 130}, {Head, 12}, {Torso, 4}}))
        .Key(0.7f, G({0.0f, -0.04f},
                     {{UpperArmL, 100}, {ForearmL, 138}, {UpperArmR, 90}, {ForearmR, 138}, {Head, 8}}))
        .Key(1.1f, g)
        .Event(0.2f, "HealthVFX");
    return c;
}

// Damage.
ClipMaker UpgradeDamage() {
    const Pose g = Guard();
    ClipMaker c("upgrade_damage", 1.1f, WrapMode::Once);
    // "LeftPunch" and "RightPunch" sit on the keys at 0.25 and 0.55, where ForearmL and then
    // ForearmR are stretched to 2. The guard keys between and after them separate the punches, and
    // the two at 0.75 and 1.1 hold the stance for the last 0.35 s.
    c.Key(0, g)
        .Key(0.25f, G({0.1f, -0.07f}, {{UpperArmL, 90}, {ForearmL, 2}, {Torso, -12}}))
        .Key(0.4f, g)
        .Key(0.55f, G({0.12f, -0.07f}, {{UpperArmR, 90}, {ForearmR, 2}, {Torso, -16}}))
        .Key(0.75f, g)
        .Key(1.1f, g)
        .Event(0.1f, "DamageVFX")
        .Event(0.25f, "LeftPunch")
        .Event(0.55f, "RightPunch");

    return c;
}

// Layer 1: a menacing hunch of the head and shoulders (the enemy wears some of it).
ClipMaker Attitude() {
    ClipMaker c("attitude", 2.0f, WrapMode::Loop);
    // Only names the torso and the head as the joints of this clip, because it belongs to a second
    // layer and must leave the arms and legs to the base layer.
    c.Only({Torso, Head})
        .Key(0, G({}, {{Torso, -14}, {Head, -14}}))
        .Key(1.0f, G({}, {{Torso, -16}, {Head, -12}}))
        .Key(2.0f, G({}, {{Torso, -14}, {Head, -14}}));
    return c;
}

// Every clip: the idles and the run, the attacks, then the reactions and poses above.
std::vector<ClipMaker> Makers() {
    std::vector<ClipMaker> makers = {IdleSway(), IdleBounce(), Run()};
    // The vector returned by the call lives until the loop ends, so moving its elements out is
    // allowed.
    for (ClipMaker& attack : AttackClipMakers())
        makers.push_back(std::move(attack));
    // The elements of a braced list are const, so clip is a copy by value; a reference could not
    // be moved into makers.
    for (ClipMaker clip : {HitHead(), HitBody(), HitLow(), HitKnockBack(), BlockHigh(), BlockMiddle(),
                           BlockLow(), WonFistPump(), WonArmsCrossed(), WonBeckoning(), WonFlex(), Grow(),
                           Entrance(), UpgradeCoin(), UpgradeHealth(), UpgradeDamage(), Attitude()})
        makers.push_back(std::move(clip));
    return makers;
}

// Both maps have the same keys, since they are filled side by side from the same makers.
struct ClipSets {
    std::map<std::string, ClipPtr> player;
    std::map<std::string, ClipPtr> enemy; // by the replaced clip's name
};

// The lambda runs on the first call alone, and the language makes that first call thread-safe. The
// maps then live to the end of the program, so references to them stay valid.
const ClipSets& Sets() {
    static const ClipSets sets = [] {
        ClipSets s;
        // A name used by two makers would not be reported: the later clip would replace the
        // earlier one in both maps.
        for (const ClipMaker& maker : Makers()) {
            s.player[maker.name()] = maker.Build(false);
            s.enemy[maker.name()] = maker.Build(true);
        }
        return s;
    }();
    return sets;
}

} // namespace

// Turns 7 into "attack_7". The number is not checked, and the maps hold the attacks 0 to 13, so a
// name made from another number is in neither.
std::string AttackClipName(int attackNumber) {
    return "attack_" + std::to_string(attackNumber);
}

const std::map<std::string, Engine::ClipPtr>& Clips() {
    return Sets().player;
}
const std::map<std::string, Engine::ClipPtr>& EnemyClips() {
    return Sets().enemy;
}

// Callers receive the same controller, and the enemy's override controller refers to it too, so a
// change made through the pointer affects both sides.
std::shared_ptr<Engine::AnimatorController> FighterController() {
    static const std::shared_ptr<Engine::AnimatorController> controller = [] {
        using Engine::AnimatorState;
        using Engine::AnimatorTransition;
        using Engine::ConditionMode;
        const auto& clips = Clips();
        // at() throws std::out_of_range for an unknown name, so a misspelt clip stops the building
        // of the controller instead of leaving an empty state.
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
        // Puts clip number i at blend value i: with "AttackType" at 4 the state is on "attack_4".
        // The count must not exceed the number of clips with that prefix, or the lookup throws.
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
            // The default "RandomMultiplier" of 1.0 lies midway between the two idles; 0.9 picks
            // the sway and 1.1 the bounce. The same parameter is also the state's speed parameter,
            // so the choice of idle and its pace are tied.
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

        // The exit time is set to 1.0, the end of the clip, in each transition but counts just
        // where exit is true. The blend is given in seconds, so it does not stretch with the clip.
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
        // A hit, a block or a growth may start again while its own state is playing, so quick
        // repeats each show. The entrance and the upgrades below leave toSelf false and are not
        // restarted that way.
        t("Any", "Hit", {{"Hit", ConditionMode::If, 0}}, false, 0.04f, true);
        t("Any", "Block", {{"Block", ConditionMode::If, 0}}, false, 0.04f, true);
        t("Any", "Grow", {{"GrowTrigger", ConditionMode::If, 0}}, false, 0.06f, true);
        t("Any", "Entrance", {{"CharEntranceTrigger", ConditionMode::If, 0}}, false, 0.05f);
        t("Any", "UpgradeCoin", {{"UpgradeCoin", ConditionMode::If, 0}}, false, 0.1f);
        t("Any", "UpgradeHealth", {{"UpgradeHealth", ConditionMode::If, 0}}, false, 0.1f);
        t("Any", "UpgradeDamage", {{"UpgradeDamage", ConditionMode::If, 0}}, false, 0.1f);
        // The victory pose is entered from "Idle" alone, so if "WonAnimation" is set during an
        // attack, the fighter first returns to idle. The pose loops until the flag is cleared.
        t("Idle", "Won", {{"WonAnimation", ConditionMode::If, 0}}, false, 0.2f);
        t("Won", "Idle", {{"WonAnimation", ConditionMode::IfNot, 0}}, false, 0.2f);
        t("Idle", "Run", {{"Speed", ConditionMode::Greater, 1.0f}}, false, 0.15f);
        t("Run", "Idle", {{"Speed", ConditionMode::Less, 1.0f}}, false, 0.15f);
        // These states have no condition and leave when their clip has played through. "Run" and
        // "Won" are not in the list because their clips loop and their parameters end them.
        for (const char* from :
             {"Hit", "Block", "Grow", "Entrance", "UpgradeCoin", "UpgradeHealth", "UpgradeDamage"})
            t(from, "Idle", {}, true, 0.1f);
        // Leaving an attack takes both the end of the clip and "Attack" being false, so clearing
        // the flag early does not cut the strike short.
        t("AttackPool0", "Idle", {{"Attack", ConditionMode::IfNot, 0}}, true, 0.1f);

        // The reference base is not used after this second layer is added, so it does not matter
        // whether adding one moves the first. Keep further base states and transitions above this
        // line.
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

// The states, transitions and parameters come from the fighter's controller, and the enemy map
// replaces its clips by name. A new clip in Makers() therefore reaches the enemy without a change
// here.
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
