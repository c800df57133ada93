#pragma once
// The match board: the grid of cells with its hidden spawn row, the cards lying in them,
// generation from level data under per-kind limits, the refill by gravity, the touch input,
// the collection of chains, the chain search and the shuffle.
#include "board/BoardRules.h"
#include "board/BoardTemplate.h"
#include "board/Cell.h"
#include "board/ItemTemplate.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "framework/Managed.h"
#include "game/ComboItems.h"
#include "game/Level.h"
#include "game/ScriptableTiles.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Belmaro {

struct EnvironmentItems;

class CellItem;
class CollectionChain;

class CellField : public Keel::Managed {
public:
    // One entry of the per-kind limits.
    struct Food {
        int id = 0;
        CellItems food = CellItems::Pizza;
        int maxAmount = 10;
    };
    using CollectionEvent = Engine::Event<CollectionChain*>;
    using CellPredicate = std::function<bool(const Cell*)>;

    // Settings.
    int DefaultWidth = 7;
    int DefaultHeight = 5;
    Engine::Vector2 CellSize{1, 1};
    float ItemStepDuration = 0.2f;
    float ItemStepArching = 0.75f;
    float ShuffleMoveDuration = 0.25f;
    int MinimumChainLength = 3;
    bool FlowToTheDeepestAdjacentCell = true;
    std::vector<Food> ItemsAmountLimits;
    BoardTemplate<Cell> CellTemplate;
    Engine::Ref<Engine::Transform> CellsGroup;
    Engine::Ref<Engine::Transform> ItemsGroup;
    Engine::Ref<Engine::Transform> Mask;
    Engine::Ref<Engine::Transform> FxGroup;
    Engine::Ref<CollectionChain> Chain;
    Engine::Ref<Engine::SpriteRenderer> BackgroundRenderer;

    // State.
    int Width = 0;
    int Height = 0; // counts the spawn row
    bool Interactive = false;
    bool Stacking = false;
    bool Shuffling = false;
    Engine::Event<> OnFieldGenerated;
    Engine::Event<> OnItemsStacked;
    Engine::Event<> OnItemsStepped;
    Engine::Event<> OnCollectionBegin;
    CollectionEvent OnCollectionEnd;
    CollectionEvent OnCollectionCollapse;
    Engine::Event<CollectionChain*> OnItemsVisualCollectionOver;
    // (x, y) at x + y * Width, bottom row first; pooled (a big board's list is rebuilt with it).
    std::vector<Engine::Ref<Cell>, Engine::ObjectPool::Allocator<Engine::Ref<Cell>>> Cells;
    bool CollectionActive = false;
    Engine::Vector2 BackgroundUnitSize;

    // Building.
    void Reset();
    void Generate(int width, int height);
    void GenerateFromData(const ScriptableTiles& levelData, const std::vector<ItemTemplate>& itemTemplates,
                          bool fillEmptyCells, const EnvironmentItems* env);
    // The board's looks come from the arena's environment, the one place they are kept.
    void AdjustToEnvironment(const EnvironmentItems& env);
    CellItem* CreateItem(const ItemTemplate& itemTemplate, Engine::Vector3 position,
                         const std::string& name = {});
    CellItem* CreateItem(const ItemTemplate& itemTemplate, Cell* cell, const std::string& name = {});

    // Queries.
    Cell* GetCell(int x, int y) const;
    std::vector<Cell*> CollectCells(const CellPredicate& predicate = {}) const;
    std::vector<Cell*> CollectLiveCells(const CellPredicate& predicate = {}) const;
    std::vector<Cell*> CollectDroppingCells() const;

    // Filling and refill.
    void SetItemLimits();
    void SetItemLimits(const Level& level);
    const ItemTemplate* GetRandomItemTemplate();
    void FillEmptyCells();
    void FillTopRow();
    void DropItems();
    void NotifyItemStepped();

    // Looks.
    void SetGrayedOut(bool doSet);
    void AccentItems(int itemID);

    // Chains.
    bool IsReceptive() const { return Interactive && !Stacking && !Shuffling; }
    // True when a chain of MinimumChainLength cards can be drawn on the live cards.
    bool ChainsPresent() const;
    // The cells of one such chain in drawing order, or none.
    std::vector<Cell*> DrawableChain() const;
    void ShuffleItems(std::function<void()> onComplete);

    // Touches from the cells and the background (checked for receptiveness) and scripted ones
    // (the tutorial's hints, the autoplay), which skip that check.
    void CellMouseDown(Cell* cell);
    void CellMouseUp(Cell* cell);
    void CellMouseEnter(Cell* cell);
    void CellMouseExit(Cell* cell);
    void CellMouseOver(Cell* cell);
    void ContactMouseDown();
    void ContactMouseUp();
    void NotifyCellMouseDown(Cell* cell);
    void NotifyCellMouseUp();
    void NotifyMouseEnter(Cell* cell);
    void NotifyMouseExit(Cell* cell);
    void NotifyMouseOver(Cell* cell);

    // Development.
    void DebugLoadLevel(const Level& level);

    // The card templates the board generates from (the game database's unless given).
    const std::vector<ItemTemplate>& ItemTemplates();
    // Crack art for a breakable tile with `index` + 1 health left; null past the last entry.
    Engine::SpritePtr BreakableSprite(int index) const;
    // Cards of kind `id` lying on the board (spawn row included), kept up to date as cards move.
    int CountOfKind(int id) const;
    // Whether the refill reads the depth of vacant runs from the pass's table (linear) instead
    // of walking down each time; both give the same board.
    bool FastDepthLookup = true;

    // Bookkeeping the cells report to.
    void CountItem(const CellItem* item, int delta);
    void CountStacking(int delta);
    // The lowest row of the vacant run starting at (x, y) going down, or -1 when (x, y) is not
    // vacant; false when the pass's table does not hold that row (the caller walks instead).
    bool VacantRunBottom(int x, int y, int& row) const;

    void Construct() override;
    void Process() override;
    void DeclareFields(Keel::ConstructionGroup& group) override;
    bool ReceiveMessage(Engine::MessageId id, const Engine::MessageArg& arg) override;

private:
    void CollectionBegin(Cell* startingCell);
    void CollectionEnd();
    void ResizeField(int width, int height);
    void ExtendDepthTable(int rowsBelow);

    std::vector<ItemTemplate> itemTemplates;
    std::vector<int> templateIds_;
    BoardRules::TemplateIdMasks templateMasks_; // of templateIds_
    std::vector<int> kindCounts_;
    int stackingCells_ = 0;
    std::vector<Engine::SpritePtr> breakableSprites_; // of the environment the board was dressed for
    std::optional<Level> lastLevel_;
    // The refill pass's table of vacant runs: rows below depthRows_ are final for the pass.
    std::vector<int> runBottom_;
    mutable std::vector<int> chainKinds_; // the chain search's scratch grid
    void ReadChainKinds() const;
    int depthRows_ = 0;
    bool passRunning_ = false;
};

} // namespace Belmaro
