/*
 * Watches a running game and turns its fights into rows of a CSV table. Install creates the shared
 * State, listens for coin changes and hooks Frame into the loop. Frame notices a new manager or
 * new fighters and subscribes to their events, and the handlers add to the one open row. That row
 * stays open after the fight is decided, so later coins and vault visits still belong to it, until
 * the next enemy arrives or the run ends. Finish then writes the table. The handlers and Frame
 * dereference S() unchecked, so they rely on Install having run.
 */
#include "sim/BalanceObserver.h"

#include "board/BoardAutoplay.h"
#include "board/Cell.h"
#include "board/CellField.h"
#include "board/CellPowerupFinisher.h"
#include "board/CollectionChain.h"
#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "fight/Character.h"
#include "fight/PlayerAI.h"
#include "fight/PlayerHuman.h"
#include "flow/MainManager.h"
#include "game/Game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

namespace Simulation {

using namespace Belmaro;

// The order here must match the order of the fields in CsvLine, since nothing but position ties a
// value to its heading. A new column has to go into both at the same place.
const std::vector<std::string>& CsvColumns() {
    static const std::vector<std::string> columns{
        "config",        "seed",           "level",           "enemy",           "attempt",
        "level_type",    "enemy_type",     "enemy_level",     "enemy_health",    "result",
        "level_won",     "player_moves",   "enemy_moves",     "chains",          "chain_cards",
        "longest_chain", "finishers_made", "finisher_chains", "finisher_hits",   "damage_dealt",
        "damage_taken",  "hits_dealt",     "hits_taken",      "blocks",          "criticals",
        "deaths",        "revives",        "retries",         "coins_earned",    "coins_spent",
        "coins",         "health_level",   "damage_level",    "generator_level", "adaptive",
        "health_left",   "vault_visits",   "start_s",         "play_time_s"};
    return columns;
}

// Text goes out unquoted, so config must not contain a comma. The two times are formatted apart
// because a stream's default six significant digits would turn 12345.67 into 12345.7.
std::string CsvLine(const std::string& config, std::uint64_t seed, const FightRow& r) {
    std::ostringstream s;
    char start[32], play[32];
    std::snprintf(start, sizeof start, "%.2f", r.startSeconds);
    std::snprintf(play, sizeof play, "%.2f", r.playSeconds);
    s << config << ',' << seed << ',' << r.level << ',' << r.enemy << ',' << r.attempt << ',' << r.levelType
      << ',' << r.enemyType << ',' << r.enemyLevel << ',' << r.enemyHealth << ',' << r.result << ','
      << r.levelWon << ',' << r.playerMoves << ',' << r.enemyMoves << ',' << r.chains << ',' << r.chainCards
      << ',' << r.longestChain << ',' << r.finishersMade << ',' << r.finisherChains << ',' << r.finisherHits
      << ',' << r.damageDealt << ',' << r.damageTaken << ',' << r.hitsDealt << ',' << r.hitsTaken << ','
      << r.blocks << ',' << r.criticals << ',' << r.deaths << ',' << r.revives << ',' << r.retries << ','
      << r.coinsEarned << ',' << r.coinsSpent << ',' << r.coins << ',' << r.healthLevel << ','
      << r.damageLevel << ',' << r.generatorLevel << ',' << r.adaptive << ',' << r.healthLeft << ','
      << r.vaultVisits << ',' << start << ',' << play;
    return s.str();
}

namespace {

struct State {
    BalanceObserver::Settings settings;
    int hook = 0;
    bool finished = false;
    double elapsed = 0;
    std::vector<FightRow> rows;
    // Empty until the first enemy arrives and again after the run ends, which is why the handlers
    // test it before counting.
    std::optional<FightRow> open;
    int attempt = 1;
    // No level has this number, so the first fight takes the new-level branch in FightStarted.
    int attemptLevel = -1;
    int levelsWon = 0;
    // Shared by the coin event and Frame. Whichever sees a change first moves it on, so the other
    // finds no difference and the change is counted once.
    int lastCoins = 0;
    bool wasInVault = false;

