#include "board/CellField.h"

#include "board/BoardArt.h"
#include "board/BoardRules.h"
#include "board/BoardSounds.h"
#include "board/CellItem.h"
#include "board/CellPowerupFinisher.h"
#include "board/CollectionChain.h"
#include "board/FieldCamera.h"
#include "board/WidgetCombo.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "fight/Character.h"
#include "flow/MainManager.h"
#include "framework/Extensions.h"
#include "framework/Log.h"
#include "game/Balance.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "scenery/Environment.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>

namespace Belmaro {

namespace {
const Engine::MessageId kDropItems("DropItems");

// "Cell_x_y", written straight into the name (a big board names ten thousand cells).
// "Cell_x_y", written into `buf` (no string is made: the object copies the name once).
std::string_view CellName(int x, int y, std::array<char, 32>& buf) {
    char* const start = buf.data();
    std::memcpy(start, "Cell_", 5);
    char* p = std::to_chars(start + 5, start + 16, x).ptr; // an int takes at most 11 characters
    *p = '_';
    p = std::to_chars(p + 1, start + buf.size(), y).ptr;
    return {start, static_cast<size_t>(p - start)};
}
} // namespace

void CellField::DeclareFields(Keel::ConstructionGroup& g) {
    g.Heading("Construction");
    g.Field("CellsGroup", CellsGroup);
    g.Field("ItemsGroup", ItemsGroup);
    g.Field("FxGroup", FxGroup);
    g.Field("Chain", Chain);
    g.Heading("Looks");
    g.Field("Mask", Mask);
    g.Field("BackgroundRenderer", BackgroundRenderer);
}

void CellField::Construct() {
    Width = DefaultWidth;
    Height = DefaultHeight;
    if (BackgroundRenderer) {
        const Engine::Rect r = BackgroundRenderer->LocalBounds();
        BackgroundUnitSize = {r.width, r.height};
    }
    if (Chain) Chain->SetField(this);
}

void CellField::Process() {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::L))
        ShuffleItems([] { SystemLog::Log::Field("Done shuffling"); });
}

bool CellField::ReceiveMessage(Engine::MessageId id, const Engine::MessageArg& arg) {
    if (id == kDropItems) {
        DropItems();
        return true;
    }
    return Managed::ReceiveMessage(id, arg);
}

// ---- Building ----------------------------------------------------------------------------------

void CellField::Reset() {
    // Cells and cards go at the end of the frame; until then nothing they report reaches the new
    // board, and a refill scheduled for the old board is dropped.
    for (auto& c : Cells)
        if (Cell* cell = c.get()) cell->Field.Reset();
    if (CellsGroup) Extensions::DeleteChildren(CellsGroup.get());
    if (ItemsGroup) Extensions::DeleteChildren(ItemsGroup.get());
    CancelInvoke(kDropItems.name());
    Cells.clear();
    if (Chain) Chain->Reset();
    CollectionActive = false;
    Interactive = false;
    Stacking = false;
    // A shuffle whose cards were just destroyed never completes; the new board must not wait for it.
    Shuffling = false;
    std::fill(kindCounts_.begin(), kindCounts_.end(), 0);
    stackingCells_ = 0;
    passRunning_ = false;
}

void CellField::Generate(int width, int height) {
    Width = width;
    Height = height;
    Reset();
    const auto cells = static_cast<size_t>(std::max(0, width * height));
    Cells.reserve(cells);
    // The cells and their cards join their groups one by one: room for all of them at once.
    if (CellsGroup) CellsGroup->ReserveChildren(CellsGroup->children().size() + cells);
    if (ItemsGroup) ItemsGroup->ReserveChildren(ItemsGroup->children().size() + cells);
    std::array<char, 32> name;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Engine::Vector3 local{CellSize.x * (x + 0.5f), CellSize.y * (y + 0.5f), 0};
            Cell* cell = CellTemplate.Instantiate(CellsGroup.get(), local, CellName(x, y, name), true);
            if (cell) cell->Initialize(this, {x, y});
            Cells.emplace_back(cell);
        }
    }
}

