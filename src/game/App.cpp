/*
 * Brings the game up once per process and stands between it and the ad and analytics services.
 * Initialize applies engine settings, copies both save records into Game's static state and then
 * writes them back. Ad requests take a callback: automatic interstitials below the configured
 * level finish at once, while a rewarded request that shows nothing goes into a queue which a
 * per-frame hook reports as declined.
 */
#include "game/App.h"
#include "framework/Saturating.h"

#include "devtools/SystemDev.h"

#include "audio/AudioManager.h"
#include "audio/Haptics.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "framework/Log.h"
#include "game/Balance.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "game/GameSaveData.h"
#include "game/GameSaveTimeData.h"
#include "sdk/Ads.h"
#include "sdk/Analytics.h"
#include "tween/Tweens.h"

#include <memory>
#include <utility>

namespace Belmaro {

using SystemLog::Log;

bool App::Initialized = false;

namespace {

// Rewarded-ad requests that found no ad, reported as not rewarded from the next frame's update.
struct PendingDeclines {
    std::vector<std::function<void(bool)>> queue;
    // 0 means no hook yet; the id is kept so that a second one is not installed.
    int hook = 0;
};

PendingDeclines& Pending() {
    static PendingDeclines p;
    return p;
}

void ReportReward(const std::function<void(bool)>& onComplete, bool result) {
    if (onComplete) onComplete(result);
    Log::Ad("Reward received: <b>" + Engine::ToText(result) + "</b>");
}

void DrainDeclines() {
    // Callbacks may ask for another ad: those wait for the following frame.
    std::vector<std::function<void(bool)>> due = std::move(Pending().queue);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before callbacks
    // can queue new requests.
    Pending().queue.clear();
    for (auto& onComplete : due)
        ReportReward(onComplete, false);
}

// Installed once and kept: adding a hook from inside another hook's call is not safe.
void EnsureDeclineHook() {
    if (Pending().hook == 0)
        Pending().hook = Engine::Loop::AddHook(Engine::FramePhase::Update, DrainDeclines);
}

} // namespace

void App::Initialize() {
    if (Initialized) return;
    // Set before the work, so a nested call during start-up returns at once.
    Initialized = true;

    Engine::Loop::targetFrameRate = 60;
    Haptics::Initialize();
    Tweening::Tweens::SetTweensCapacity(2000, 100);
    // Installed early, so that a later request made from inside a frame hook need not add one.
    EnsureDeclineHook();

    RestoreSavedState();
    Log::Message("<i>App initialized</i>");
    // Must follow the restore: saving earlier would write Game's unrestored values over the
    // player's progress.
    Game::SaveDataImmediate(true);
}

void App::RestoreSavedState() {
    GameSaveTimeData t = Game::LoadTimeData();
    GameSaveData d = Game::LoadData();

    // The time record wins; the main save's date is the fallback, and with neither the absence
    // counts from now, that is as zero.
    if (t.LastActive.empty()) t.LastActive = d.LastTimeActive;
    if (t.LastActive.empty()) {
        Game::LastTimeActive = Engine::DateTime::Now();
    } else if (std::optional<Engine::DateTime> parsed = Engine::DateTime::TryParse(t.LastActive)) {
        Game::LastTimeActive = *parsed;
    } else {
        // Written under another culture, or damaged: the restore goes on from now.
        Engine::Debug::LogWarning("Unreadable date <b>" + t.LastActive + "</b>; the current time is used");
        Game::LastTimeActive = Engine::DateTime::Now();
    }

    Game::SetCoins(d.Coins);
    Game::SetTimeoutCoins(d.CachedCoins);
    Game::SetLevelHealth(d.LevelHealth);
    Game::SetLevelDamage(d.LevelDamage);
    Game::SetLevelCritical(d.LevelCritical);
    Game::SetOutfitProgress(d.OutfitProgress);

    Game::NextToUnlockOutfitId = d.NextToUnlockOutfitId;
    Game::NextToUnlockOutfitFighterId = d.NextToUnlockOutfitFighterId;
    Game::CurrentFighterId = d.CurrentFighter;
    Game::CurrentFighterVisual = d.CurrentFighterVisual;
    Game::RateUsClicked = d.RateUsClicked;
    Game::CurrentLevel = d.CurrentLevel;
    Game::Fighters = d.Fighters;
    // An outfit id of 0 is taken as unset and becomes 1.
    if (Game::NextToUnlockOutfitId == 0) Game::NextToUnlockOutfitId = 1;

    // LoadFighterInfo reads Game::Fighters, so the saved list has to be assigned before this call
    // replaces it with the reconciled one.
    Game::Fighters = LoadFighterInfo();
    Game::SetNextOutfitToUnlock(false);

    Game::SetFighterUnlockProgress(d.FighterUnlockProgress);
    Game::CurrentlyUnlockedFighterId = d.CurrentlyUnlockedFighterId;
    Game::SetCollectedVaultKeys(d.CollectedVaultKeys);
    Game::SetNextEnemyWithVaultKey(d.NextVaultEnemyInterval);

    // Without an audio manager the music and sound settings are not applied here; sound is
    // switched through the volume, 1 or 0.
    if (AudioManager* audio = AudioManager::Instance.get()) {
        audio->OnMusicStateChanged(d.MusicEnabled);
        audio->soundVolume = d.SoundsEnabled ? 1.0f : 0.0f;
    }
    // A vibration already running plays out.
    Haptics::Enable(d.HapticsEnabled, false);
}

std::vector<FighterInfo> App::LoadFighterInfo() {
    return GameDatabase::Global().ReconcileFighterInfo(Game::Fighters);
}

void App::RegisterLevelStarted(int level) {
    // Level 0 is reported as 1; the addition saturates, so the largest int does not wrap.
    OrvexSdk::Analytics::LevelStarted(Keel::Saturating::Add(level, 1), 0);
}

void App::RegisterLevelCompleted(int level, int score) {
    OrvexSdk::Analytics::LevelCompleted(Keel::Saturating::Add(level, 1), score);
}

void App::RegisterLevelFailed(int level, int score) {
    OrvexSdk::Analytics::LevelFailed(Keel::Saturating::Add(level, 1), score);
}

void App::ShowInterstitialAuto(const std::string& id, std::function<void()> onComplete) {
    // The bound is inclusive: with a configured level of 3, stage 2 is skipped and stage 3 shows
    // the ad.
    if (Game::CurrentLevel >= Balance::Config.InterstitialShowLevel) {
        ShowInterstitial(id, std::move(onComplete));
        return;
    }
    Log::Ad("Interstitial skipped because the stage is not high enough (" +
            std::to_string(Game::CurrentLevel) + " < " +
            std::to_string(Balance::Config.InterstitialShowLevel) + ")");
    if (onComplete) onComplete();
}

void App::ShowInterstitial(const std::string& id, std::function<void()> onComplete) {
    Log::Ad("Interstitial <b>" + id + "</b>");
    OrvexSdk::Ads::ShowInterstitial(id, [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}

bool App::IsRewardAdAvailable(const std::string& id) {
    if (SystemDev::RewardedAdsForcedUnavailable()) return false;
    return OrvexSdk::Ads::IsRewardedReady(id) &&
           Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable;
}

void App::ShowRewardedAd(const std::string& id, std::function<void(bool)> onComplete) {
    Log::Ad("Rewarded ad <b>" + (id.empty() ? std::string("<b><NO ID SPECIFIED></b>") : id) + "</b>");
    // The SDK is asked even when it has no ad ready: it records the request and shows nothing.
    // The development switches can make every offer unavailable or keep a watched ad from paying.
    if (!SystemDev::RewardedAdsForcedUnavailable()) {
        // Shared between the SDK's callback and this function, so it can be taken back for the
        // queue if nothing is shown.
        auto callback = std::make_shared<std::function<void(bool)>>(std::move(onComplete));
        if (OrvexSdk::Ads::ShowRewarded(id, [callback](bool rewarded) {
                ReportReward(*callback, rewarded && SystemDev::RewardsPaid());
            }))
            return;
        onComplete = std::move(*callback);
    }
    EnsureDeclineHook();
    Pending().queue.push_back(std::move(onComplete));
}

void App::ResetForTests() {
    Initialized = false;
    // The hook stays registered, since adding a second one would run the drain twice a frame.
    Pending().queue.clear();
}

} // namespace Belmaro
