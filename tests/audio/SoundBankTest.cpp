// The sound bank: the mixer sequences' two groups and their durations, the theme crossfade, the
// vault's muffled music, the effect pickers, the coin particles' sounds, and the generated bank
// itself (every effect there, in order, with real clips).
#include "sound/SoundBank.h"
#include "audio/AudioManager.h"
#include "audio/CoinSfx.h"
#include "audio/Sounds.h"
#include "board/BoardSounds.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "fight/FightSounds.h"
#include "fight/FloatingTextSounds.h"
#include "flow/FlowSounds.h"
#include "platform/FreshEngine.h"
#include "tween/Tweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace Engine;
using Belmaro::AudioManager;
using Belmaro::SoundEffect;
using Belmaro::Sounds;

namespace {

// A parameter the mixer does not know fails here with its name and comes back as NaN, which makes
// the caller's numeric comparisons fail as well.
float Param(const char* name) {
    float v = NAN;
    EXPECT_TRUE(AudioMixer::GetFloat(name, v)) << name;
    return v;
}

// Real time passes in steps of at most 0.05 s.
void Advance(float seconds) {
    // 0.16 s runs as three steps of 0.05 and one of 0.01. The small threshold keeps a rounding
    // remainder from adding another step.
    while (seconds > 1e-6f) {
        float dt = std::min(seconds, 0.05f);
        Loop::Step(dt);
        seconds -= dt;
    }
}

// Tests a bank of its own instead of the shipped one, so that every effect has a known clip and no
// limit. The effects are filled in first, then the mixer is built, then the manager is added.
class SoundBankTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshEngine(1);
        AudioDevice::OpenNull();
        // Mixer parameters are global, so without the reset a test would begin with the values the
        // previous one left.
        AudioMixer::Reset();
        Scenes::CreateScene("s");
        // Every effect of this bank has one short clip of its own.
        for (const Sounds::Entry& e : Sounds::Entries()) {
            auto fx = std::make_shared<SoundEffect>();
            fx->name = e.name;
            // No limit on concurrent sounds, so a count of sources equals the count of plays.
            fx->maxConcurrentSounds = 0;
            // 4800 samples last 0.1 s, about six frames. Tests that look at what plays must do so
            // within that time.
            fx->clips = {AudioClip::Create(e.name, 48000, 1, std::vector<float>(4800, 0.1f))};
            bank.*e.effect = fx;
        }
        bank.BuildMixer();
        manager = GameObject::Create("Audio")->AddComponent<AudioManager>();
        Loop::Step(1 / 60.f);
    }
    void TearDown() override {
        // The coin tests point this global at the fixture's bank. It is cleared before the world
        // is torn down and the bank is destroyed, so nothing is left pointing at a dead object.
        Belmaro::The.Sounds = nullptr;
        World::Reset();
        Tweening::Tweens::Clear();
    }
    // The effects whose sources play now, by name.
    std::multiset<std::string> Playing() const {
        // A multiset, because an effect sounding on several sources is listed once for each.
        std::multiset<std::string> names;
        for (auto& [source, fx] : manager->sourceEffectMap)
            for (auto& r : manager->audioSources)
                if (r.get() == source && r->isPlaying()) names.insert(fx->name);
        return names;
    }
    void StopEverything() {
        for (const Sounds::Entry& e : Sounds::Entries())
            (bank.*e.effect)->StopAll();
    }
    Sounds bank;
    AudioManager* manager = nullptr;
};

// Where a parameter must stand when the first group ends.
struct Target {
    const char* parameter;
    float value;
};
// Where a parameter comes to rest in the second group, and how long that takes from the end of the
// first.
struct Return {
    const char* parameter;
    float rest;
    float duration;
};
// One row of the table: the bank's method, the two durations passed to it, the values expected
// from both groups and, unless null, the effect that must start at once. The method is held as a
// function whose first argument is the bank.
struct SequenceCase {
    const char* name;
    std::function<void(Sounds&, float, float)> run;
    float in, out;
    std::vector<Target> first;
    std::vector<Return> second; // a duration of 0 means `out`
    const char* plays = nullptr;
};

