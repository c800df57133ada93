// CellField's life and building: its fields and hooks, building and resizing the grid, the
// looks from the arena, queries, greying and accents, and loading a level in development.
// The filling is in CellFieldRefill.cpp, the chains and touches in CellFieldChain.cpp.
#include "board/CellField.h"

#include "board/BoardArt.h"
#include "board/BoardRules.h"
#include "board/CellItem.h"
#include "board/CollectionChain.h"
#include "board/FieldCamera.h"
#include "board/WidgetCombo.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "flow/MainManager.h"
#include "framework/Extensions.h"
#include "framework/Log.h"
#include "game/Balance.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "scenery/Environment.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string>

namespace Belmaro {

namespace {
// CollectionEnd in CellFieldChain.cpp schedules the refill under this same text, Reset cancels it
// by name and ReceiveMessage acts on it. If the texts drift apart, the scheduled refill no longer
// runs after a chain.
const Engine::MessageId kDropItems("DropItems");

// "Cell_x_y", written into `buf` (no string is made: the object copies the name once).
std::string_view CellName(int x, int y, std::array<char, 32>& buf) {
    char* const start = buf.data();
    std::memcpy(start, "Cell_", 5);
    char* p = std::to_chars(start + 5, start + 16, x).ptr; // an int takes at most 11 characters
    *p = '_';
    p = std::to_chars(p + 1, start + buf.size(), y).ptr;
    // The view points into the caller's buffer and has no closing zero, so it holds only until the
    // next call with that buffer. For x = 3 and y = 12 it reads Cell_3_12; the longest pair of
    // numbers gives 28 characters, within the 32.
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
        // The bounds taken here, before any ResizeField, count as the size for a board of one
        // cell; ResizeField adds the further columns and rows to them.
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
    // A negative product would turn into a huge size_t, so it is cut to 0.
    const auto cells = static_cast<size_t>(std::max(0, width * height));
    Cells.reserve(cells);
    // The cells and their cards join their groups one by one: room for all of them at once.
    if (CellsGroup) CellsGroup->ReserveChildren(CellsGroup->children().size() + cells);
    if (ItemsGroup) ItemsGroup->ReserveChildren(ItemsGroup->children().size() + cells);
    std::array<char, 32> name;
    // Rows outside, columns inside: this appends the cells in the order x + y * Width that GetCell
    // computes. With width 7, cell (2, 3) lands at 23.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Half a cell is added to reach the cell's centre: with CellSize 1 by 1, cell (2, 0)
            // lies at (2.5, 0.5).
            const Engine::Vector3 local{CellSize.x * (x + 0.5f), CellSize.y * (y + 0.5f), 0};
            Cell* cell = CellTemplate.Instantiate(CellsGroup.get(), local, CellName(x, y, name), true);
            if (cell) cell->Initialize(this, {x, y});
            // A cell that could not be made still takes its place as a null entry; leaving it out
            // would shift the index of each later cell. Loops over Cells therefore check for null.
            Cells.emplace_back(cell);
        }
    }
}

// Takes the size without the spawn row and counts one unit per cell. For a 7 by 5 board the mask
// scales to 7 by 5 and the background grows by 6 and 4 over BackgroundUnitSize.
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
    // The ids and masks are built from this list in the same order, since GetRandomItemTemplate
    // uses an index drawn from them to pick a template. Replace all three together.
    itemTemplates = templates;
    templateIds_.clear();
    for (const ItemTemplate& t : itemTemplates)
        templateIds_.push_back(t.Id);
    templateMasks_ = BoardRules::TemplateIdMasks::Of(templateIds_);

    // One row more than the level has: with 5 rows Height is 6 and y = 5 is the spawn row.
    // Generate resets the board first, so tile flags and cards can only be set after it.
    Generate(levelData.cols, levelData.rows + 1);
    ResizeField(levelData.cols, levelData.rows);

    // Below this level number the designed cards are placed; from it on a card tile only opens its
    // cell and leaves the card to FillEmptyCells.
    const bool premade = Game::CurrentLevel < Balance::Config.StopUsingPremadeFieldValues;
    auto applyTile = [&](size_t i, const ECell& tile) {
        Cell* cell = Cells[i].get();
        if (!cell) return;
        // The variation has two meanings: for a type other than 0 it is an index into
        // itemTemplates, for type 0 it marks a hole, a blocking or a breakable tile.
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
    // The data stores the top row first while the board counts from the bottom: with 5 full rows
    // of 7, cell 0 takes tile 28 and cell 7 takes tile 21. The spawn row gets no tile.
    for (int r = levelData.rows - 1; r >= 0 && i < Cells.size(); --r) {
        for (int c = 0; c < levelData.cols && i < Cells.size(); ++c) {
            const size_t at =
                static_cast<size_t>(r) * static_cast<size_t>(levelData.cols) + static_cast<size_t>(c);
            if (at < stored) applyTile(i++, levelData.variables[at]);
        }
    }

    // This covers the spawn row too, so its vacant cells get their cards before the row is
    // switched off below.
    if (fillEmptyCells) FillEmptyCells();
    for (int x = 0; x < Width; ++x)
        if (Cell* top = GetCell(x, Height - 1)) top->SetActive(false);
    if (env) AdjustToEnvironment(*env);
    OnFieldGenerated.Invoke();
}

