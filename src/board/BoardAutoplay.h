#pragma once
// A simple bot for development runs and the balance simulator: whenever the board takes input it
// draws a chain, through the board's scripted touches, a card every few frames. Which chain is its
// strategy (Style): the longest it finds, a random one, or one that makes or spends a finisher
// power-up. A board without a chain is the game's to shuffle, as it is for a person. Switched on by
// the command line (Enabled) or by SB_BOARD_AUTOPLAY=1.
#include "framework/Managed.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Belmaro {

class Cell;
class CellField;

class BoardAutoplay : public Keel::Managed {
public:
    // How the bot picks its chain; designers bracket a player's skill with these.
    enum class Strategy {
        Longest,        // the longest chain on the board
        Random,         // any valid chain, each found one as likely
        GreedyFinisher, // the longest chain through a finisher power-up, else the longest
    };
    static bool Enabled;
    static Strategy Style;
    static std::uint64_t Seed; // of the random strategy's own stream (the game's stays untouched)
    // "longest", "random", "greedy-finisher"; none for another name.
    static std::optional<Strategy> ParseStrategy(const std::string& name);
    static const char* StrategyName(Strategy strategy);
    // Enabled, or the environment variable SB_BOARD_AUTOPLAY set to 1.
    static bool Requested();

    Engine::Ref<CellField> Field;
    int FramesPerCell = 8; // how fast the finger moves
    int FramesBetweenMoves = 20;
    int SearchBudget = 20000; // path extensions per search

    // The longest chain the search finds among the live cards under the chain's rules (one kind,
    // at most one finisher power-up, eight directions); empty when the board has no card.
    // Deterministic: cells in board order, directions in their order; ties keep the first found.
    static std::vector<Cell*> LongestChain(const CellField& field, int budget = 20000);
    // One of the chains of at least the board's minimum length the search finds, drawn evenly
    // (reservoir sampling; the cells are visited from a random start so a spent budget leans
    // nowhere); empty when there is none.
    static std::vector<Cell*> RandomChain(const CellField& field, std::mt19937_64& random,
                                          int budget = 20000);
    // The longest chain that takes a finisher power-up in; when no such chain exists, the longest.
    static std::vector<Cell*> FinisherChain(const CellField& field, int budget = 20000);
    // The chain the strategy draws now.
    static std::vector<Cell*> ChooseChain(Strategy strategy, const CellField& field, std::mt19937_64& random,
                                          int budget = 20000);

    int MovesPlayed() const { return moves_; }

    void Process() override;
    void DeclareFields(Keel::ConstructionGroup& group) override;

private:
    std::vector<Engine::Ref<Cell>> path_;
    size_t next_ = 0;
    int wait_ = 30; // let the board come to life before the first move
    int moves_ = 0;
    std::mt19937_64 random_{Seed};
};

} // namespace Belmaro