const std::vector<SequenceCase>& SequenceCases() {
    static const std::vector<SequenceCase> cases = {
        {"MuffleDipSeq",
         &Sounds::MuffleDipSeq,
         0.1f,
         0.1f,
         {{"musicCutoff", 50}, {"musicVolume", -9}, {"sfxCutoff", 2500}},
         {{"musicCutoff", 9500, 0}, {"musicVolume", -4.5f, 0}, {"sfxCutoff", 22000, 0}}},
        {"MuffleDipSeqMusic",
         &Sounds::MuffleDipSeqMusic,
         0.1f,
         3,
         {{"musicCutoff", 50}, {"musicVolume", -9}},
         {{"musicCutoff", 9500, 0}, {"musicVolume", -4.5f, 0}}},
        {"BossFightShoutSeq",
         &Sounds::BossFightShoutSeq,
         0.35f,
         2,
         {{"musicCutoff", 50}, {"musicVolume", -9}, {"sfxCutoff", 1250}},
         {{"musicCutoff", 9500, 0}, {"musicVolume", -4.5f, 0}, {"sfxCutoff", 22000, 0}},
         "textBossFight"},
        {"FinisherBurstSeq",
         &Sounds::FinisherBurstSeq,
         0.35f,
         0.75f,
         {{"musicCutoff", 50}, {"musicVolume", -9}},
         {{"musicCutoff", 9500, 0}, {"musicVolume", -4.5f, 0}},
         "comboSfx"},
        {"FinisherChainSeq",
         &Sounds::FinisherChainSeq,
         0.05f,
         0.5f,
         {{"musicCutoff", 20}, {"musicVolume", -15}},
         {{"musicCutoff", 9500, 0}, {"musicVolume", -4.5f, 0}}},
        // The finisher's return has durations of its own; the 3 s given are not used.
        {"FinisherSeq",
         &Sounds::FinisherSeq,
         0.05f,
         3,
         {{"musicCutoff", 200}, {"musicVolume", -9}, {"musicPitch", 0.85f}, {"sfxCutoff", 5000}},
         {{"musicCutoff", 9500, 2},
          {"musicVolume", -4.5f, 3},
          {"musicPitch", 1, 1.5f},
          {"sfxCutoff", 22000, 2.5f}}},
    };
    return cases;
}

// Allows 2% of the way between target and rest, because the value is read right where the first
// group hands over to the second. For a cutoff of 50 that returns to 9500 this is about 189; the
// small constant covers a parameter whose two values are equal.
bool Near(float v, float target, float rest) {
    return std::fabs(v - target) <= 0.02f * std::fabs(rest - target) + 1e-3f;
}

// Each row runs on the same bank and mixer, so it starts from the rest values the row before came
// back to. The value of every parameter is read once at the end of the first group and then again
// just after each return should be done.
TEST_F(SoundBankTest, EveryMixerSequenceRunsItsFirstGroupThenItsSecondOverTheirDurations) {
    for (const SequenceCase& c : SequenceCases()) {
        SCOPED_TRACE(c.name);
        const float sfxBefore = Param("sfxCutoff");
        // Clips of the previous row must not be counted as this one's.
        StopEverything();
        c.run(bank, c.in, c.out);
        if (c.plays) {
            EXPECT_EQ(Playing().count(c.plays), 1u);
        }
        Advance(c.in);
        for (const Target& t : c.first) {
            // The rest value of the same parameter gives the tolerance its scale; each target in
            // the table has a return.
            float rest = 0;
            for (const Return& r : c.second)
                if (std::string(r.parameter) == t.parameter) rest = r.rest;
            EXPECT_TRUE(Near(Param(t.parameter), t.value, rest))
                << t.parameter << " = " << Param(t.parameter);
        }
        // Each return is home at the end of its own duration, and a longer one is not home yet.
        std::vector<Return> returns = c.second;
        // From here on every return carries a real duration, so the marks below need no special
        // case.
        for (Return& r : returns)
            if (r.duration == 0) r.duration = c.out;
        // The value a return sets out from, which is what the first group aimed at.
        auto target = [&](const Return& r) {
            for (const Target& t : c.first)
                if (std::string(t.parameter) == r.parameter) return t.value;
            return r.rest;
        };
        // The distinct moments to look at, in order: for FinisherSeq 1.5, 2, 2.5 and 3 s after the
        // first group. Returns of equal length give the same mark several times, and the repeats
        // advance by nothing.
        std::vector<float> marks;
        for (const Return& r : returns)
            marks.push_back(r.duration);
        std::sort(marks.begin(), marks.end());
        float elapsed = 0;
        for (float mark : marks) {
            // `elapsed` counts from the end of the first group and the marks do too, so each step
            // covers only the difference: 1.52 s to the first mark of FinisherSeq, then 0.5 s to
            // the next. The extra 0.02 s gives a tween ending at the mark time to write its last
            // value.
            Advance(mark + 0.02f - elapsed);
            elapsed = mark + 0.02f;
            for (const Return& r : returns) {
                // Progress is 0 at the dip and 1 at rest, whichever way the parameter moves: a
                // volume of -6.75 on its way from -9 to -4.5 gives 0.5.
                float progress = (Param(r.parameter) - target(r)) / (r.rest - target(r));
                if (r.duration <= mark + 1e-4f) {
                    EXPECT_NEAR(progress, 1.0f, 1e-3f) << r.parameter << " at " << elapsed << " s";
                } else if (r.duration > mark * 1.3f) {
                    // Asked only of returns at least 1.3 times as long as the mark, as one near
                    // its end may be almost home. At the 2 s mark that covers the 3 s return,
                    // while the 2.5 s one is left out, being under 2.6.
                    EXPECT_LT(progress, 0.98f) << r.parameter << " home before its " << r.duration << " s";
                }
            }
        }
        // A sequence that does not touch the effects' filter leaves it alone.
        bool touchesSfx = false;
        for (const Target& t : c.first)
            touchesSfx |= std::string(t.parameter) == "sfxCutoff";
        if (!touchesSfx) {
            EXPECT_EQ(Param("sfxCutoff"), sfxBefore);
        }
        // Lets the sequence end completely before the next row starts on the same parameters.
        Advance(0.1f);
    }
}