void CellField::ResizeField(int width, int height) {
    if (BackgroundRenderer)
        BackgroundRenderer->size = {BackgroundUnitSize.x + width - 1, BackgroundUnitSize.y + height - 1};
    if (Mask) {
        const Engine::Vector3 s = Mask->localScale();
        Mask->SetLocalScale({static_cast<float>(width), static_cast<float>(height), s.z});
    }
}

void CellField::GenerateFromData(const ScriptableTiles& levelData, const std::vector<ItemTemplate>& templates,
                                 bool fillEmptyCells, const EnvironmentItems* env) {
    itemTemplates = templates;
    templateIds_.clear();
    for (const ItemTemplate& t : itemTemplates)
        templateIds_.push_back(t.Id);
    templateMasks_ = BoardRules::TemplateIdMasks::Of(templateIds_);

    Generate(levelData.cols, levelData.rows + 1);
    ResizeField(levelData.cols, levelData.rows);

    const bool premade = Game::CurrentLevel < Balance::Config.StopUsingPremadeFieldValues;
    auto applyTile = [&](size_t i, const ECell& tile) {
        Cell* cell = Cells[i].get();
        if (!cell) return;
        if (tile.type != 0) {
            cell->Blocking = false;
            cell->Empty = false;
            if (!premade) return;
            if (tile.variation >= 0 && tile.variation < static_cast<int>(itemTemplates.size())) {
                CreateItem(itemTemplates[static_cast<size_t>(tile.variation)], cell);
            } else {
                Engine::Debug::LogWarning("The designed card of kind " + std::to_string(tile.variation) +
                                              " at tile " + std::to_string(i) +
                                              " has no card template; the cell is filled at random",
                                          this);
            }
            return;
        }
        cell->Health = tile.Health;
        cell->Empty = tile.variation == TileVariationHole;
        cell->Blocking = tile.variation == TileVariationBlocking || tile.variation == TileVariationBreakable;
        cell->Breakable = tile.variation == TileVariationBreakable;
    };
    // The tiles in the order of ScriptableTiles::GetReversedRows (bottom row first, missing tiles
    // skipped), read in place: a copy would be a fresh buffer of the whole board every time.
    size_t i = 0;
    const size_t stored = levelData.variables.size();
    for (int r = levelData.rows - 1; r >= 0 && i < Cells.size(); --r) {
        for (int c = 0; c < levelData.cols && i < Cells.size(); ++c) {
            const size_t at =
                static_cast<size_t>(r) * static_cast<size_t>(levelData.cols) + static_cast<size_t>(c);
            if (at < stored) applyTile(i++, levelData.variables[at]);
        }
    }

    if (fillEmptyCells) FillEmptyCells();
    for (int x = 0; x < Width; ++x)
        if (Cell* top = GetCell(x, Height - 1)) top->SetActive(false);
    if (env) AdjustToEnvironment(*env);
    OnFieldGenerated.Invoke();
}

void CellField::AdjustToEnvironment(const EnvironmentItems& env) {
    breakableSprites_ = env.FieldBreakableSprites;
    // The environment's pictures take the shape (slicing, scale) of the slots the board laid out.
    if (BackgroundRenderer && env.FieldBackgroundSprite)
        BackgroundRenderer->sprite = BoardArt::Shaped(env.FieldBackgroundSprite, BackgroundRenderer->sprite);
    for (auto& c : Cells) {
        Cell* cell = c.get();
        if (!cell || !cell->Blocking) continue;
        if (cell->Breakable) {
            if (cell->BackgroundExtraObject) {
                cell->BackgroundExtraObject->gameObject()->SetActive(true);
                cell->BackgroundExtraObject->sprite = BreakableSprite(std::max(cell->Health - 1, 0));
            }
        } else {
            if (cell->Background && env.FieldBlockSprite)
                cell->Background->sprite = BoardArt::Shaped(env.FieldBlockSprite, cell->Background->sprite);
            if (cell->BackgroundExtraObject) cell->BackgroundExtraObject->gameObject()->SetActive(false);
        }
    }
    for (auto& c : Cells)
        if (Cell* cell = c.get()) cell->Empty = false;
}

Engine::SpritePtr CellField::BreakableSprite(int index) const {
    if (index < 0 || index >= static_cast<int>(breakableSprites_.size())) return nullptr;
    return breakableSprites_[static_cast<size_t>(index)];
}

