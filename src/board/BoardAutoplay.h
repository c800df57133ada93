#pragma once
// A simple bot for development runs: whenever the board takes input it draws the longest chain
// it finds, through the board's scripted touches, a card every few frames. A board without a
// chain is the game's to shuffle, as it is for a person. Switched on by the command line (Enabled) or by SB_BOARD_AUTOPLAY=1.
#include "framework/Managed.h"

#include <vector>

namespace Belmaro {

class Cell;
class CellField;

class BoardAutoplay : public Keel::Managed {
public:
    static bool Enabled;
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

    int MovesPlayed() const { return moves_; }

    void Process() override;
    void DeclareFields(Keel::ConstructionGroup& group) override;

private:
    std::vector<Engine::Ref<Cell>> path_;
    size_t next_ = 0;
    int wait_ = 30; // let the board come to life before the first move
    int moves_ = 0;
};

} // namespace Belmaro