// Each setting is read just after its change should be over. The two toggles move different
// parameters, MasterVolume and MusicVol, so they run side by side and share one wait.
TEST_F(SoundBankTest, SingleSettingsReachTheirValues) {
    bank.CollectionBeginLowCut();
    Advance(0.16f);
    EXPECT_NEAR(Param("musicLowCut"), 95, 0.01f);
    bank.CollectionEndLowCut();
    Advance(0.16f);
    EXPECT_NEAR(Param("musicLowCut"), 10, 0.01f);
    bank.AudioDebugToggle(false);
    bank.MusicDebugToggle(true);
    Advance(1.02f);
    EXPECT_NEAR(Param("MasterVolume"), -80, 0.01f);
    EXPECT_NEAR(Param("MusicVol"), -20, 0.01f);
    bank.AudioDebugToggle(true);
    Advance(1.02f);
    EXPECT_NEAR(Param("MasterVolume"), 0, 0.01f);
}

TEST_F(SoundBankTest, TheVaultMufflesTheMusicAndLetsItGo) {
    bank.VaultIn();
    EXPECT_EQ(Playing().count("vaultOpenSequence"), 1u);
    Advance(0.5f);
    // Halfway the cutoff must lie strictly between its ends, which shows that it glides and does
    // not jump.
    EXPECT_GT(Param("musicCutoff"), 1001);
    EXPECT_LT(Param("musicCutoff"), 9500);
    Advance(0.52f);
    EXPECT_NEAR(Param("musicCutoff"), 1001, 0.5f);
    bank.VaultOut();
    // The way out is given only 0.52 s, about half the time of the way in.
    Advance(0.52f);
    EXPECT_NEAR(Param("musicCutoff"), 9500, 0.5f);
}

TEST_F(SoundBankTest, TheCrossfadeLeavesTheOtherThemeSilent) {
    // Exact comparison holds here because nothing has moved the two volumes since the mixer was
    // built: the main theme at 0 dB, the boss theme at -80, which counts as silent.
    EXPECT_EQ(Param("MainThemeVol"), 0);
    EXPECT_EQ(Param("BossThemeVol"), -80);
    bank.BossThemeIn();
    EXPECT_EQ(Playing().count("maskMusicTransitionWhoosh"), 1u);
    Advance(1.52f);
    EXPECT_NEAR(Param("BossThemeVol"), -5, 0.01f);
    EXPECT_NEAR(Param("MainThemeVol"), -80, 0.01f);
    // Two returns in a row end at the main theme alone.
    bank.BossThemeOut();
    // The second return starts 0.3 s into the first, with both volumes on their way. It has to
    // finish the journey from there and may not leave either theme stuck in between.
    Advance(0.3f);
    bank.BossThemeOut();
    Advance(1.6f);
    EXPECT_NEAR(Param("MainThemeVol"), 0, 0.01f);
    EXPECT_NEAR(Param("BossThemeVol"), -80, 0.01f);
}

