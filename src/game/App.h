#pragma once
// The game's facade over the publisher SDK during play (level analytics, interstitial and
// rewarded ads) and the start-up work every scene's ignition asks for.
#include "game/FighterInfo.h"

#include <functional>
#include <string>
#include <vector>

namespace Belmaro {

class App {
public:
    // False until Initialize has run; then true for the life of the process.
    static bool Initialized;

    // Engine settings, the saved progress restored into Game and both files written back; does
    // its work once per process.
    static void Initialize();
    // The saves read into Game (clamped as Game's setters clamp), without writing anything.
    static void RestoreSavedState();
    // Game::Fighters (as the save gave them) reconciled with the game database.
    static std::vector<FighterInfo> LoadFighterInfo();

    // Levels count from 1 in analytics, from 0 in the game.
    static void RegisterLevelStarted(int level);
    static void RegisterLevelCompleted(int level, int score);
    static void RegisterLevelFailed(int level, int score);

    // Shows the interstitial from the configured level on; below it onComplete runs at once.
    static void ShowInterstitialAuto(const std::string& id, std::function<void()> onComplete);
    static void ShowInterstitial(const std::string& id, std::function<void()> onComplete);

    static bool IsRewardAdAvailable(const std::string& id);
    // onComplete(rewarded) once the ad has ended. When no ad is ready it is reported as not
    // rewarded at the next frame, so a caller waiting for the result never waits for ever.
    static void ShowRewardedAd(const std::string& id, std::function<void(bool)> onComplete);

    // Initialized back to false and pending reports dropped (tests).
    static void ResetForTests();
};

} // namespace Belmaro
