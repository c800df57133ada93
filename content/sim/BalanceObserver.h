#pragma once
// The balance simulator's eyes inside one headless run: it listens to the game's own events (the
// board's chains, both players' damage and deaths, the fighters' hits and combos, the main
// manager's fight starts, the coin counter) and writes one CSV row per fight. It reimplements no
// rule: every number is something the game announced or holds in Game. When the run has won the
// levels asked for (or a player would have given up), it writes the file and ends the run.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Simulation {

// One fight: from the moment the enemy is reached until the next fight starts (so the level
// bonus, the vault and the upgrades bought on the start screen belong to the fight before them).
struct FightRow {
    int level = 0;   // counted from 1
    int enemy = 0;   // counted from 1
    int attempt = 1; // tries of this level so far, this one included
    std::string enemyType, levelType;
    int enemyLevel = 0, enemyHealth = 0;
    std::string result = "open"; // won, lost, open (the run ended during it)
    int levelWon = 0;            // this fight's win completed the level
    int playerMoves = 0, enemyMoves = 0;
    int chains = 0, chainCards = 0, longestChain = 0;
    int finishersMade = 0;  // finisher power-ups the chains left on the board
    int finisherChains = 0; // chains that took a power-up in
    int finisherHits = 0;   // finishing blows landed
    int damageDealt = 0, damageTaken = 0;
    int hitsDealt = 0, hitsTaken = 0, blocks = 0, criticals = 0;
    int deaths = 0, revives = 0, retries = 0;
    int coinsEarned = 0, coinsSpent = 0, coins = 0; // coins: held when the row closed
    int healthLevel = 1, damageLevel = 1, generatorLevel = 1;
    int adaptive = 0;
    int healthLeft = 0; // the player's health when the fight ended
    int vaultVisits = 0;
    double startSeconds = 0, playSeconds = 0;
    int retriesLeftAtStart = 0; // not written: tells a revive from a restart
};

// The CSV's columns, in order.
const std::vector<std::string>& CsvColumns();
std::string CsvLine(const std::string& config, std::uint64_t seed, const FightRow& row);

class BalanceObserver {
public:
    struct Settings {
        std::string csvPath;
        std::string config = "shipped"; // the run's configuration label, written on every row
        std::uint64_t seed = 0;
        int levels = 10;              // stop once this many levels are won
        int maxAttemptsPerLevel = 25; // a player gives up after this many tries of one level
        double maxSeconds = 0;        // simulated time after which the run stops (0: levels × 1800)
        float frameDelta = 1.0f / 60.0f;
        // Told as levels are won and once at the end ("reached", "gave-up" or "time-out").
        std::function<void(int levelsWon, const std::string& end)> onProgress;
    };

    // Starts listening (a frame hook of the loop); one observer per process.
    static void Install(Settings settings);
    // Closes the open fight and writes the CSV (once); false when the file cannot be written.
    static bool Finish(const std::string& end);
    static const std::vector<FightRow>& Rows();
};

} // namespace Simulation