// Half a second into the return both volumes are between their ends. The new fade has to end at -5
// and -80, so the return may not go on writing to the same two parameters.
TEST_F(SoundBankTest, ABossThemeStartedDuringTheReturnCutsTheReturnShort) {
    bank.BossThemeIn();
    Advance(1.6f);
    bank.BossThemeOut();
    Advance(0.5f);
    bank.BossThemeIn();
    Advance(1.6f);
    EXPECT_NEAR(Param("BossThemeVol"), -5, 0.01f);
    EXPECT_NEAR(Param("MainThemeVol"), -80, 0.01f);
    EXPECT_FALSE(Tweening::Tweens::IsTweening(Sounds::ThemeReturnTag));
}

// The reverse case: the return comes 0.5 s into the boss theme's fade-in. Once both are over the
// values of the return must stand, with the main theme at 0 dB and the boss theme silent.
TEST_F(SoundBankTest, AReturnStartedDuringTheBossFadeInRunsAlongsideIt) {
    bank.BossThemeIn();
    Advance(0.5f);
    bank.BossThemeOut();
    EXPECT_TRUE(Tweening::Tweens::IsTweening(Sounds::ThemeReturnTag));
    Advance(1.6f);
    EXPECT_NEAR(Param("MainThemeVol"), 0, 0.01f);
    EXPECT_NEAR(Param("BossThemeVol"), -80, 0.01f);
}

