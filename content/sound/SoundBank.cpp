/*
 * Turns a table of mix settings and a folder of numbered WAV files into the game's sound bank, the
 * two music themes and the object that plays them. The first call to an accessor runs Load, which
 * reads the files once; later calls share the same Loaded object, so changing the folder or its
 * environment variable afterwards has no effect. Missing or unreadable files cost a warning, not a
 * failure. BuildAudioManager hands the shared bank and both themes to an audio manager and
 * activates it last.
 */
#include "sound/SoundBank.h"

#include "engine/audio/WavFile.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

#include <cstdlib>
#include <system_error>

namespace SoundContent {

using Belmaro::SoundEffect;
using Limit = SoundEffect::ConcurrentLimit;
using Mode = SoundEffect::Mode;

namespace {

// One effect's row. The table fills it by position, so a field inserted in the middle would shift
// the later values of the longer rows. A row may stop early and take the defaults for the rest, as
// chainStart does after its volume.
struct Settings {
    // Serves twice: as the key of the effect's slot in the bank and as the stem of its clip files,
    // such as hitKick_1.wav.
    const char* name;
    float volume = 1;
    float minDelay = 0;
    Limit limit = Limit::None;
    // Rows with Limit::None still spell out the 1 when a later field has to be given, because the
    // fields go by position.
    int maxConcurrent = 1;
    Mode mode = Mode::Random;
    float pitchLow = 1, pitchHigh = 1; // a range when they differ
    // Lower numbers rank higher: voiceBossFight at 32 outranks the default 128, and the music
    // sources use 0.
    int priority = 128;
    // Given only by the two SequentialAutoReset rows, chainAddCell (1.2) and coinCollect (0.6).
    float sequentialResetTime = 1;
};

// Loud, frequent effects get rate and concurrency limits so a burst does not pile up; hits and
// voices get a higher priority so they are the last voices taken when the pool is full.
const Settings kSettings[] = {
    {"testSound", 0.4f},
    {"debugBeep", 0.5f},
    {"chainAddCell", 0.55f, 0, Limit::None, 1, Mode::SequentialAutoReset, 1, 1, 128, 1.2f},
    {"chainStart", 0.5f},
    {"chainEnd", 0.45f},
    {"chainRemoveCell", 0.5f, 0, Limit::None, 1, Mode::RandomNonLast},
    {"chainSuccess", 0.45f, 0.03f, Limit::RestartOldest, 4, Mode::RandomNonLast, 0.95f, 1.08f},
    {"cellDown", 0.25f, 0.04f, Limit::DontPlay, 3, Mode::Random, 0.9f, 1.1f},
    {"itemSpawn", 0.45f, 0.03f, Limit::RestartOldest, 4, Mode::RandomNonLast, 0.95f, 1.1f},
    {"itemFly", 0.35f, 0.05f, Limit::RestartOldest, 3, Mode::RandomNonLast, 0.95f, 1.1f},
    {"itemReachPlayer", 0.55f, 0.03f, Limit::RestartOldest, 3, Mode::RandomNonLast},
    {"itemReachAddon", 0.3f, 0.05f, Limit::RestartOldest, 2, Mode::RandomNonLast},
    {"breakableBreak", 0.7f, 0, Limit::None, 1, Mode::RandomNonLast, 0.95f, 1.05f},
    {"breakablePreBreak", 0.55f, 0, Limit::None, 1, Mode::RandomNonLast},
    {"finisherPowerUpMerge", 0.7f},
    {"finisherPowerUpCellAdd", 0.5f},
    {"finisherHitAddon", 0.9f, 0, Limit::None, 1, Mode::Random, 1, 1, 64},
    {"hitPunch", 0.85f, 0, Limit::None, 1, Mode::RandomNonLast, 0.94f, 1.06f, 64},
    {"hitKick", 0.9f, 0, Limit::None, 1, Mode::RandomNonLast, 0.94f, 1.06f, 64},
    {"hitDefault", 0.85f, 0, Limit::None, 1, Mode::RandomNonLast, 0.94f, 1.06f, 64},
    {"combatWhooshDefault", 0.45f, 0, Limit::None, 1, Mode::RandomNonLast, 0.92f, 1.08f},
    {"combatWhooshPunch", 0.45f, 0, Limit::None, 1, Mode::RandomNonLast, 0.92f, 1.08f},
    {"combatWhooshKick", 0.45f, 0, Limit::None, 1, Mode::RandomNonLast, 0.92f, 1.08f},
    {"hurtVoiceSfx", 0.6f, 0, Limit::DontPlay, 1, Mode::RandomNonLast, 0.95f, 1.05f, 48},
    {"boneCrack", 0.5f, 0, Limit::None, 1, Mode::RandomNonLast, 0.95f, 1.05f},
    {"runToNext", 0.6f},
    {"voiceBossFight", 0.95f, 0, Limit::DontPlay, 1, Mode::RandomNonLast, 1, 1, 32},
    {"voDamn", 0.85f, 0, Limit::None, 1, Mode::RandomNonLast, 1, 1, 32},
    {"voWow", 0.85f, 0, Limit::None, 1, Mode::RandomNonLast, 1, 1, 32},
    {"voThatHurt", 0.85f, 0, Limit::None, 1, Mode::RandomNonLast, 1, 1, 32},
    {"voNoWay", 0.85f, 0, Limit::None, 1, Mode::RandomNonLast, 1, 1, 32},
    {"voYeah", 0.85f, 0, Limit::None, 1, Mode::RandomNonLast, 1, 1, 32},
    {"voGetSmacked", 0.85f, 0, Limit::None, 1, Mode::RandomNonLast, 1, 1, 32},
    {"voGetOut", 0.85f, 0, Limit::None, 1, Mode::RandomNonLast, 1, 1, 32},
    {"voBrutal", 0.85f, 0, Limit::None, 1, Mode::RandomNonLast, 1, 1, 32},
    {"voMarked", 0.85f, 0, Limit::None, 1, Mode::RandomNonLast, 1, 1, 32},
    {"voOw", 0.85f, 0, Limit::None, 1, Mode::RandomNonLast, 1, 1, 32},
    {"voNone", 0.0f},
    {"damageLow", 0.4f, 0.03f},
    {"damageMedium", 0.5f, 0.03f},
    {"damageHigh", 0.6f, 0.03f},
    {"textMajorDamage", 0.75f},
    {"textOverkill", 0.85f},
    {"textCritical", 0.7f},
    {"textBossFight", 0.9f, 0, Limit::None, 1, Mode::Random, 1, 1, 32},
    {"finisherChainLow", 0.65f},
    {"finisherChainMed", 0.65f},
    {"finisherChainHigh", 0.65f},
    {"finisherInit", 0.75f},
    {"uiWhoosh", 0.5f, 0, Limit::None, 1, Mode::RandomNonLast},
    {"gameWonUiShow", 0.7f},
    {"comboSfx", 0.85f, 0, Limit::None, 1, Mode::Random, 1, 1, 48},
    {"heal", 0.6f},
    {"uiUpgrade", 0.6f},
    {"uiUpgradeNotEnough", 0.5f},
    {"upgradeHealth", 0.6f},
    {"upgradeDamage", 0.6f},
    {"upgradeCoins", 0.6f},
    {"coinSpawn", 0.25f, 0.02f, Limit::DontPlay, 4, Mode::RandomNonLast, 0.9f, 1.15f},
    {"coinDespawn", 0.2f, 0.02f, Limit::DontPlay, 4, Mode::RandomNonLast, 0.9f, 1.1f},
    {"coinCollect", 0.45f, 0.04f, Limit::RestartOldest, 3, Mode::SequentialAutoReset, 1, 1, 128, 0.6f},
    {"coinScrollingAppear", 0.4f, 0.03f},
    {"vaultOpenSequence", 0.8f},
    {"vaultOpenChest", 0.8f, 0, Limit::None, 1, Mode::RandomNonLast},
    {"vaultChestShake", 0.6f},
    {"vaultKeyDialogOpen", 0.7f},
    {"vaultKeyDialogSimple", 0.6f},
    {"vaultKeyDialogKeyAppear", 0.6f, 0.05f, Limit::None, 1, Mode::RandomNonLast},
    {"charSwitch", 0.6f},
    {"charTabSwitch", 0.5f},
    {"uiOutfitProgress", 0.5f},
    {"maskMusicTransitionWhoosh", 0.55f},
    {"killConfirm", 0.95f, 0, Limit::None, 1, Mode::Random, 1, 1, 32},
};
// Every effect is made at -1 dBFS; this leaves the mix room for a punch, a shout and the music
// at once without leaning on the master's limiter.
constexpr float kHeadroom = 0.7f;

// Checks the count at compile time, not the names: each name must also match one that Find knows,
// or Load drops its effect.
static_assert(std::size(kSettings) == Belmaro::Sounds::EffectCount, "one settings row per effect");

struct Loaded {
    Belmaro::Sounds bank;
    Engine::AudioClipPtr main, boss;
};

// Returns null both for a file that is not there and for one that cannot be read, but only the
// second logs a warning here. An absent file is normal, since Load probes one number past the last
// clip.
Engine::AudioClipPtr LoadIfThere(const std::filesystem::path& file, const std::string& name) {
    std::error_code ec;
    // With an error_code a failed lookup counts as absent instead of throwing.
    if (!std::filesystem::exists(file, ec)) return nullptr;
    std::string error;
    Engine::AudioClipPtr clip = Engine::Wav::LoadClip(file, name, error);
    if (!clip) Engine::Debug::LogWarning("Sound file " + file.string() + " not read: " + error);
    return clip;
}

// The lambda runs once, on the first call, as C++ guarantees for a local static.
Loaded& Load() {
    static Loaded* loaded = [] {
        auto* l = new Loaded(); // clips live for the process, as the mixer expects
        const std::filesystem::path dir = SoundFolder();
        int missing = 0;
        std::string firstMissing;
        for (const Settings& s : kSettings) {
            auto fx = std::make_shared<SoundEffect>();
            fx->name = s.name;
            // The headroom scales each row's volume: hitKick at 0.9 ends up at 0.63.
            fx->volume = s.volume * kHeadroom;
            fx->minDelay = s.minDelay;
            fx->concurrentLimit = s.limit;
            fx->maxConcurrentSounds = s.maxConcurrent;
            fx->mode = s.mode;
            fx->sequentialResetTime = s.sequentialResetTime;
            // Equal ends mean no range, as with chainAddCell's 1 and 1; chainSuccess with 0.95 and
            // 1.08 has one.
            fx->pitchRange = s.pitchLow != s.pitchHigh;
            fx->pitchSlider = {s.pitchLow, s.pitchHigh};
            fx->priority = s.priority;
            // Clips are numbered from 1 without gaps, and the first that fails to load ends the
            // search: with _1, _2 and _4 in the folder, _4 is never loaded.
            for (int k = 1;; ++k) {
                std::string clipName = std::string(s.name) + "_" + std::to_string(k);
                Engine::AudioClipPtr clip = LoadIfThere(dir / (clipName + ".wav"), clipName);
                if (!clip) break;
                fx->clips.push_back(std::move(clip));
            }
            // The slot in the bank stays unassigned. The test reads missing before it is raised,
            // so only the first such name is kept while the count goes on.
            if (fx->clips.empty()) {
                if (missing++ == 0) firstMissing = s.name;
                continue;
            }
            if (Belmaro::SoundEffectPtr* slot = l->bank.Find(s.name)) *slot = std::move(fx);
        }
        l->main = LoadIfThere(dir / "music_main.wav", "music_main");
        l->boss = LoadIfThere(dir / "music_boss.wav", "music_boss");
        // A missing theme is enough to trigger this even when every effect was found; the text
        // then reports 0 effects, first none, and music.
        if (missing > 0 || !l->main || !l->boss)
            Engine::Debug::LogWarning("Sounds missing in " + dir.string() + " (" + std::to_string(missing) +
                                      " effects, first " + (missing ? firstMissing : std::string("none")) +
                                      (l->main && l->boss ? "" : "; music") +
                                      "): they stay silent. Build the 'sounds' target to make them.");
        return l;
    }();
    return *loaded;
}

} // namespace

std::filesystem::path SoundFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("SB_SOUND_DIR"); env && *env) return env;
#ifdef SB_SOUND_DIR
    return SB_SOUND_DIR;