    // What is being watched; a new manager or fighter is subscribed afresh.
    Engine::Ref<MainManager> manager;
    Engine::Ref<Character> playerFighter, enemyFighter;
    std::vector<Engine::ScopedSubscription> sceneSubscriptions;
    std::vector<Engine::ScopedSubscription> playerFighterSubscriptions, enemyFighterSubscriptions;
    Engine::ScopedSubscription coinSubscription;
    // The last cell of the chain just collapsed: a power-up there next frame is one the chain made.
    Engine::Ref<Cell> chainEnd;
};

// Hands out the pointer itself by reference so that Install can replace the whole state. It is
// null until then.
std::unique_ptr<State>& S() {
    static std::unique_ptr<State> state;
    return state;
}

std::string LevelTypeText(const MainManager& m) {
    const Level* level = m.CurrentLevelData();
    return level ? std::string(LevelTypeNames[static_cast<size_t>(level->LevelType)]) : "";
}

// The play time runs up to the closing, not to the deciding blow: a row started at 10.0 and closed
// at 55.5 gets 45.5 seconds. Without an open row this does nothing, so FightStarted may close a
// row and Finish may follow.
void CloseRow(State& s) {
    if (!s.open) return;
    FightRow& r = *s.open;
    r.playSeconds = s.elapsed - r.startSeconds;
    r.coins = Game::Coins;
    s.rows.push_back(r);
    s.open.reset();
}

bool WriteCsv(const State& s) {
    const std::filesystem::path path(s.settings.csvPath);
    // The table is written beside its target and renamed over it at the end, so a failed write
    // leaves an earlier table as it was. The inner block closes the stream before the rename.
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        if (!out) return false;
        const auto& columns = CsvColumns();
        for (size_t i = 0; i < columns.size(); ++i)
            out << (i ? "," : "") << columns[i];
        out << '\n';
        for (const FightRow& r : s.rows)
            out << CsvLine(s.settings.config, s.settings.seed, r) << '\n';
        // Buffered data may fail only when it reaches the disk, so the stream is tested again
        // after the flush.
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

void End(const std::string& end) {
    BalanceObserver::Finish(end);
    Engine::Loop::Quit(0);
}

// A fight begins: the row before it is closed, knowing now whether its loss was revived or
// restarted the level.
void FightStarted(State& s, MainManager& m) {
    if (s.open) {
        FightRow& previous = *s.open;
        if (previous.result == "lost") {
            // A revive uses up one of the level's retries, a restart does not. With 2 left at the
            // start, 1 left now means revived, and 2 still left means the level was restarted.
            if (Game::RetriesPerLevelLeft < previous.retriesLeftAtStart)
                previous.revives = 1;
            else
                previous.retries = 1;
        }
        CloseRow(s);
    }
    // CurrentLevel counts from zero: with levels set to 5, levels 0 to 4 are played and the first
    // enemy of level 5 ends the run without getting a row.
    if (Game::CurrentLevel >= s.settings.levels) {
        End("reached");
        return;
    }
    // A level starts again from its first enemy after a retry; a revive resumes the same fight.
    if (s.attemptLevel != Game::CurrentLevel) {
        s.attemptLevel = Game::CurrentLevel;
        s.attempt = 1;
    } else if (!s.rows.empty() && s.rows.back().retries) {
        // Reads the flag set on the row closed just above, so this must come after CloseRow. A
        // second enemy in the same attempt finds the flag unset and keeps the number.
        ++s.attempt;
    }
    // With a limit of 3, the start of a fourth attempt ends the run and no row is opened for it.
    if (s.attempt > s.settings.maxAttemptsPerLevel) {
        End("gave-up");
        return;
    }
    FightRow r;
    r.level = Game::CurrentLevel + 1;
    r.enemy = Game::CurrentEnemy + 1;
    r.attempt = s.attempt;
    r.levelType = LevelTypeText(m);
    if (const EnemyStats* stats = m.CurrentEnemyStats())
        r.enemyType = std::string(EnemyTypeNames[static_cast<size_t>(stats->EnemyType)]);
    if (PlayerAI* ai = m.PlayerAI.get()) {
        r.enemyLevel = ai->Level;
        r.enemyHealth = ai->HealthCapacity;
    }
    r.healthLevel = Game::LevelHealth;
    r.damageLevel = Game::LevelDamage;
    r.generatorLevel = Game::LevelCritical;
    r.adaptive = Game::AdaptiveFailureCount;
    // Not a column of the table; it is kept only to tell a revive from a restart when the next
    // fight begins.
    r.retriesLeftAtStart = Game::RetriesPerLevelLeft;
    // The first row starts at zero and so includes the time before its enemy arrived. Later rows
    // start at the moment the previous one closed, so the play times add up to the whole run.
    r.startSeconds = s.rows.empty() ? 0.0 : s.elapsed;
    s.open = r;
}

// Runs on each frame that has a manager, but subscribes only when a fighter differs from the one
// remembered, so a hit is not counted twice.
void WatchFighters(State& s, MainManager& m) {
    Character* player = m.PlayerHuman ? m.PlayerHuman->Character.get() : nullptr;
    if (player != s.playerFighter.get()) {
        s.playerFighter.Reset(player);
        s.playerFighterSubscriptions.clear();
        if (player) {
            // The enemy's hits on the player's fighter; a blocked one arrives marked immune.
            s.playerFighterSubscriptions.emplace_back(
                player->OnGetHit.Subscribe([](int, bool, bool, bool, bool blocked) {
                    State& st = *S();
                    if (!st.open) return;
                    // A blocked hit counts in both columns: ten hits with three blocked give
                    // hitsTaken 10 and blocks 3.
                    ++st.open->hitsTaken;
                    if (blocked) ++st.open->blocks;
                }));
        }
    }
    Character* enemy = m.PlayerAI ? m.PlayerAI->Character.get() : nullptr;
    if (enemy != s.enemyFighter.get()) {
        s.enemyFighter.Reset(enemy);
        s.enemyFighterSubscriptions.clear();
        if (enemy) {
            s.enemyFighterSubscriptions.emplace_back(
                enemy->OnGetHit.Subscribe([](int, bool finisher, bool critical, bool, bool) {
                    State& st = *S();
                    if (!st.open) return;
                    ++st.open->hitsDealt;
                    if (critical) ++st.open->criticals;
                    if (finisher) ++st.open->finisherHits;
                }));
            s.enemyFighterSubscriptions.emplace_back(enemy->OnComboEnded.Subscribe([] {
                State& st = *S();
                if (st.open) ++st.open->enemyMoves;
            }));
        }
    }
}

void WatchManager(State& s, MainManager& m) {
    s.sceneSubscriptions.clear();
    // With both fighters forgotten, WatchFighters, called next in the same frame, subscribes to
    // the new manager's fighters.
    s.playerFighter.Reset();
    s.enemyFighter.Reset();
    Engine::Ref<MainManager> manager(&m);
    s.sceneSubscriptions.emplace_back(m.EnemyArrived.Subscribe(&m, [manager](int) {
        if (MainManager* mm = manager.get()) FightStarted(*S(), *mm);
    }));
    if (CellField* field = m.Field.get()) {
        s.sceneSubscriptions.emplace_back(
            field->OnCollectionCollapse.Subscribe(field, [](CollectionChain* chain) {
                State& st = *S();
                if (!st.open || !chain) return;
                FightRow& r = *st.open;
                // Chains of 3 and then 5 cards give chains 2, chainCards 8 and longestChain 5.
                const int n = chain->CurrentChainLength();
                ++r.playerMoves;
                ++r.chains;
                r.chainCards += n;
                r.longestChain = std::max(r.longestChain, n);
                if (chain->ContainsFinisherPowerup()) ++r.finisherChains;
                st.chainEnd.Reset(n > 0 ? chain->Cells.back().get() : nullptr);
            }));
    }
    if (PlayerHuman* human = m.PlayerHuman.get()) {
        s.sceneSubscriptions.emplace_back(human->OnDamage.Subscribe(human, [](Player* p, int old) {
            State& st = *S();
            // The amount is the drop in health: from 50 to 35 adds 15. A rise is clamped to zero
            // so that it cannot lower the total.
            if (st.open) st.open->damageTaken += std::max(0, old - p->Health);
        }));
        s.sceneSubscriptions.emplace_back(human->OnDeath.Subscribe(human, [](Player*) {
            State& st = *S();
            if (!st.open) return;
            st.open->deaths += 1;
            // Whether this loss was revived or restarted is settled in FightStarted, which looks
            // for exactly this text.
            st.open->result = "lost";
            st.open->healthLeft = 0;
        }));
    }
    if (PlayerAI* ai = m.PlayerAI.get()) {
        s.sceneSubscriptions.emplace_back(ai->OnDamage.Subscribe(ai, [](Player* p, int old) {
            State& st = *S();
            if (st.open) st.open->damageDealt += std::max(0, old - p->Health);
        }));
        s.sceneSubscriptions.emplace_back(ai->OnDeath.Subscribe(ai, [manager](Player*) {
            State& st = *S();
            if (!st.open) return;
            st.open->result = "won";
            if (MainManager* mm = manager.get())
                if (mm->PlayerHuman) st.open->healthLeft = mm->PlayerHuman->Health;
        }));
    }
    // The bot's hands move at a person's pace in seconds, whatever the frame step.
    if (auto* bot = Engine::World::Get().FindObjectOfType<BoardAutoplay>()) {
        // The floor of a millisecond keeps a zero frame step from dividing by zero. At 1/60 second
        // the bot gets 8 and 20 frames, at 0.05 it gets 3 and 7, and never fewer than 1.
        const float dt = std::max(1e-3f, s.settings.frameDelta);
        bot->FramesPerCell = std::max(1, static_cast<int>(std::lround(8.0f / 60.0f / dt)));
        bot->FramesBetweenMoves = std::max(1, static_cast<int>(std::lround(20.0f / 60.0f / dt)));
    }
}

void Frame() {
    State& s = *S();
    if (s.finished) return;
    s.elapsed += Engine::Time::unscaledDeltaTime;
    MainManager* m = MainManager::Inst.get();
    if (m && m != s.manager.get()) {
        s.manager.Reset(m);
        WatchManager(s, *m);
    }
    if (!m) return;
    WatchFighters(s, *m);
    if (Cell* end = s.chainEnd.get()) {
        if (s.open && dynamic_cast<CellPowerupFinisher*>(end->Item())) ++s.open->finishersMade;
        // Cleared whatever the cell held, so a chain's end is looked at once.
        s.chainEnd.Reset();
    }
    // Coins changed without an announcement still count (the event is the rule, this the net).
    if (Game::Coins != s.lastCoins) {
        const int delta = Game::Coins - s.lastCoins;
        s.lastCoins = Game::Coins;
        if (s.open) (delta > 0 ? s.open->coinsEarned : s.open->coinsSpent) += std::abs(delta);
    }
    // Counts only the change from outside to inside, so a visit lasting many frames adds one.
    if (m->VaultActive && !s.wasInVault && s.open) ++s.open->vaultVisits;
    s.wasInVault = m->VaultActive;
    // A row's level is CurrentLevel + 1 at its start. If CurrentLevel was 2 the row says 3, and
    // the test holds once CurrentLevel reaches 3; beating an earlier enemy of the level leaves it
    // false. The levelWon flag stops a second count on later frames.
    if (s.open && Game::CurrentLevel + 1 > s.open->level && !s.open->levelWon && s.open->result == "won") {
        s.open->levelWon = 1;
        ++s.levelsWon;
        if (s.settings.onProgress) s.settings.onProgress(s.levelsWon, "");
    }
    if (s.elapsed > s.settings.maxSeconds) End("time-out");
}

} // namespace

void BalanceObserver::Install(Settings settings) {
    auto& state = S();
    // The hook's number lives in the old state, so it has to be removed before that state is
    // replaced.
    if (state && state->hook) Engine::Loop::RemoveHook(state->hook);
    state = std::make_unique<State>();
    // Without a limit the run gets 1800 seconds per level, so 10 levels allow 18000, and at least
    // one level's worth is granted.
    if (settings.maxSeconds <= 0) settings.maxSeconds = 1800.0 * std::max(1, settings.levels);
    state->settings = std::move(settings);
    // Starting from the present balance keeps coins already owned from counting as earned.
    state->lastCoins = Game::Coins;
    state->coinSubscription = Game::OnCoinChange.Subscribe([](int, int old) {
        State& st = *S();
        const int delta = Game::Coins - st.lastCoins;
        st.lastCoins = Game::Coins;
        (void)old;
        if (st.open && delta != 0)
            (delta > 0 ? st.open->coinsEarned : st.open->coinsSpent) += std::abs(delta);
    });
    state->hook = Engine::Loop::AddHook(
        Engine::FramePhase::Update, [] { Frame(); }, 1000);
}

// Closes the open row, so a fight cut short is still in the table. Returns false only when this
// call fails to write it; with no state, or after an earlier call, it does nothing and returns
// true.
bool BalanceObserver::Finish(const std::string& end) {
    auto& state = S();
    if (!state || state->finished) return true;
    State& s = *state;
    s.finished = true;
    CloseRow(s);
    const bool written = WriteCsv(s);
    if (!written) Engine::Debug::LogError("Cannot write the simulation's table " + s.settings.csvPath);
    if (s.settings.onProgress) s.settings.onProgress(s.levelsWon, end);
    // The hook and the state stay: Frame returns at once when finished is set, and Rows can still
    // be read.
    s.sceneSubscriptions.clear();
    s.playerFighterSubscriptions.clear();
    s.enemyFighterSubscriptions.clear();
    s.coinSubscription.Reset();
    return written;
}

// Holds closed rows only. The reference is good until the next Install, which destroys the state
// behind it.
const std::vector<FightRow>& BalanceObserver::Rows() {
    static const std::vector<FightRow> none;
    return S() ? S()->rows : none;
}

} // namespace Simulation