CellItem* CellField::CreateItem(const ItemTemplate& itemTemplate, Engine::Vector3 position,
                                const std::string& name) {
    CellItem* item = itemTemplate.Instantiate(ItemsGroup.get(), position, name);
    if (!item) return nullptr;
    item->SetOwnerField(this);
    item->SetGrayedOut(Interactive, 0);
    return item;
}

CellItem* CellField::CreateItem(const ItemTemplate& itemTemplate, Cell* cell, const std::string& name) {
    if (!cell) return nullptr;
    // Cells and cards share one frame, so the cell's local place is the card's.
    CellItem* item =
        itemTemplate.Instantiate(ItemsGroup.get(), cell->transform()->localPosition(), name, true);
    if (!item) return nullptr;
    item->SetOwnerField(this);
    item->SetGrayedOut(Interactive, 0);
    cell->SetItem(item);
    return item;
}

// ---- Queries -----------------------------------------------------------------------------------

Cell* CellField::GetCell(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return nullptr;
    const size_t i = static_cast<size_t>(x + y * Width);
    return i < Cells.size() ? Cells[i].get() : nullptr;
}

std::vector<Cell*> CellField::CollectCells(const CellPredicate& predicate) const {
    std::vector<Cell*> out;
    for (const auto& c : Cells)
        if (Cell* cell = c.get(); cell && (!predicate || predicate(cell))) out.push_back(cell);
    return out;
}

std::vector<Cell*> CellField::CollectLiveCells(const CellPredicate& predicate) const {
    return CollectCells([&](const Cell* c) { return c->Live() && (!predicate || predicate(c)); });
}

std::vector<Cell*> CellField::CollectDroppingCells() const {
    return CollectCells([](const Cell* c) { return c->Stacking(); });
}

// ---- Filling and refill ------------------------------------------------------------------------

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
    if (index < 0 || index >= static_cast<int>(templates.size())) return &templates.front();
    return &templates[static_cast<size_t>(index)];
}

void CellField::FillEmptyCells() {
    int added = 0;
    for (auto& c : Cells) {
        Cell* cell = c.get();
        if (!cell || !cell->Vacant()) continue;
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
                const int below = y > 0 ? runBottom_[i - static_cast<size_t>(Width)] : -1;
                runBottom_[i] = below >= 0 ? below : y;
            }
        }
    }
    depthRows_ = std::max(depthRows_, rowsBelow);
}

bool CellField::VacantRunBottom(int x, int y, int& row) const {
    if (!passRunning_ || !FastDepthLookup || x < 0 || x >= Width || y >= depthRows_) return false;
    row = y < 0 ? -1 : runBottom_[static_cast<size_t>(x + y * Width)];
    return true;
}

void CellField::DropItems() {
    Stacking = true;
    runBottom_.assign(Cells.size(), -1);
    depthRows_ = 0;
    passRunning_ = true;
    std::vector<Cell*> straight, others;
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
        for (Cell* c : straight)
            c->Drop();
        for (Cell* c : others)
            c->Drop();
    }
    passRunning_ = false;
    if (stackingCells_ == 0) {
        Stacking = false;
        OnItemsStacked.Invoke();
    }
}

void CellField::NotifyItemStepped() {
    if (stackingCells_ > 0) return;
    OnItemsStepped.Invoke();
    DropItems();
}

// ---- Looks -------------------------------------------------------------------------------------

void CellField::SetGrayedOut(bool doSet) {
    std::vector<Cell*> cells = CollectCells();
    Extensions::Shuffle(cells);
    int n = 0;
    for (Cell* c : cells)
        if (c->Item()) ++n;
    if (n == 0) return;
    const float spread = doSet ? 0.1f : 0.3f;
    int k = 0;
    for (Cell* c : cells) {
        if (!c->Item()) continue;
        c->Item()->SetGrayedOut(doSet, spread / static_cast<float>(n) * static_cast<float>(k));
        ++k;
    }
}

void CellField::AccentItems(int itemID) {
    for (auto& c : Cells) {
        Cell* cell = c.get();
        if (!cell || !cell->Item()) continue;
        CellItem* item = cell->Item();
        item->SetGrayedOut2(itemID == -1 || itemID == item->Id, 0.1f);
    }
}

