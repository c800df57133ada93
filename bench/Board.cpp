// The board's operations on growing boards (7x5, 30x30, 100x100 visible cells): generation from
// level data, one refill pass, the chain search and the shuffle. Cells and cards are bare
// (one object each, no pictures or effects), so the figures are the board's own work plus the
// engine's cost of making objects, not the content's.
#include "Content.h"
#include "board/BoardRules.h"
#include "board/BoardTemplates.h"
#include "board/Cell.h"
#include "board/CellField.h"
#include "board/CellItem.h"
#include "board/CollectionChain.h"
#include "board/ItemTemplate.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Loop.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/Balance.h"
#include "game/Game.h"
#include "game/GameDatabase.h"
#include "tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace Belmaro;

namespace {

// A cell and a card with nothing to show: only the board's bookkeeping. Their constructors are
// declared, as Cell's and CellItem's are, so making one does not zero it first.
class BareCell : public Cell {
public:
    BareCell() {}
    void DeclareFields(Keel::ConstructionGroup&) override {}
};
class BareCard : public CellItem {
public:
    BareCard() {}
    void DeclareFields(Keel::ConstructionGroup&) override {}
};

Engine::GameObject* Inactive(BuildSpot spot) {
    return Engine::GameObject::CreateInactive(spot.name, spot.parent);
}

std::vector<ItemTemplate> BareCards() {
    std::vector<ItemTemplate> out;
    for (int kind = 0; kind < 5; ++kind) {
        ItemTemplate t;
        t.Name = "Card" + std::to_string(kind);
        t.Id = kind;
        t.Build = [kind](BuildSpot spot) {
            auto* card = Inactive(spot)->AddComponent<BareCard>();
            card->Id = kind;
            return static_cast<CellItem*>(card);
        };
        out.push_back(t);
    }
    return out;
}

// The game's own cards (pictures, grey material, their particle systems) and cells.
std::vector<ItemTemplate> RealCards() {
    std::vector<ItemTemplate> out;
    for (int kind = 0; kind < 5; ++kind) {
        ItemTemplate t;
        t.Name = BoardContent::CardTemplateNames[kind];
        t.Id = kind;
        t.Build = [kind](BuildSpot spot) { return BoardContent::BuildCard(kind, spot); };
        out.push_back(t);
    }
    return out;
}

struct Board {
    CellField* field = nullptr;
    std::vector<ItemTemplate> cards = BareCards();
    int width = 0, rows = 0;
    ScriptableTiles tiles; // the level's data, loaded before any board is made of it
};

// A fresh world holding one bare board (not yet generated).
std::unique_ptr<Board> FreshBoard(int width, int rows, bool real = false) {
    Engine::World::Reset();
    Tweening::Tweens::Clear();
    Engine::Time::Reset();
    Engine::Random::InitState(42);
    Engine::Scenes::CreateScene("Bench");
    Content::RegisterAll();
    Game::ResetForTests();
    Balance::Config = OrvexGameConfig{};
    static bool databaseSet = false;
    if (!databaseSet) {
        GameDatabase db;
        for (int i = 0; i < 5; ++i)
            db.CellItems.push_back("Card" + std::to_string(i));
        GameDatabase::SetGlobal(db);
        databaseSet = true;
    }
    auto b = std::make_unique<Board>();
    if (real) {
        Engine::Resources::SetContentRoot(std::filesystem::path(SB_SOURCE_DIR) / "content");
        b->cards = RealCards();
    }
    b->width = width;
    b->rows = rows;
    b->tiles = ScriptableTiles::Plain(rows, width);
    Engine::GameObject* root = Inactive({nullptr, "Board"});
    b->field = root->AddComponent<CellField>();
    b->field->CellsGroup.Reset(Engine::GameObject::Create("Cells", root->transform())->transform());
    b->field->ItemsGroup.Reset(Engine::GameObject::Create("Items", root->transform())->transform());
    b->field->FxGroup.Reset(Engine::GameObject::Create("Fx", root->transform())->transform());
    b->field->Chain.Reset(
        Engine::GameObject::Create("Chain", root->transform())->AddComponent<CollectionChain>());
    b->field->CellTemplate = {
        "Cell", [](BuildSpot spot) { return static_cast<Cell*>(Inactive(spot)->AddComponent<BareCell>()); }};
    if (real) b->field->CellTemplate = BoardContent::CellTemplate();
    root->SetActive(true);
    Level level;
    level.ComboItems = {ComboItems(CellItems::Pizza, 6)};
    b->field->SetItemLimits(level);
    return b;
}

void Generate(Board& b, bool fill = true) {
    b.field->GenerateFromData(b.tiles, b.cards, fill, nullptr);
}

// Kinds with no two equal neighbours in any of the eight directions: (x + 2y) mod 5.
void NoChainLayout(Board& b) {
    for (int y = 0; y < b.field->Height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            Cell* c = b.field->GetCell(x, y);
            if (c->Item()) {
                Engine::Object::DestroyImmediate(c->Item()->gameObject());
                c->SetItem(nullptr);
            }
            b.field->CreateItem(b.cards[static_cast<size_t>((x + 2 * y) % 5)], c);
        }
    }
}

const std::vector<std::pair<int, int>> Sizes{{7, 5}, {30, 30}, {100, 100}};

void SizeArgs(benchmark::internal::Benchmark* bm) {
    for (auto [w, h] : Sizes)
        bm->Args({w, h});
    bm->ArgNames({"w", "h"});
}

