/*
 * Builds the keyed clips for fourteen attacks, numbered 0 to 13. Each attack function makes its
 * own ClipMaker, starts and ends on the Guard() pose, and sets a wind-up, a strike, a short hold
 * and a recovery as keys in rising time order. The chain of keys goes through Impact with the
 * moment of the blow and then takes an "AnimationEnd" event at the clip's length. The clip's name
 * carries the attack number, and AttackClipMakers gathers the makers into one vector. The
 * functions share no state, so one clip can be retimed alone if its length, keys, impact and
 * events stay in step.
 */
#include "fighters/FighterAttackClips.h"

namespace Belmaro::FighterContent {

namespace {

using namespace ClipKit;
using Engine::WrapMode;

// Attacks, by attack number. The player's fighter strikes with the limbs the attack steps name
// for the other side (its limbs are mirrored).

// 0 Jab: the front fist.
ClipMaker Jab() {
    // The same guard pose serves as the first and the last key, so the jab leaves the stance and
    // comes back to it without a jump. The other attacks use g in the same two places, which lets
    // one attack follow another smoothly.
    const Pose g = Guard();
    // The length 0.46 appears twice more below, as the time of the last key and of the
    // "AnimationEnd" event. Change the three together: a shorter length would put the return to
    // guard past the clip's end, and a longer one would leave time after the end event.
    ClipMaker c("attack_0", 0.46f, WrapMode::Once);
    // The fist goes out between 0.07 and 0.15, where UpperArmL turns from 20 to 90 and ForearmL
    // opens from 125 to 2. The key at 0.21 is nearly the same pose, so the stretched arm stays
    // visible for 0.06 s. The impact at 0.16 lies just inside that hold and has to move with the
    // strike keys. Its last argument is false here and in attacks 1, 3, 4 and 5, and true in
    // attack 2 and in 6 to 13.
    Impact(c.Key(0, g)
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
    // The result of the chain above is dropped, so the keys and events reach the caller only
    // because they are recorded in c itself.
    return c;
}

// 1 Front kick: the front foot.
ClipMaker FrontKick() {
    const Pose g = Guard();
    ClipMaker c("attack_1", 0.55f, WrapMode::Once);
    // The knee comes up folded first, with ThighL 80 and ShinL -100 at 0.1. The shin then snaps to
    // -2 by 0.2 while the thigh moves just 8 further. Without the folded key the leg would go from
    // guard to full reach in one swing. The impact at 0.21 falls in the hold from 0.2 to 0.27, and
    // at 0.38 the shin folds again before the foot goes down.
    Impact(c.Key(0, g)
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
    return c;
}

// 3 Cross: the back fist.
ClipMaker Cross() {
    const Pose g = Guard();
    ClipMaker c("attack_3", 0.48f, WrapMode::Once);
    // The body turns further into this punch than into the jab: Torso goes from 2 to -22, against
    // -2 to -16 there. ForearmR opens from 130 to 0 by 0.17, and the impact at 0.18 sits in the
    // hold that lasts until 0.23. UpperArmL 15 and ForearmL 130 keep the other arm folded during
    // the blow.
    Impact(c.Key(0, g)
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
    return c;
}

// 4 Low kick: the back foot.
ClipMaker LowKick() {
    const Pose g = Guard();
    ClipMaker c("attack_4", 0.52f, WrapMode::Once);
    // ThighR swings back to -30 before it comes forward to 58, a sweep of 88 in 0.1 s. Stopping at
    // 58, where the front kick raises its thigh to 88, is what keeps this kick low. The impact at
    // 0.2 lies in the hold from 0.19 to 0.25. On the way back ShinR folds to -50, so the leg does
    // not return as straight as it went out.
    Impact(c.Key(0, g)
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
    return c;
}

// 5 Sweep: low along the ground with the front foot.
ClipMaker Sweep() {
    const Pose g = Guard();
    ClipMaker c("attack_5", 0.6f, WrapMode::Once);
    // The strike and its hold both use this pose, so it is kept in one place. Its hips, at -0.45,
    // are the lowest of the attacks. The back leg is folded under them with ThighR 95 and ShinR
    // -150, while ShinL at -2 keeps the sweeping leg straight. The hip height and the folded leg
    // belong together and should be adjusted as a pair.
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
    // The body goes down and up in stages, with hips at -0.3, -0.45 and then -0.2, so it does not
    // drop straight from the guard to the floor. From with an empty list keeps the angles of low
    // and shifts the hips by 0.01, which holds the leg out from 0.24 to 0.3 around the impact at
    // 0.25.
    Impact(c.Key(0, g)
               .Key(0.12f, G({0.1f, -0.3f},
                             {{Torso, -20}, {ThighL, 60}, {ShinL, -100}, {ThighR, 70}, {ShinR, -130}}))
               .Key(0.24f, low)
               .Key(0.3f, From(low, {0.41f, -0.45f}, {}))
               .Key(0.45f, G({0.15f, -0.2f}, {{ThighL, 45}, {ShinL, -60}, {ThighR, 40}, {ShinR, -80}}))
               .Key(0.6f, g),
           0.25f, false)
        .Event(0.6f, "AnimationEnd");
    return c;
}

// 2 Spinning heel: a full turn into the back heel.
ClipMaker SpinningHeel() {
    const Pose g = Guard();
    ClipMaker c("attack_2", 1.05f, WrapMode::Once);
    // The strike at 0.54 and the hold at 0.64 share this pose, so an angle changed here applies to
    // both.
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
    // The third argument of G goes from 1 at 0.28 to -1 at 0.38 to show the turn, and the kick
    // pose leaves it to G's default. TornadoKick uses two such pairs for its two turns, so the
    // order of the signs matters when a key is added. Meanwhile ThighR climbs through 30, 60 and
    // 80 to 100, and ShinR opens from -80 through -40 to -3, so the leg is stretched when the
    // impact comes at 0.56.
    Impact(c.Key(0, g)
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
    return c;
}

// 6 Rising uppercut: from a deep crouch up into the air with the front fist.
ClipMaker RisingUppercut() {
    const Pose g = Guard();
    ClipMaker c("attack_6", 1.0f, WrapMode::Once);
    // The top of the leap, with the striking arm almost upright at UpperArmL 165 and the hips at
    // 0.35.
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
    // The hips sink to -0.32 at 0.2 and reach 0.35 at 0.42, a climb of 0.67 in 0.22 s. The impact
    // is set exactly on that top key, not just after it as in the jab. By 0.75 the hips are down
    // at -0.12, and the "Dust" event has the same time as that landing key. If the landing is
    // retimed, the event must follow, or the dust appears in mid-air or too late.
    Impact(c.Key(0, g)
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
    return c;
}

// 7 Super kick: a jumping kick with the front foot.
ClipMaker SuperKick() {
    const Pose g = Guard();
    ClipMaker c("attack_7", 1.0f, WrapMode::Once);
    // ShinR at -120 tucks the back leg up while ShinL at -2 stretches the kicking leg. The arms go
    // opposite ways, UpperArmL to -60 and UpperArmR to 130, to balance the lean.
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
    // The crouch at 0.18 pulls both arms back to -20 and bends both legs, so the jump to hips 0.45
    // at 0.4 has something to spring from. The blow lands on that top key. The fighter drops just
    // 0.03 by 0.52 and touches down at 0.72, which is also the time of the "Dust" event.
    Impact(c.Key(0, g)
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
    return c;
}

// 8 Shadow strike: a dash into the back fist.
ClipMaker ShadowStrike() {
    const Pose g = Guard();
    ClipMaker c("attack_8", 1.0f, WrapMode::Once);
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
    // The hips first draw back to -0.1 and then shoot to 0.7, a move of 0.8 in 0.15 s and the
    // longest reach of the attacks. The dash lives in the hips of the poses, so the keys at 0.75
    // and 1.0 take it back again. The impact at 0.31 comes 0.01 after the fist is fully out,
    // inside the hold that lasts until 0.45.
    Impact(c.Key(0, g)
               .Key(0.15f, G({-0.1f, -0.1f}, {{Torso, 10}, {UpperArmR, -30}, {ForearmR, 90}}))
               .Key(0.3f, dash)
               .Key(0.45f, From(dash, {0.71f, -0.15f}, {}))
               .Key(0.75f, G({0.2f, -0.08f}, {}))
               .Key(1.0f, g),
           0.31f, true)
        .Event(1.0f, "AnimationEnd");
    return c;
}

// 9 Phantom dash: a dash into a front kick.
ClipMaker PhantomDash() {
    const Pose g = Guard();
    ClipMaker c("attack_9", 1.05f, WrapMode::Once);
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
    // The kick stays out from 0.32 to 0.5, the longest hold among the attacks, with the impact
    // near its start at 0.33. Before it, ThighL 40 and ShinL -70 load the leg, and at 0.8 the leg
    // folds the same way again so that it does not drop to the guard while still straight.
    Impact(c.Key(0, g)
               .Key(0.15f, G({-0.05f, -0.15f}, {{Torso, -15}, {ThighL, 40}, {ShinL, -70}}))
               .Key(0.32f, kick)
               .Key(0.5f, From(kick, {0.62f, -0.02f}, {}))
               .Key(0.8f, G({0.2f, -0.06f}, {{ThighL, 50}, {ShinL, -70}}))
               .Key(1.05f, g),
           0.33f, true)
        .Event(1.05f, "AnimationEnd");
    return c;
}

// 10 Karate chop: the front hand raised high and brought down.
ClipMaker KarateChop() {
    const Pose g = Guard();
    ClipMaker c("attack_10", 1.05f, WrapMode::Once);
    // UpperArmL stops at 75, a little below the jab's 90, and the hips sink to -0.2, so the hand
    // finishes low.
    const Pose chop = G({0.5f, -0.2f}, {{Torso, -30},
                                        {Head, -5},
                                        {UpperArmL, 75},
                                        {ForearmL, 0},
                                        {FistL, -10},
                                        {ThighL, 60},
                                        {ShinL, -60},
                                        {ThighR, -40},
                                        {ShinR, -20}});
    // The raise takes 0.25 s and the chop 0.17 s. In that shorter time UpperArmL falls from 175 to
    // 75 and Torso goes from 10 to -30, which makes the downward part look heavy. The impact at
    // 0.42 is the chop key's own time. The next key lowers the hips by 0.01, so the pose settles
    // slightly until 0.55.
    Impact(
        c.Key(0, g)
            .Key(0.25f,
                 G({0.1f, 0.0f},
                   {{UpperArmL, 175}, {ForearmL, 10}, {Torso, 10}, {Head, 10}, {ThighL, 30}, {ShinL, -20}}))
            .Key(0.42f, chop)
            .Key(0.55f, From(chop, {0.5f, -0.21f}, {}))
            .Key(0.8f, G({0.2f, -0.08f}, {}))
            .Key(1.05f, g),
        0.42f, true)
        .Event(1.05f, "AnimationEnd");
    return c;
}

// 11 Tornado kick: two turns in the air into the back foot.
ClipMaker TornadoKick() {
    const Pose g = Guard();
    ClipMaker c("attack_11", 1.15f, WrapMode::Once);
    // Here the back leg is the straight one, with ThighR 100 and ShinR 0, and ShinL at -110 keeps
    // the front leg tucked as it was during the turns.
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
    // After the crouch, four keys 0.08 s apart alternate the third argument of G as 1, -1, 1, -1,
    // one pair for each turn. Leaving out or adding a single one would break the rhythm of the
    // spin. The hips rise over the same keys from 0 through 0.2 and 0.3 to 0.35, the height at
    // which the kick lands at 0.56. The "Dust" event goes with the key at 0.9, where the hips are
    // down at -0.15.
    Impact(
        c.Key(0, g)
            .Key(0.15f, G({0.0f, -0.2f}, {{ThighL, 50}, {ShinL, -90}, {ThighR, 20}, {ShinR, -90}}))
            .Key(0.22f, G({0.05f, 0.0f}, {{ThighL, 60}, {ShinL, -110}}, 1.0f))
            .Key(0.3f, G({0.12f, 0.2f}, {{ThighL, 60}, {ShinL, -110}, {ThighR, 40}, {ShinR, -100}}, -1.0f))
            .Key(0.38f, G({0.2f, 0.3f}, {{ThighL, 60}, {ShinL, -110}, {ThighR, 50}, {ShinR, -90}}, 1.0f))
            .Key(0.46f, G({0.28f, 0.35f}, {{ThighL, 40}, {ShinL, -110}, {ThighR, 70}, {ShinR, -60}}, -1.0f))
            .Key(0.56f, kick)
            .Key(0.68f, From(kick, {0.36f, 0.32f}, {}))
            .Key(0.9f, G({0.2f, -0.15f}, {{ThighL, 40}, {ShinL, -60}}))
            .Key(1.15f, g),
        0.56f, true)
        .Event(0.9f, "LaunchEvent", std::string("Dust"))
        .Event(1.15f, "AnimationEnd");
    return c;
}

// 12 Axe kick: the front leg raised high and brought down.
ClipMaker AxeKick() {
    const Pose g = Guard();
    ClipMaker c("attack_12", 1.05f, WrapMode::Once);
    // The leg ends at ThighL 70, still out in front, because the blow lands on the way down and
    // not on the floor.
    const Pose down = G({0.5f, -0.1f}, {{Torso, -15},
                                        {ThighL, 70},
                                        {ShinL, -5},
                                        {FootL, 0},
                                        {UpperArmL, 60},
                                        {ForearmL, 80},
                                        {UpperArmR, -30},
                                        {ForearmR, 80}});
    // ThighL goes up to 165 with the shin almost straight and then falls to 70, a drop of 95 in
    // 0.16 s. Torso turns from 20 to -15 in the same time, so the weight follows the heel. The
    // impact is on the lower key at 0.46, since the raise before it is just the wind-up.
    Impact(c.Key(0, g)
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
    return c;
}

// 13 Final blade: a crouch, a dash and a rising slash of the front hand.
ClipMaker FinalBlade() {
    const Pose g = Guard();
    ClipMaker c("attack_13", 1.1f, WrapMode::Once);
    // A slash that ends high: UpperArmL at 150 and an almost straight forearm carry the hand past
    // the head.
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
    // The crouch puts UpperArmL at -40, behind the body, so the slash travels 190 up to 150
    // between 0.2 and 0.38. The hips go from -0.3 to 0.1 in the same 0.18 s, which joins the dash
    // and the rise in one move. The impact is on the slash key, and From then holds the arm there
    // until 0.55 while the hips sink by 0.02.
    Impact(c.Key(0, g)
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
    return c;
}

} // namespace

// The position in this list is not the attack number: Cross() stands third but is "attack_3", and
// SpinningHeel() stands sixth but is "attack_2". Find a clip by its name, not by its index. The
// makers are created anew on every call and handed over by value, so a caller may move them out of
// the vector.
std::vector<ClipKit::ClipMaker> AttackClipMakers() {
    return {Jab(),          FrontKick(),      Cross(),     LowKick(),      Sweep(),
            SpinningHeel(), RisingUppercut(), SuperKick(), ShadowStrike(), PhantomDash(),
            KarateChop(),   TornadoKick(),    AxeKick(),   FinalBlade()};
}

} // namespace Belmaro::FighterContent