#else
    std::error_code ec;
    // Linux's link to the running program. If it cannot be read, the fallback is relative to the
    // working directory.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("sounds") : exe.parent_path() / "sounds";
#endif
}

Belmaro::Sounds& Bank() {
    return Load().bank;
}
// Null when music_main.wav was not loaded.
Engine::AudioClipPtr MainTheme() {
    return Load().main;
}
Engine::AudioClipPtr BossTheme() {
    return Load().boss;
}

Belmaro::AudioManager* BuildAudioManager() {
    // An existing manager is returned as it is, so repeated calls neither build a second object
    // nor rewire the first.
    if (Belmaro::AudioManager* existing = Belmaro::AudioManager::Instance.get()) return existing;
    // Inactive until the end, so the bank and both sources are in place before the manager first
    // becomes active.
    Engine::GameObject* go = Engine::GameObject::CreateInactive("AudioManager");
    auto* manager = go->AddComponent<Belmaro::AudioManager>();
    manager->sfx = &Bank();
    // Each pair ties a manager's slot to its theme; the slot's address then picks the child's
    // name.
    for (auto [slot, clip] :
         {std::pair{&manager->music, MainTheme()}, std::pair{&manager->music2, BossTheme()}}) {
        Engine::GameObject* holder =
            Engine::GameObject::Create(slot == &manager->music ? "Music" : "Music2", go->transform());
        auto* source = holder->AddComponent<Engine::AudioSource>();
        source->clip = clip;
        source->loop = true;
        source->priority = 0; // never stolen
        source->ignoreListenerPause = true;
        slot->Reset(source);
    }
    go->SetActive(true);
    return manager;
}

} // namespace SoundContent
