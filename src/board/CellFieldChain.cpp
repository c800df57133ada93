// CellField's chains and touches: the chain search and the shuffle over the live cards, the
// finger's press, moves and release, and the collapse of a collected chain.
#include "board/CellField.h"

#include "board/BoardRules.h"
#include "board/BoardSounds.h"
#include "board/CellItem.h"
#include "board/CellPowerupFinisher.h"
#include "board/CollectionChain.h"
#include "fight/Character.h"
#include "framework/Log.h"
#include "game/Balance.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"

#include <algorithm>
#include <string>

namespace Belmaro {

namespace {
// Must match the constant in CellField.cpp, since the refill scheduled here is received and
// cancelled there.
const Engine::MessageId kDropItems("DropItems");
} // namespace

// ---- Chains ------------------------------------------------------------------------------------

void CellField::ReadChainKinds() const {
    // Each live cell is read once into a compact grid; the search then walks chains there.
    const int live = std::max(0, Height - 1);
    // Starts with NoCard everywhere, so only collectible cards take part in a search. The spawn
    // row is the last one and can be cut off without shifting an index: with Width 7 and Height 6
    // the grid has 35 entries, and cell (2, 3) is 23 here as in Cells.
    chainKinds_.assign(static_cast<size_t>(Width * live), BoardRules::NoCard);
    for (int y = 0; y < live; ++y) {
        for (int x = 0; x < Width; ++x) {
            const size_t i = static_cast<size_t>(x + y * Width);
            const Cell* cell = i < Cells.size() ? Cells[i].get() : nullptr;
            if (cell && cell->Collectible()) chainKinds_[i] = cell->Item()->Id;
        }
    }
}

bool CellField::ChainsPresent() const {
    // A pair of equal cards is no move: only a chain that can be collected keeps the game going.
    ReadChainKinds();
    return BoardRules::FindChain(chainKinds_, Width, std::max(0, Height - 1), MinimumChainLength, nullptr);
}

std::vector<Cell*> CellField::DrawableChain() const {
    ReadChainKinds();
    std::vector<int> path;
    std::vector<Cell*> cells;
    if (!BoardRules::FindChain(chainKinds_, Width, std::max(0, Height - 1), MinimumChainLength, &path))
        return cells;
    // A path index is also an index into Cells, as both number the grid by x + y * Width.
    for (int i : path)
        cells.push_back(Cells[static_cast<size_t>(i)].get());
    return cells;
}

void CellField::ShuffleItems(std::function<void()> onComplete) {
    // A call during a running shuffle is dropped together with its onComplete.
    if (Shuffling) return;
    std::vector<Cell*> cells = CollectLiveCells([](const Cell* c) { return c->Item() != nullptr; });
    // Fewer than two cards cannot change places, so the callback runs at once, before this call
    // returns.
    if (cells.size() < 2) {
        if (onComplete) onComplete();
        return;
    }
    Shuffling = true;
    // The cards are noted before any cell changes, because the loop below clears cells whose own
    // card may not have been moved yet.
    std::vector<CellItem*> items;
    items.reserve(cells.size());
    for (Cell* c : cells)
        items.push_back(c->Item());
    // The shuffle leaves a chain that can be collected whenever the cards allow one, so a
    // shuffled board never needs another shuffle.
    std::vector<int> positions, kinds;
    positions.reserve(cells.size());
    kinds.reserve(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        positions.push_back(cells[i]->Placement.X + cells[i]->Placement.Y * Width);
        kinds.push_back(items[i]->Id);
    }
    const std::vector<int> targets = BoardRules::ShuffleAssignmentWithChain(
        Width, std::max(0, Height - 1), MinimumChainLength, positions, kinds);

    Engine::Ref<CellField> self(this);
    auto finish = std::make_shared<std::function<void()>>(std::move(onComplete));
    for (size_t i = 0; i < items.size(); ++i) {
        // A target is a place in the list of cells, not a grid index.
        Cell* target = cells[static_cast<size_t>(targets[i])];
        target->SetItem(nullptr);
        target->SetItem(items[i]);
        auto move = Tweening::DOMove(items[i]->transform(), target->GetItemPosition(), ShuffleMoveDuration)
                        .SetEase(Tweening::Ease::InOutCubic);
        // The moves start together and last equally long, so the end of the last one stands for
        // all. The field may be gone by then, hence the reference that is checked; onComplete runs
        // either way.
        if (i + 1 == items.size()) {
            move.OnComplete([self, finish] {
                if (CellField* field = self.get()) field->Shuffling = false;
                if (*finish) (*finish)();
            });
        }
    }
}

// ---- Touches -----------------------------------------------------------------------------------

void CellField::CellMouseDown(Cell* cell) {
    if (!IsReceptive() || CollectionActive) return;
    CollectionActive = true;
    CollectionBegin(cell);
}

void CellField::CellMouseUp(Cell*) {
    if (!IsReceptive() || !CollectionActive) return;
    // Cleared before CollectionEnd, so the handlers called from there already see no chain in
    // progress.
    CollectionActive = false;
    CollectionEnd();
}

void CellField::CellMouseEnter(Cell* cell) {
    if (IsReceptive() && CollectionActive && Chain) Chain->EnterCell(cell);
}

void CellField::CellMouseExit(Cell* cell) {
    if (IsReceptive() && CollectionActive && Chain) Chain->ExitCell(cell);
}

void CellField::CellMouseOver(Cell* cell) {
    if (IsReceptive() && CollectionActive && Chain) Chain->OverCell(cell);
}

void CellField::ContactMouseDown() {
    // A press between cells starts a chain without a first cell; the null goes through to
    // Chain->Begin.
    CellMouseDown(nullptr);
}
void CellField::ContactMouseUp() {
    CellMouseUp(nullptr);
}

void CellField::NotifyCellMouseDown(Cell* cell) {
    // Scripted touches leave out IsReceptive but share CollectionActive with the finger, so a
    // second chain cannot start while one is being drawn.
    if (CollectionActive) return;
    CollectionActive = true;
    CollectionBegin(cell);
}

void CellField::NotifyCellMouseUp() {
    if (!CollectionActive) return;
    CollectionActive = false;
    CollectionEnd();
}

void CellField::NotifyMouseEnter(Cell* cell) {
    if (CollectionActive && Chain) Chain->EnterCell(cell);
}
void CellField::NotifyMouseExit(Cell* cell) {
    if (CollectionActive && Chain) Chain->ExitCell(cell);
}
void CellField::NotifyMouseOver(Cell* cell) {
    if (CollectionActive && Chain) Chain->OverCell(cell);
}

void CellField::CollectionBegin(Cell* startingCell) {
    SystemLog::Log::Field("Collection Started -->");
    if (Chain) Chain->Begin(startingCell);
    OnCollectionBegin.Invoke();
    BoardSounds::RunCollectionBeginLowCut();
}

void CellField::CollectionEnd() {
    SystemLog::Log::Field("<-- Collection Ended");
    BoardSounds::RunCollectionEndLowCut();
    if (!Chain) return;
    CollectionChain* chain = Chain.get();
    chain->End();
    AccentItems(-1);

    const std::vector<Cell*> cells = chain->CollectCells();
    // A touch that gathered nothing leaves here, so neither OnCollectionCollapse nor
    // OnCollectionEnd fires for it.
    if (cells.empty()) return;
    Engine::Ref<Cell> last(cells.back());
    const bool hadPowerup = chain->ContainsFinisherPowerup();
    // Set to 0 first, so the strength of an earlier chain does not carry over into this one's
    // burst. The cards are read before Collapse is called on their cells; with several finishers
    // in a chain the last one counts.
    Character::FinisherStrength = 0;
    for (Cell* c : cells)
        if (auto* finisher = dynamic_cast<CellPowerupFinisher*>(c->Item()))
            Character::FinisherStrength = finisher->Strength;

    const int n = static_cast<int>(cells.size());
    if (n >= MinimumChainLength) {
        SystemLog::Log::Field("Collapsing " + std::to_string(n) + " item(s)");
        OnCollectionCollapse.Invoke(chain);
        Engine::Ref<CellField> self(this);
        Engine::Ref<CollectionChain> chainRef(chain);
        for (int i = 0; i < n; ++i) {
            std::function<void()> done;
            // Only the last cell carries the callback. It collapses with the largest offset, so
            // the burst and OnItemsVisualCollectionOver come once per chain, not once per cell.
            if (i == n - 1) {
                done = [self, chainRef] {
                    if (Character::FinisherStrength > 0)
                        if (Character* fighter = Character::PlayerCharacter.get())
                            fighter->PlayFinisherBurst();
                    if (CellField* field = self.get())
                        field->OnItemsVisualCollectionOver.Invoke(chainRef.get());
                };
            }
            cells[static_cast<size_t>(i)]->Collapse(0.1f * static_cast<float>(i), std::move(done));
        }
        // The refill waits for the collapse: for 5 cells the offsets run from 0 to 0.4 and the
        // cards drop at 1.1. Reset cancels this call if the board is rebuilt first.
        Invoke(kDropItems.name(), 0.1f * static_cast<float>(n) + 0.6f);
    }
    // Fires for a chain below MinimumChainLength as well, though nothing collapsed.
    OnCollectionEnd.Invoke(chain);

    const OrvexGameConfig& config = Balance::Config;
    // A chain that already held a finisher earns no new one, however long it is.
    if (config.TracingFinisherPowerups != 1 || n < config.LowFinisherChainCount || hadPowerup) return;
    // The power-up takes the last cell only once its card has left it.
    if (!last || last->Item()) return;
    // Tested from the highest threshold down, or a long chain would stop at a lower one. The low
    // threshold needs no test here, as shorter chains have already returned.
    const int strength = n >= config.HighFinisherChainCount  ? config.HighFinisherMultiplier
                         : n >= config.MedFinisherChainCount ? config.MedFinisherMultiplier
                                                             : config.LowFinisherMultiplier;
    const ItemTemplate finisherTemplate = ItemTemplate::DatabaseFinisher();
    if (!finisherTemplate) return;
    // The power-up goes into the last cell now, before the delayed DropItems, so the refill finds
    // that cell taken.
    if (auto* powerup = dynamic_cast<CellPowerupFinisher*>(CreateItem(finisherTemplate, last.get())))
        powerup->Setup(strength);
    BoardSounds::finisherPowerUpMerge(1.0f);
    BoardSounds::RunFinisherChainSeq(0.1f, 1.0f);
}

} // namespace Belmaro