// ---- Chains ------------------------------------------------------------------------------------

void CellField::ReadChainKinds() const {
    // Each live cell is read once into a compact grid; the search then walks chains there.
    const int live = std::max(0, Height - 1);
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
    for (int i : path)
        cells.push_back(Cells[static_cast<size_t>(i)].get());
    return cells;
}

void CellField::ShuffleItems(std::function<void()> onComplete) {
    if (Shuffling) return;
    std::vector<Cell*> cells = CollectLiveCells([](const Cell* c) { return c->Item() != nullptr; });
    if (cells.size() < 2) {
        if (onComplete) onComplete();
        return;
    }
    Shuffling = true;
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
        Cell* target = cells[static_cast<size_t>(targets[i])];
        target->SetItem(nullptr);
        target->SetItem(items[i]);
        auto move = Tweening::DOMove(items[i]->transform(), target->GetItemPosition(), ShuffleMoveDuration)
                        .SetEase(Tweening::Ease::InOutCubic);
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
    CellMouseDown(nullptr);
}
void CellField::ContactMouseUp() {
    CellMouseUp(nullptr);
}

void CellField::NotifyCellMouseDown(Cell* cell) {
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
    if (cells.empty()) return;
    Engine::Ref<Cell> last(cells.back());
    const bool hadPowerup = chain->ContainsFinisherPowerup();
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
        Invoke(kDropItems.name(), 0.1f * static_cast<float>(n) + 0.6f);
    }
    OnCollectionEnd.Invoke(chain);

    const OrvexGameConfig& config = Balance::Config;
    if (config.TracingFinisherPowerups != 1 || n < config.LowFinisherChainCount || hadPowerup) return;
    // The power-up takes the last cell only once its card has left it.
    if (!last || last->Item()) return;
    const int strength = n >= config.HighFinisherChainCount  ? config.HighFinisherMultiplier
                         : n >= config.MedFinisherChainCount ? config.MedFinisherMultiplier
                                                             : config.LowFinisherMultiplier;
    const ItemTemplate finisherTemplate = ItemTemplate::DatabaseFinisher();
    if (!finisherTemplate) return;
    if (auto* powerup = dynamic_cast<CellPowerupFinisher*>(CreateItem(finisherTemplate, last.get())))
        powerup->Setup(strength);
    BoardSounds::finisherPowerUpMerge(1.0f);
    BoardSounds::RunFinisherChainSeq(0.1f, 1.0f);
}

// ---- Development -------------------------------------------------------------------------------

void CellField::DebugLoadLevel(const Level& level) {
    // The arena's environment when there is an arena; otherwise its looks as the arena would
    // take them from the database.
    const GameDatabase& db = GameDatabase::Global();
    const EnvironmentItems* env = nullptr;
    EnvironmentItems looks;
    const Environment* arena = Environment::Global.get();
    if (arena && level.EnvironmentId >= 0 &&
        level.EnvironmentId < static_cast<int>(arena->environments.size())) {
        env = &arena->environments[static_cast<size_t>(level.EnvironmentId)];
    } else if (level.EnvironmentId >= 0 && level.EnvironmentId < static_cast<int>(db.Environments.size())) {
        looks.SetBoardLooks(db.Environments[static_cast<size_t>(level.EnvironmentId)]);
        env = &looks;
    }
    WidgetCombo* widget = WidgetCombo::Inst.get();
    if (MainManager* main = MainManager::Inst.get(); !widget && main) widget = main->WidgetCombo.get();
    if (widget) {
        widget->Build(level);
    } else {
        SetItemLimits(level);
    }
    GenerateFromData(level.CellFieldData, ItemTemplate::DatabaseCards(), true, env);
    FieldCamera* camera = MainManager::Inst ? MainManager::Inst->FieldCamera.get() : nullptr;
    if (!camera) camera = Engine::World::Get().FindObjectOfType<FieldCamera>();
    if (camera) camera->Frame(static_cast<float>(Width));
    Interactive = true;
    SetGrayedOut(true);
}

} // namespace Belmaro
