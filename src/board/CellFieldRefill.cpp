// CellField's filling: the card templates and their per-kind limits, filling empty cells and the
// spawn row, and the gravity passes that drop cards into the gaps.
#include "board/CellField.h"

#include "board/BoardRules.h"
#include "board/CellItem.h"
#include "flow/MainManager.h"
#include "framework/Log.h"
#include "game/GameDatabase.h"

#include <algorithm>
#include <string>

namespace Belmaro {

// Loads the database cards on first use, when no level has supplied a list. Ids and masks are
// rebuilt with it, as in GenerateFromData, so that the three keep the same order.
const std::vector<ItemTemplate>& CellField::ItemTemplates() {
    if (itemTemplates.empty()) {
        itemTemplates = ItemTemplate::DatabaseCards();
        templateIds_.clear();
        for (const ItemTemplate& t : itemTemplates)
            templateIds_.push_back(t.Id);
        templateMasks_ = BoardRules::TemplateIdMasks::Of(templateIds_);
    }
    return itemTemplates;
}

void CellField::SetItemLimits() {
    if (MainManager* main = MainManager::Inst.get())
        if (const Level* level = main->CurrentLevelData()) return SetItemLimits(*level);
    if (lastLevel_) return SetItemLimits(*lastLevel_);
    SetItemLimits(Level{});
}

void CellField::SetItemLimits(const Level& level) {
    lastLevel_ = level;
    ItemsAmountLimits.clear();
    const int kinds = static_cast<int>(GameDatabase::Global().CellItems.size());
    for (int i = 0; i < kinds; ++i)
        ItemsAmountLimits.push_back({i, static_cast<CellItems>(i), 10});
    // A kind the level asks for gets its count plus 4: an objective of 12 gives 16, while the
    // others stay at 10. If a kind is listed twice, the later entry wins.
    for (Food& entry : ItemsAmountLimits)
        for (const ComboItems& objective : level.ComboItems)
            if (objective.Item == entry.food) entry.maxAmount = objective.Count + 4;
}

void CellField::CountItem(const CellItem* item, int delta) {
    if (!item || item->Id < 0) return;
    const size_t id = static_cast<size_t>(item->Id);
    if (id >= kindCounts_.size()) kindCounts_.resize(id + 1, 0);
    kindCounts_[id] = std::max(0, kindCounts_[id] + delta);
}

int CellField::CountOfKind(int id) const {
    return id >= 0 && static_cast<size_t>(id) < kindCounts_.size() ? kindCounts_[static_cast<size_t>(id)] : 0;
}

const ItemTemplate* CellField::GetRandomItemTemplate() {
    const std::vector<ItemTemplate>& templates = ItemTemplates();
    if (templates.empty()) return nullptr;
    // Counts are kept as cards enter and leave cells, so a card costs the number of kinds,
    // not the number of cells; the draw is the same as recounting the board would give.
    const int index =
        BoardRules::PickTemplateIndex(templateIds_, ItemsAmountLimits, kindCounts_, &templateMasks_);
    // An index out of range falls back to the first template, so null comes back only for an empty
    // list. The pointer leads into itemTemplates and is lost when that list is replaced.
    if (index < 0 || index >= static_cast<int>(templates.size())) return &templates.front();
    return &templates[static_cast<size_t>(index)];
}

void CellField::FillEmptyCells() {
    int added = 0;
    for (auto& c : Cells) {
        Cell* cell = c.get();
        if (!cell || !cell->Vacant()) continue;
        // Drawn anew for each cell, because the card just placed has changed the counts the next
        // draw goes by.
        const ItemTemplate* t = GetRandomItemTemplate();
        if (!t) break;
        if (CreateItem(*t, cell)) ++added;
    }
    SystemLog::Log::Field("Added " + std::to_string(added) + " item(s) to fill the empty cells");
}

void CellField::FillTopRow() {
    for (int x = 0; x < Width; ++x) {
        Cell* cell = GetCell(x, Height - 1);
        if (!cell || !cell->Vacant()) continue;
        const ItemTemplate* t = GetRandomItemTemplate();
        if (!t) break;
        CreateItem(*t, cell);
    }
}

void CellField::CountStacking(int delta) {
    stackingCells_ = std::max(0, stackingCells_ + delta);
}

void CellField::ExtendDepthTable(int rowsBelow) {
    // Rows below `rowsBelow` no longer change in this pass: record each vacant run's lowest row.
    for (int y = depthRows_; y < rowsBelow; ++y) {
        for (int x = 0; x < Width; ++x) {
            const size_t i = static_cast<size_t>(x + y * Width);
            const Cell* cell = Cells[i].get();
            if (!cell || !cell->Vacant()) {
                runBottom_[i] = -1;
            } else {
                // A vacant cell takes over the bottom of the run beneath it. With row 0 filled and
                // rows 1 to 3 vacant, the column reads -1, 1, 1, 1.
                const int below = y > 0 ? runBottom_[i - static_cast<size_t>(Width)] : -1;
                runBottom_[i] = below >= 0 ? below : y;
            }
        }
    }
    depthRows_ = std::max(depthRows_, rowsBelow);
}

bool CellField::VacantRunBottom(int x, int y, int& row) const {
    // Rows from depthRows_ up may still change in this pass, so no answer is given for them; below
    // the grid the answer is -1.
    if (!passRunning_ || !FastDepthLookup || x < 0 || x >= Width || y >= depthRows_) return false;
    row = y < 0 ? -1 : runBottom_[static_cast<size_t>(x + y * Width)];
    return true;
}

void CellField::DropItems() {
    // Shuts out touches through IsReceptive until a pass ends with no cell stacking.
    Stacking = true;
    runBottom_.assign(Cells.size(), -1);
    depthRows_ = 0;
    passRunning_ = true;
    std::vector<Cell*> straight, others;
    // Goes from the bottom up, so a card that steps down frees its cell before the row above is
    // looked at.
    for (int y = 0; y < Height; ++y) {
        // A step from row y lands in row y - 1, so everything below that is settled for this pass.
        ExtendDepthTable(std::max(0, y - 1));
        straight.clear();
        others.clear();
        for (int x = 0; x < Width; ++x) {
            Cell* cell = GetCell(x, y);
            if (!cell || !cell->Item()) continue;
            const Cell* below = GetCell(x, y - 1);
            (below && below->Vacant() ? straight : others).push_back(cell);
        }
        // Cards with a gap right below go first; otherwise another card of the row could take that
        // gap before them.
        for (Cell* c : straight)
            c->Drop();
        for (Cell* c : others)
            c->Drop();
    }
    passRunning_ = false;
    // A count of 0 means the board has settled; otherwise NotifyItemStepped starts the next pass.
    if (stackingCells_ == 0) {
        Stacking = false;
        OnItemsStacked.Invoke();
    }
}

void CellField::NotifyItemStepped() {
    // Only a call that finds no cell still stacking goes on, so one pass ends before the next
    // begins. Listeners run before DropItems, which therefore sees what they changed.
    if (stackingCells_ > 0) return;
    OnItemsStepped.Invoke();
    DropItems();
}

} // namespace Belmaro
