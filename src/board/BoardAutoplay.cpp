/*
 * Plays the board through the field's mouse notifications. Process is a small state machine over
 * path_, next_ and wait_: while path_ is empty it waits for a receptive field and picks a chain,
 * otherwise it presses, drags over and releases that chain, one step per wait. The choosers share
 * Search, a budgeted depth-first walk that reports paths to a visitor, and differ in which path
 * the visitor keeps. Search marks visited cells in its own array, not on the cells.
 */
#include "board/BoardAutoplay.h"

#include "board/Cell.h"
#include "board/CellField.h"
#include "board/CellItem.h"
#include "board/CellPowerupFinisher.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace Belmaro {

bool BoardAutoplay::Enabled = false;
BoardAutoplay::Strategy BoardAutoplay::Style = BoardAutoplay::Strategy::Longest;
// Read once per bot, when random_ is constructed; a later change reaches only bots made after it.
std::uint64_t BoardAutoplay::Seed = 1;

bool BoardAutoplay::Requested() {
    if (Enabled) return true;
    const char* v = std::getenv("SB_BOARD_AUTOPLAY");
    // Only the exact text "1" counts; "true" or "01" does not.
    return v && std::strcmp(v, "1") == 0;
}

void BoardAutoplay::DeclareFields(Keel::ConstructionGroup& g) {
    g.Heading("Construction");
    g.Field("Field", Field);
}

namespace {

bool IsPowerup(const Cell* cell) {
    return dynamic_cast<const CellPowerupFinisher*>(cell->Item()) != nullptr;
}

// Depth-first walk of every chain the rules allow (one kind, at most one power-up, eight
// directions), within a budget of path extensions; `visit` sees each path as it grows.
struct Search {
    const CellField& field;
    // Shared by the whole run and not refilled per start, so a crowded board can spend it before
    // the later starts are tried.
    int budget;
    std::function<void(const std::vector<Cell*>&, bool hasPowerup)> visit;
    std::vector<Cell*> path;
    std::vector<char> used;

    // Decides whether the walk may step onto a cell. `kind` stays -1 until an ordinary card joins,
    // so a chain opened by a power-up accepts a card of any kind and is bound to that kind from
    // then on. Reading card->Id relies on Collectible() holding only for cells with an item.
    bool Joins(const Cell* cell, int kind, bool hasPowerup) const {
        if (!cell || !cell->Live() || !cell->Collectible()) return false;
        if (used[static_cast<size_t>(cell->Placement.X + cell->Placement.Y * field.Width)]) return false;
        const CellItem* card = cell->Item();
        if (dynamic_cast<const CellPowerupFinisher*>(card)) return !hasPowerup;
        return kind == -1 || card->Id == kind;
    }

    // Mark and push are undone after the recursion, so the next direction starts from the same
    // state. The visitor sees the live path, which changes once it returns, and must copy what it
    // wants to keep.
    void Extend(Cell* at, int kind, bool hasPowerup) {
        visit(path, hasPowerup);
        for (int d = 0; d < FieldDirectionCount && budget > 0; ++d) {
            Cell* next = at->GetNeighbourCell(d);
            if (!Joins(next, kind, hasPowerup)) continue;
            // Charged per step taken, not per neighbour tested; starting cells cost nothing.
            --budget;
            const bool powerup = IsPowerup(next);
            const int nextKind = kind == -1 && !powerup ? next->Item()->Id : kind;
            Mark(next, true);
            path.push_back(next);
            Extend(next, nextKind, hasPowerup || powerup);
            path.pop_back();
            Mark(next, false);
        }
    }

    void Mark(const Cell* c, bool on) {
        used[static_cast<size_t>(c->Placement.X + c->Placement.Y * field.Width)] = on ? 1 : 0;
    }

    // Walks from every cell in `order` (board order when empty).
    void Run(const std::vector<size_t>& order) {
        const size_t count = order.empty() ? field.Cells.size() : order.size();
        for (size_t i = 0; i < count && budget > 0; ++i) {
            Cell* start = field.Cells[order.empty() ? i : order[i]].get();
            if (!Joins(start, -1, false)) continue;
            const bool powerup = IsPowerup(start);
            Mark(start, true);
            path = {start};
            Extend(start, powerup ? -1 : start->Item()->Id, powerup);
            Mark(start, false);
        }
    }
};

Search MakeSearch(const CellField& field, int budget) {
    return Search{field, budget, {}, {}, std::vector<char>(field.Cells.size(), 0)};
}

} // namespace