TEST_F(SoundBankTest, ShoutsHitsAttacksAndDamageNumbersPickTheirEffects) {
    struct Case {
        std::function<void()> call;
        std::multiset<std::string> expected;
    };
    // Each call is compared with the full set of effects it starts, so an extra sound fails as
    // surely as a missing one. The rows pin the edges: shout numbers outside 0 to 9 fall back to
    // voNone, damage of zero or less is silent, 1 to 9 is low, 10 to 19 medium, and high begins at
    // 20. A finisher hit adds its own effect to the usual ones.
    const std::vector<Case> cases = {
        {[&] { bank.playShout(0); }, {"voDamn"}},
        {[&] { bank.playShout(1); }, {"voWow"}},
        {[&] { bank.playShout(2); }, {"voThatHurt"}},
        {[&] { bank.playShout(3); }, {"voNoWay"}},
        {[&] { bank.playShout(4); }, {"voYeah"}},
        {[&] { bank.playShout(5); }, {"voGetSmacked"}},
        {[&] { bank.playShout(6); }, {"voGetOut"}},
        {[&] { bank.playShout(7); }, {"voBrutal"}},
        {[&] { bank.playShout(8); }, {"voOw"}},
        {[&] { bank.playShout(9); }, {"voMarked"}},
        {[&] { bank.playShout(10); }, {"voNone"}},
        {[&] { bank.playShout(-1); }, {"voNone"}},
        {[&] { bank.playHitSfx(0, false); }, {"hurtVoiceSfx", "boneCrack", "hitPunch"}},
        {[&] { bank.playHitSfx(2, false); }, {"hurtVoiceSfx", "boneCrack", "hitKick"}},
        {[&] { bank.playHitSfx(1, true); }, {"hurtVoiceSfx", "boneCrack", "finisherHitAddon", "hitDefault"}},
        {[&] { bank.playAttackSfx(0); }, {"combatWhooshPunch"}},
        {[&] { bank.playAttackSfx(5); }, {"combatWhooshPunch"}},
        {[&] { bank.playAttackSfx(2); }, {"combatWhooshKick"}},
        {[&] { bank.playAttackSfx(3); }, {"combatWhooshKick"}},
        {[&] { bank.playAttackSfx(4); }, {"combatWhooshKick"}},
        {[&] { bank.playAttackSfx(1); }, {"combatWhooshDefault"}},
        {[&] { bank.PlayFillDamageText(0); }, {}},
        {[&] { bank.PlayFillDamageText(-3); }, {}},
        {[&] { bank.PlayFillDamageText(1); }, {"damageLow"}},
        {[&] { bank.PlayFillDamageText(9); }, {"damageLow"}},
        {[&] { bank.PlayFillDamageText(10); }, {"damageMedium"}},
        {[&] { bank.PlayFillDamageText(19); }, {"damageMedium"}},
        {[&] { bank.PlayFillDamageText(20); }, {"damageHigh"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // No frame passes between the cases, so without this the clips of the one before would
        // still count.
        StopEverything();
        cases[i].call();
        EXPECT_EQ(Playing(), cases[i].expected);
    }
}

TEST_F(SoundBankTest, InstalledCuesPlayTheBanksEffectsUntilCleared) {
    bank.InstallCues();
    // Goes through the static cues the game code calls, with no mention of the bank, so the same
    // calls serve with the cues installed and with them cleared.
    auto callers = [] {
        Belmaro::BoardSounds::chainStart();
        Belmaro::BoardSounds::finisherChainHigh();
        Belmaro::FightSounds::PlayHitSfx(2, false);
        Belmaro::FightSounds::PlayShout(1);
        Belmaro::FloatingTextSounds::heal();
        Belmaro::FloatingTextSounds::PlayFillDamageText(25);
        Belmaro::FlowSounds::uiWhoosh();
    };
    StopEverything();
    callers();
    EXPECT_EQ(Playing(),
              (std::multiset<std::string>{"chainStart", "finisherChainHigh", "hurtVoiceSfx", "boneCrack",
                                          "hitKick", "voWow", "heal", "damageHigh", "uiWhoosh"}));
    // Shows that an installed cue reaches the mixer too: after the 0.05 s dip the music stands
    // near -15 dB.
    Belmaro::BoardSounds::RunFinisherChainSeq(0.05f, 0.35f);
    Advance(0.05f);
    EXPECT_NEAR(Param("musicVolume"), -15, 0.5f);
    Sounds::ClearCues();
    // Only 0.05 s have passed since the first round and its clips last 0.1 s, so they would still
    // be playing and hide whether the cleared cues are silent.
    StopEverything();
    callers();
    EXPECT_TRUE(Playing().empty());
}

TEST_F(SoundBankTest, CoinParticlesSoundOnceWhenBornAndOnceWhenGone) {
    Belmaro::The.Sounds = &bank;
    GameObject* go = GameObject::Create("Coins");
    auto* ps = go->AddComponent<ParticleSystem>();
    // One fixed lifetime, so coins emitted together also die together.
    ps->startLifetime = MinMax(0.5f);
    ps->maxParticles = 100;
    // With no emission over time and no play on awake, Emit is the one source of particles.
    ps->rateOverTime = 0;
    ps->playOnAwake = false;
    auto* sfx = go->AddComponent<Belmaro::CoinSfx>();
    // A frame before the burst lets the sound component run once with no coins to track.
    Loop::Step(1 / 60.f);
    ps->Emit(30);
    Loop::Step(1 / 60.f);
    EXPECT_EQ(sfx->LastBorn(), 30);
    EXPECT_EQ(sfx->Tracked(), 30u);
    EXPECT_EQ(Playing().count("coinSpawn"), 30u);
    int gone = 0, born = 0;
    size_t despawns = 0;
    // Sixty frames are one second, twice the lifetime, so every coin is gone by the end.
    for (int f = 0; f < 60; ++f) {
        Loop::Step(1 / 60.f);
        gone += sfx->LastGone();
        born += sfx->LastBorn();
        // Counted only in frames where coins vanish. A clip lasts about six frames, so counting in
        // each frame would take the same sound several times. The total of 30 also relies on all
        // the coins dying in one frame.
        if (sfx->LastGone() > 0) despawns += Playing().count("coinDespawn");
    }
    EXPECT_EQ(born, 0);
    EXPECT_EQ(gone, 30);
    EXPECT_EQ(sfx->Tracked(), 0u);
    EXPECT_EQ(despawns, 30u);
}

TEST_F(SoundBankTest, ACoinBurstIsHeardAsTheEffectsLimitsAllow) {
    Belmaro::The.Sounds = &bank;
    // The 30 births fall into one frame: the first four get a source and the other 26 find the
    // limit reached.
    bank.coinSpawn->concurrentLimit = SoundEffect::ConcurrentLimit::DontPlay;
    bank.coinSpawn->maxConcurrentSounds = 4;
    GameObject* go = GameObject::Create("Coins");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->maxParticles = 100;
    ps->rateOverTime = 0;
    ps->playOnAwake = false;
    go->AddComponent<Belmaro::CoinSfx>();
    Loop::Step(1 / 60.f);
    ps->Emit(30);
    Loop::Step(1 / 60.f);
    EXPECT_EQ(Playing().count("coinSpawn"), 4u);
}

// The bank as the game ships it, from the generated files.
TEST(ShippedSoundBank, EveryEffectIsThereInDeclarationOrderWithRealClips) {
    Sounds& bank = SoundContent::Bank();
    // The count, both ends and entry 27 pin the order of the table. An effect added to it changes
    // the count, and one inserted ahead of voDamn also shifts that index, so this test must change
    // with the table.
    ASSERT_EQ(Sounds::Entries().size(), 73u);
    EXPECT_STREQ(Sounds::Entries().front().name, "testSound");
    EXPECT_STREQ(Sounds::Entries()[27].name, "voDamn");
    EXPECT_STREQ(Sounds::Entries().back().name, "killConfirm");
    for (const Sounds::Entry& e : Sounds::Entries()) {
        SCOPED_TRACE(e.name);
        const Belmaro::SoundEffectPtr& fx = bank.*e.effect;
        // Ends the test at a missing effect, since the lines below dereference the pointer.
        ASSERT_TRUE(fx) << "no clips were found in " << SoundContent::SoundFolder();
        EXPECT_EQ(fx->name, e.name);
        ASSERT_FALSE(fx->clips.empty());
        for (const AudioClipPtr& clip : fx->clips) {
            float peak = 0;
            double dc = 0;
            const size_t n = clip->sampleCount();
            for (size_t i = 0; i < n; ++i) {
                const float s = clip->Sample(i);
                peak = std::max(peak, std::fabs(s));
                dc += s;
            }
            EXPECT_LE(peak, 1.0f);
            // The mean shows a constant offset in the waveform. An empty clip gives 0/0, which is
            // NaN, and fails here as well.
            EXPECT_LT(std::fabs(dc / static_cast<double>(n)), 0.005);
            // voNone, the effect for shout numbers that match no shout, is held only to the peak
            // and offset checks above.
            if (std::string(e.name) != "voNone") {
                EXPECT_GT(peak, 0.5f) << clip->name << " is nearly silent";
                // No click: both ends are at rest.
                EXPECT_LT(std::fabs(clip->Sample(0)), 0.01f) << clip->name;
                EXPECT_LT(std::fabs(clip->Sample(n - 1)), 0.01f) << clip->name;
                EXPECT_LT(clip->length(), 3.5f) << clip->name;
            }
        }
    }
    // Every shout has takes for the random modes to choose from.
    for (auto shout : {&Sounds::voDamn, &Sounds::voWow, &Sounds::voThatHurt, &Sounds::voNoWay,
                       &Sounds::voYeah, &Sounds::voGetSmacked, &Sounds::voGetOut, &Sounds::voBrutal,
                       &Sounds::voMarked, &Sounds::voOw, &Sounds::voiceBossFight, &Sounds::hurtVoiceSfx})
        EXPECT_GE((bank.*shout)->clips.size(), 2u) << (bank.*shout)->name;
    // Asserted first, because the checks that follow read through both pointers.
    ASSERT_TRUE(SoundContent::MainTheme());
    ASSERT_TRUE(SoundContent::BossTheme());
    EXPECT_EQ(SoundContent::MainTheme()->channels, 2);
    EXPECT_GT(SoundContent::MainTheme()->length(), 20.0f);
    EXPECT_GT(SoundContent::BossTheme()->length(), 20.0f);
}

// Zero crossings per second of the strongest part: the pitch of a simple tick.
double Brightness(const AudioClip& c) {
    // A sine crosses zero twice in a cycle, so 440 Hz comes out as about 880. The result is good
    // for comparing clips, not as a pitch in hertz. At most the first 4800 samples are looked at,
    // 0.1 s at 48 kHz.
    int crossings = 0;
    size_t n = std::min<size_t>(c.sampleCount(), 4800);
    for (size_t i = 1; i < n; ++i)
        crossings += (c.Sample(i - 1) < 0) != (c.Sample(i) < 0);
    // Divides by the seconds really looked at, so clips shorter than the window and other sample
    // rates compare fairly.
    return crossings / (static_cast<double>(n) / c.sampleRate);
}

// In this mode clips play in list order, so each clip has to be brighter than the one before it
// for a growing chain to climb in pitch.
TEST(ShippedSoundBank, TheChainTicksRiseInPitchInTheOrderTheyPlay) {
    const auto& fx = SoundContent::Bank().chainAddCell;
    ASSERT_TRUE(fx);
    ASSERT_GE(fx->clips.size(), 8u);
    EXPECT_EQ(fx->mode, SoundEffect::Mode::SequentialAutoReset);
    for (size_t i = 1; i < fx->clips.size(); ++i)
        EXPECT_GT(Brightness(*fx->clips[i]), Brightness(*fx->clips[i - 1])) << "clip " << i + 1;
}

} // namespace