void CellField::AdjustToEnvironment(const EnvironmentItems& env) {
    // The field keeps its own copy, because env may not outlive the call: DebugLoadLevel can pass
    // a local.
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
                // Health counts from 1 and the art from 0, so 3 health left shows entry 2. A
                // health of 0 or less is held at entry 0.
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

// Makes a card that lies in no cell: the field owns it, but SetItem is not called, so placing it
// is left to the caller. The overload below does both.
CellItem* CellField::CreateItem(const ItemTemplate& itemTemplate, Engine::Vector3 position,
                                const std::string& name) {
    CellItem* item = itemTemplate.Instantiate(ItemsGroup.get(), position, name);
    if (!item) return nullptr;
    item->SetOwnerField(this);
    // A new card takes the look of the current Interactive state at once, so that it matches the
    // cards SetGrayedOut has already changed.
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
    // Without the range check x = 7 on a board of width 7 would read the first cell of the next
    // row. DropItems relies on getting null for the row below 0.
    if (x < 0 || y < 0 || x >= Width || y >= Height) return nullptr;
    const size_t i = static_cast<size_t>(x + y * Width);
    // Cells can be shorter than Width * Height: Construct sets the default size, but Generate
    // makes the cells.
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
        // The second value climbs from 0 in equal steps and stays below spread: with 5 cards and
        // doSet true it is 0, 0.02, 0.04, 0.06 and 0.08. The shuffled order above decides which
        // card gets which.
        c->Item()->SetGrayedOut(doSet, spread / static_cast<float>(n) * static_cast<float>(k));
        ++k;
    }
}

void CellField::AccentItems(int itemID) {
    for (auto& c : Cells) {
        Cell* cell = c.get();
        if (!cell || !cell->Item()) continue;
        CellItem* item = cell->Item();
        // The id -1 stands for all kinds, which is how CollectionEnd puts the board back.
        item->SetGrayedOut2(itemID == -1 || itemID == item->Id, 0.1f);
    }
}

// ---- Development -------------------------------------------------------------------------------

void CellField::DebugLoadLevel(const Level& level) {
    // The arena's environment when there is an arena; otherwise its looks as the arena would
    // take them from the database.
    const GameDatabase& db = GameDatabase::Global();
    const EnvironmentItems* env = nullptr;
    // Declared outside the branches because env may point to it, and it has to stay valid until
    // GenerateFromData returns.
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
        // The limits have to stand before GenerateFromData, whose random fill draws under them.
        SetItemLimits(level);
    }
    GenerateFromData(level.CellFieldData, ItemTemplate::DatabaseCards(), true, env);
    FieldCamera* camera = MainManager::Inst ? MainManager::Inst->FieldCamera.get() : nullptr;
    if (!camera) camera = Engine::World::Get().FindObjectOfType<FieldCamera>();
    if (camera) camera->Frame(static_cast<float>(Width));
    // GenerateFromData has set Interactive to false and made its cards in that state, so both the
    // flag and the look are switched on only now.
    Interactive = true;
    SetGrayedOut(true);
}

} // namespace Belmaro
