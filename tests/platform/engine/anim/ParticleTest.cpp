/*
 * Checks how particle systems emit, age and stop, how their seeds behave, and which systems count
 * as live. The fixture starts a fresh engine with one scene, and its helper makes systems that
 * emit nothing until a test gives them a burst, a rate or a direct Emit. Tests then advance the
 * engine loop and read the particle count, the particles or the list of live systems. All of this
 * lives in one shared world, so it is reset after each test.
 */
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "platform/FreshEngine.h"

#include <gtest/gtest.h>

#include <set>

using namespace Engine;

namespace {

class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshEngine(1);
        Scenes::CreateScene("s");
    }
    void TearDown() override { World::Reset(); }

    // Returns an enabled but silent system with a lifetime of 1 s and a fixed seed, so a test sets
    // just what it examines.
    ParticleSystem* Make() {
        auto* go = GameObject::Create("fx");
        // The object stays inactive while the component is set up. Otherwise the system could wake
        // with its default settings before playOnAwake is turned off.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->rateOverTime = 0;
        ps->startLifetime = 1.0f;
        ps->useAutoRandomSeed = false;
        ps->randomSeed = 1234;
        go->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleTest, BurstEmitsAtItsTimeAndParticlesDieAtTheEndOfTheirLife) {
    auto* ps = Make();
    // Thirty particles at 0.2 s: none at 0.1 s, all of them at 0.25 s.
    ps->bursts = {{0.2f, 30}};
    ps->Play();
    Loop::StepSeconds(0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    Loop::StepSeconds(0.15f);
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_TRUE(ps->isPlaying());
    // At 1.35 s the particles, born at about 0.2 s with 1 s to live, are gone and the system has
    // finished.
    Loop::StepSeconds(1.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, ContinuousEmissionFollowsTheRateAndStopClears) {
    auto* ps = Make();
    ps->rateOverTime = 50;
    ps->loop = true;
    // A life of 10 s means none die during the test, so the count equals the number emitted: 50 a
    // second for 1 s.
    ps->startLifetime = 10.0f;
    ps->Play();
    Loop::StepSeconds(1.0f);
    EXPECT_NEAR(ps->particleCount(), 50, 2);
    ps->Stop();
    int n = ps->particleCount();
    Loop::StepSeconds(0.5f);
    EXPECT_EQ(ps->particleCount(), n); // no new ones, the old ones live on
    ps->Stop(true, StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, StartColoursStayBetweenTheTwoAndGravityPullsDown) {
    auto* ps = Make();
    ps->randomBetweenTwoColors = true;
    // The two colours differ in green alone, so red must stay at 1 while green may fall anywhere
    // from 0 to 1.
    ps->startColor = Color(1, 0, 0, 1);
    ps->startColorB = Color(1, 1, 0, 1);
    // Without a starting speed, gravity is the one thing left to move the particles.
    ps->startSpeed = 0;
    ps->gravityModifier = 1;
    ps->fadeOut = false;
    ps->Emit(50);
    std::set<uint32_t> seeds;
    for (auto& p : ps->particles()) {
        EXPECT_FLOAT_EQ(p.startColor.r, 1);
        EXPECT_GE(p.startColor.g, 0);
        EXPECT_LE(p.startColor.g, 1);
        seeds.insert(p.randomSeed);
    }
    EXPECT_EQ(seeds.size(), 50u); // every particle has its own seed
    Loop::StepSeconds(0.5f);
    for (auto& p : ps->particles())
        EXPECT_LT(p.position.y, -0.5f);
}

TEST_F(ParticleTest, AFixedSeedRepeatsTheSameEffect) {
    auto* a = Make();
    a->Emit(5);
    // This is a copy, so it survives the clearing below.
    auto first = a->particles();
    a->Clear();
    a->Stop(true, StopBehavior::StopEmittingAndClear);
    // After the clear and stop, the seed sequence has to begin again from the fixed seed.
    a->Emit(5);
    ASSERT_EQ(a->particles().size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(a->particles()[i].randomSeed, first[i].randomSeed);
}

} // namespace

namespace {

TEST_F(ParticleTest, PlayingAnEffectLeavesTheGameRandomDrawsAlone) {
    Engine::Random::InitState(99);
    // The value the game would draw with no effect playing; the generator is then set back to the
    // same state.
    int expected = Engine::Random::Range(0, 1000000);
    Engine::Random::InitState(99);
    auto* ps = Make();
    // An automatic seed is the hard case, as it must not be drawn from the game's generator.
    ps->useAutoRandomSeed = true;
    ps->Emit(10);
    ps->Play();
    EXPECT_EQ(Engine::Random::Range(0, 1000000), expected);
}

// Per-frame work follows what plays: idle systems are in no list, a finished one leaves, and
// the live list keeps the order the systems were enabled in (the draw order of equal keys).
TEST_F(ParticleTest, OnlyPlayingSystemsAreLiveInTheirEnableOrder) {
    std::vector<ParticleSystem*> all;
    for (int i = 0; i < 3000; ++i)
        all.push_back(Make());
    EXPECT_TRUE(ParticleSystem::Active().empty()) << "idle systems cost nothing per frame";
    all[20]->bursts = {{0.0f, 5}};
    // System 20 starts before system 7, yet the list below has 7 first, because order follows
    // enabling and not playing.
    all[20]->Play();
    all[7]->rateOverTime = 20;
    all[7]->loop = true;
    all[7]->Play();
    // Emit alone, without Play, is enough to make a system live.
    all[2999]->Emit(3);
    EXPECT_EQ(ParticleSystem::Active(), (std::vector<ParticleSystem*>{all[7], all[20], all[2999]}));
    Loop::StepSeconds(1.5f); // the burst and the emitted ones have died
    EXPECT_EQ(ParticleSystem::Active(), (std::vector<ParticleSystem*>{all[7]}));
    EXPECT_GT(all[7]->particleCount(), 0);
    // Deactivating takes the system off the list at once, with no frame in between.
    all[7]->gameObject()->SetActive(false);
    EXPECT_TRUE(ParticleSystem::Active().empty());
    all[7]->gameObject()->SetActive(true);
    all[7]->Play();
    // The system is destroyed while playing, so it must leave the list with its object.
    Object::DestroyImmediate(all[7]->gameObject());
    EXPECT_TRUE(ParticleSystem::Active().empty());
    // Further frames check that the loop runs on after a live system was destroyed.
    Loop::StepFrames(2);
}

} // namespace