Engine::LogCapture& Quiet() {
    static Engine::LogCapture capture(true);
    capture.Clear();
    return capture;
}

// The whole of GenerateFromData: cells, the fill under the limits, the spawn row.
void BM_GenerateFromData(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        auto b = FreshBoard(w, h);
        Quiet();
        state.ResumeTiming();
        Generate(*b);
        benchmark::DoNotOptimize(b->field->Cells.data());
    }
    state.SetItemsProcessed(state.iterations() * w * (h + 1));
}
BENCHMARK(BM_GenerateFromData)->Apply(SizeArgs)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same with the game's real cells and cards: each card its picture renderers and particle
// systems (idle until a card is collected), so the figure is what a level's board costs.
void BM_GenerateRealCards(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto b = FreshBoard(w, h, true);
        Quiet();
        const size_t before = Engine::World::Get().ComponentCount();
        state.ResumeTiming();
        Generate(*b);
        benchmark::DoNotOptimize(b->field->Cells.data());
        state.PauseTiming();
        objects = Engine::World::Get().ComponentCount() - before;
        state.ResumeTiming();
    }
    state.counters["components"] = static_cast<double>(objects);
    state.counters["ns_per_cell"] =
        benchmark::Counter(static_cast<double>(w * (h + 1)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GenerateRealCards)
    ->Apply(SizeArgs)
    ->Args({200, 200})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// A frame of a generated real board that nothing touches (null renderer): the idle cards'
// particle systems cost nothing, so the frame grows with the components that do run.
void BM_IdleRealBoardFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto b = FreshBoard(w, h, true);
    Quiet();
    Generate(*b);
    Engine::Loop::StepFrames(3);
    for (auto _ : state)
        Engine::Loop::Step(1.0f / 60.0f);
    state.counters["live_particle_systems"] = static_cast<double>(Engine::ParticleSystem::Active().size());
    state.counters["cells"] = static_cast<double>(w * (h + 1));
}
BENCHMARK(BM_IdleRealBoardFrame)->Apply(SizeArgs)->Unit(benchmark::kMicrosecond);

// The card choice alone, as a fill makes it for every cell: kept counts, one draw per card.
void BM_ChooseCard(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto b = FreshBoard(w, h);
    Generate(*b);
    const int cells = w * (h + 1);
    for (auto _ : state)
        for (int i = 0; i < cells; ++i)
            benchmark::DoNotOptimize(b->field->GetRandomItemTemplate());
    state.SetItemsProcessed(state.iterations() * cells);
}
BENCHMARK(BM_ChooseCard)->Apply(SizeArgs)->Unit(benchmark::kMillisecond);

// One refill pass over a board whose lower half is empty with blocking tiles in it: every card
// above steps down (straight or diagonally, asking how deep the runs below go).
void BM_RefillPass(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto b = FreshBoard(w, h);
    ScriptableTiles tiles = ScriptableTiles::Plain(h, w);
    for (size_t i = 0; i < tiles.variables.size(); ++i)
        if (i % 5 == 0) tiles.variables[i].variation = TileVariationBlocking;
    b->field->GenerateFromData(tiles, b->cards, true, nullptr);
    // Keep the cards above the middle; remember where each one rests.
    std::vector<std::pair<Cell*, CellItem*>> layout;
    for (auto& c : b->field->Cells) {
        if (c->Placement.Y < h / 2 && c->Item()) {
            Engine::Object::DestroyImmediate(c->Item()->gameObject());
            c->SetItem(nullptr);
        }
        if (c->Item()) layout.emplace_back(c.get(), c->Item());
    }
    int moved = 0;
    for (auto _ : state) {
        b->field->DropItems();
        state.PauseTiming();
        moved = static_cast<int>(b->field->CollectDroppingCells().size());
        Tweening::Tweens::KillAll();
        for (auto& c : b->field->Cells) {
            c->SetStacking(false);
            c->SetItem(nullptr);
        }
        for (auto& [cell, item] : layout)
            cell->SetItem(item);
        b->field->Stacking = false;
        state.ResumeTiming();
    }
    state.counters["moved"] = moved;
    state.SetItemsProcessed(state.iterations() * w * (h + 1));
}
BENCHMARK(BM_RefillPass)->Apply(SizeArgs)->Unit(benchmark::kMillisecond);

// The chain search on a board without any chain: every live cell and its neighbours are read.
void BM_ChainsPresent(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto b = FreshBoard(w, h);
    Generate(*b, false);
    NoChainLayout(*b);
    for (auto _ : state)
        benchmark::DoNotOptimize(b->field->ChainsPresent());
    state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_ChainsPresent)->Apply(SizeArgs)->Unit(benchmark::kMillisecond);

// The shuffle: the destinations and one move per card.
void BM_ShuffleItems(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    auto b = FreshBoard(w, h);
    Generate(*b);
    for (auto _ : state) {
        b->field->ShuffleItems(nullptr);
        state.PauseTiming();
        Tweening::Tweens::KillAll();
        b->field->Shuffling = false;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_ShuffleItems)->Apply(SizeArgs)->Unit(benchmark::kMillisecond);

// The shuffle's destinations alone.
void BM_ShuffleAssignment(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0) * state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(BoardRules::ShuffleAssignment(n));
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ShuffleAssignment)->Apply(SizeArgs)->Unit(benchmark::kMillisecond);

} // namespace
