#include "board/BoardAutoplay.h"

#include "board/Cell.h"
#include "board/CellField.h"
#include "board/CellItem.h"
#include "board/CellPowerupFinisher.h"

#include <cstdlib>
#include <cstring>

namespace Belmaro {

bool BoardAutoplay::Enabled = false;

bool BoardAutoplay::Requested() {
    if (Enabled) return true;
    const char* v = std::getenv("SB_BOARD_AUTOPLAY");
    return v && std::strcmp(v, "1") == 0;
}

void BoardAutoplay::DeclareFields(Keel::ConstructionGroup& g) {
    g.Heading("Construction");
    g.Field("Field", Field);
    g.EndClass();
}

namespace {

struct Search {
    const CellField& field;
    int budget;
    std::vector<Cell*> path, best;
    std::vector<char> used;

    bool Joins(const Cell* cell, int kind, bool hasPowerup) const {
        if (!cell || !cell->Live() || !cell->Collectible()) return false;
        if (used[static_cast<size_t>(cell->Placement.X + cell->Placement.Y * field.Width)]) return false;
        const CellItem* card = cell->Item();
        if (dynamic_cast<const CellPowerupFinisher*>(card)) return !hasPowerup;
        return kind == -1 || card->Id == kind;
    }

    void Extend(Cell* at, int kind, bool hasPowerup) {
        if (path.size() > best.size()) best = path;
        for (int d = 0; d < FieldDirectionCount && budget > 0; ++d) {
            Cell* next = at->GetNeighbourCell(d);
            if (!Joins(next, kind, hasPowerup)) continue;
            --budget;
            const bool powerup = dynamic_cast<const CellPowerupFinisher*>(next->Item()) != nullptr;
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
};

} // namespace

std::vector<Cell*> BoardAutoplay::LongestChain(const CellField& field, int budget) {
    Search s{field, budget, {}, {}, std::vector<char>(field.Cells.size(), 0)};
    for (const auto& c : field.Cells) {
        Cell* start = c.get();
        if (!s.Joins(start, -1, false) || s.budget <= 0) continue;
        const bool powerup = dynamic_cast<const CellPowerupFinisher*>(start->Item()) != nullptr;
        s.Mark(start, true);
        s.path = {start};
        s.Extend(start, powerup ? -1 : start->Item()->Id, powerup);
        s.Mark(start, false);
    }
    return s.best;
}

void BoardAutoplay::Process() {
    CellField* field = Field.get();
    if (!field) return;
    if (!path_.empty()) {
        // Drawing: one card every few frames, then the release.
        if (--wait_ > 0) return;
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
        ++moves_;
        wait_ = FramesBetweenMoves;
        return;
    }
    if (!field->IsReceptive() || field->CollectionActive) return;
    if (wait_ > 0) {
        --wait_;
        return;
    }
    std::vector<Cell*> chain = LongestChain(*field, SearchBudget);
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
    wait_ = 1;
}

} // namespace Belmaro