std::optional<BoardAutoplay::Strategy> BoardAutoplay::ParseStrategy(const std::string& name) {
    // Comparing with StrategyName keeps the spellings in one place; a strategy left out of this
    // list cannot be parsed.
    for (Strategy s : {Strategy::Longest, Strategy::Random, Strategy::GreedyFinisher})
        if (name == StrategyName(s)) return s;
    return std::nullopt;
}

const char* BoardAutoplay::StrategyName(Strategy strategy) {
    switch (strategy) {
    case Strategy::Random:
        return "random";
    case Strategy::GreedyFinisher:
        return "greedy-finisher";
    case Strategy::Longest:
        break;
    }
    return "longest";
}

std::vector<Cell*> BoardAutoplay::LongestChain(const CellField& field, int budget) {
    std::vector<Cell*> best;
    Search s = MakeSearch(field, budget);
    s.visit = [&best](const std::vector<Cell*>& path, bool) {
        if (path.size() > best.size()) best = path;
    };
    s.Run({});
    return best;
}

std::vector<Cell*> BoardAutoplay::RandomChain(const CellField& field, std::mt19937_64& random, int budget) {
    std::vector<size_t> order(field.Cells.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    std::vector<Cell*> chosen;
    std::uint64_t seen = 0;
    const size_t minimum = static_cast<size_t>(std::max(1, field.MinimumChainLength));
    Search s = MakeSearch(field, budget);
    s.visit = [&](const std::vector<Cell*>& path, bool) {
        if (path.size() < minimum) return;
        ++seen;
        // The n-th path found replaces the choice with chance 1/n. With three paths the first
        // survives with 1/2 * 2/3 = 1/3, as does the second, and the third enters with 1/3. A
        // chain walked from its other end counts as another path.
        if (std::uniform_int_distribution<std::uint64_t>(1, seen)(random) == 1) chosen = path;
    };
    s.Run(order);
    return chosen;
}

std::vector<Cell*> BoardAutoplay::FinisherChain(const CellField& field, int budget) {
    std::vector<Cell*> best, bestWithPowerup;
    Search s = MakeSearch(field, budget);
    s.visit = [&](const std::vector<Cell*>& path, bool hasPowerup) {
        if (path.size() > best.size()) best = path;
        if (hasPowerup && path.size() > bestWithPowerup.size()) bestWithPowerup = path;
    };
    s.Run({});
    // A power-up chain too short to draw gives way to the overall longest, with or without a
    // power-up.
    if (static_cast<int>(bestWithPowerup.size()) >= field.MinimumChainLength) return bestWithPowerup;
    return best;
}

std::vector<Cell*> BoardAutoplay::ChooseChain(Strategy strategy, const CellField& field,
                                              std::mt19937_64& random, int budget) {
    // Only Random advances `random`; the other strategies leave the stream where it was.
    switch (strategy) {
    case Strategy::Random:
        return RandomChain(field, random, budget);
    case Strategy::GreedyFinisher:
        return FinisherChain(field, budget);
    case Strategy::Longest:
        break;
    }
    return LongestChain(field, budget);
}

void BoardAutoplay::Process() {
    CellField* field = Field.get();
    if (!field) return;
    if (!path_.empty()) {
        // Drawing: one card every few frames, then the release.
        if (--wait_ > 0) return;
        // With FramesPerCell at 8, a three-card chain is pressed on the first call, dragged on the
        // 9th and 17th and released on the 25th. Whether the field is receptive is not asked again
        // in between.
        wait_ = FramesPerCell;
        if (next_ < path_.size()) {
            Cell* cell = path_[next_].get();
            if (next_ == 0) {
                field->NotifyCellMouseDown(cell);
            } else {
                field->NotifyMouseEnter(cell);
            }
            ++next_;
            return;
        }
        field->NotifyCellMouseUp();
        path_.clear();
        // Counted at the release, whatever the field makes of the chain.
        ++moves_;
        wait_ = FramesBetweenMoves;
        return;
    }
    // Tested before the countdown, so the pause between moves runs only while the field takes
    // input.
    if (!field->IsReceptive() || field->CollectionActive) return;
    if (wait_ > 0) {
        --wait_;
        return;
    }
    std::vector<Cell*> chain = ChooseChain(Style, *field, random_, SearchBudget);
    // The search may run out of budget before it finds what the board's own rule sees.
    if (static_cast<int>(chain.size()) < field->MinimumChainLength) chain = field->DrawableChain();
    if (static_cast<int>(chain.size()) < field->MinimumChainLength) {
        // Nothing to draw: the game shuffles such a board itself (the player's move, the board
        // scene), so the bot waits as a person would.
        wait_ = FramesBetweenMoves;
        return;
    }
    path_.assign(chain.begin(), chain.end());
    next_ = 0;
    // Runs out on the next call, which presses the first card.
    wait_ = 1;
}

} // namespace Belmaro
