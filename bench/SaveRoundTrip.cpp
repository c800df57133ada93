// Save and load of a realistic app.dat (3 fighters with 4, 3 and 3 outfits, the shape of the
// reference vector full.dat): write the graph into a reused buffer, then read it back. The
// reference BinaryFormatter under Mono needs about 330 us for the same round trip.
#include "game/SaveClasses.h"
#include "serialization/NrbfReader.h"
#include "serialization/NrbfWriter.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

using namespace Engine::Nrbf;
using Belmaro::SaveClasses;

namespace {

// Builds the record graph once, so the benchmarks time only writing and reading. The classes are
// declared before the document and therefore destroyed after it, so they outlive the objects made
// from them.
struct SaveGraph {
    SaveClasses classes;
    Document document;

    SaveGraph() {
        ClassObject& data = document.NewObject(classes.gameSaveData);
        Set(data, "MusicEnabled", Value::Bool(false));
        Set(data, "SoundsEnabled", Value::Bool(true));
        Set(data, "HapticsEnabled", Value::Bool(false));
        Set(data, "LastTimeActive", Value::String("12/23/2026 7:19:36 PM"));
        const char* ints[] = {"Coins",
                              "CachedCoins",
                              "CurrentLevel",
                              "LevelHealth",
                              "LevelDamage",
                              "LevelCritical",
                              "CollectedVaultKeys",
                              "NextVaultEnemyInterval",
                              "CurrentlyUnlockedFighterId",
                              "CurrentFighter",
                              "CurrentFighterVisual",
                              "NextToUnlockOutfitId",
                              "NextToUnlockOutfitFighterId"};
        // The division happens before the value is stored: Coins gets 41152, CachedCoins 13717,
        // CurrentLevel 4572 and so on down to CurrentFighter with 2. The last three members get 0.
        int v = 123456;
        for (const char* name : ints)
            Set(data, name, Value::Int32(v /= 3));
        Set(data, "OutfitProgress", Value::Single(0.75f));
        Set(data, "FighterUnlockProgress", Value::Single(7.5f));
        Set(data, "RateUsClicked", Value::Bool(true));

        const int outfits[] = {4, 3, 3};
        // The references to data, fighters and skins stay in use while further objects are made,
        // so the document has to keep existing objects in place as it grows.
        Array& fighters = document.NewArray(classes.fighterItem, 3);
        for (int f = 0; f < 3; ++f) {
            ClassObject& fighter = document.NewObject(classes.fighterInfo);
            Set(fighter, "Unlocked", Value::Bool(f < 2));
            Set(fighter, "Id", Value::Int32(f));
            Array& skins = document.NewArray(classes.skinItem, static_cast<std::size_t>(outfits[f]));
            for (int s = 0; s < outfits[f]; ++s) {
                ClassObject& skin = document.NewObject(classes.skin);
                Set(skin, "Unlocked", Value::Bool(s < 2));
                Set(skin, "Id", Value::Int32(s));
                Set(skin, "Viewed", Value::Bool(s == 0));
                Set(skin, "Hidden", Value::Bool(s == 2));
                // The third and later outfits get value 1: the first fighter's four are 0, 0, 1,
                // 1, the others' three are 0, 0, 1.
                Set(skin, "OutfitType", Value::Enum(classes.outfitType, s >= 2 ? 1 : 0));
                skins.Set(static_cast<std::size_t>(s), Value::Ref(skin));
            }
            Set(fighter, "Skins", Value::Ref(skins));
            fighters.Set(static_cast<std::size_t>(f), Value::Ref(fighter));
        }
        Set(data, "Fighters", Value::Ref(fighters));
        // Reading back starts from the root, and everything else is reached through its Fighters
        // reference.
        document.SetRoot(data);
    }

    // Turns a refused member into an exception that carries its name, so a mismatch with the class
    // layout stops the run instead of quietly timing a smaller record.
    static void Set(ClassObject& object, const char* member, Value value) {
        if (!object.Set(member, std::move(value))) throw std::logic_error(member);
    }
};

// The buffer belongs to the caller, so its capacity can serve the next write. Callers pass it
// again without clearing it and rely on the writer to replace the old contents.
void Write(const Document& document, std::vector<std::uint8_t>& bytes) {
    std::string error;
    if (!NrbfWriter::Write(document, bytes, error)) throw std::runtime_error(error);
}

// The options keep only a pointer to the cache, so the cache must outlive them. Null means reading
// without one.
ReadOptions SaveOptions(LayoutCache* cache) {
    ReadOptions options;
    options.expectedRootClass = SaveClasses::GameSaveDataName;
    options.layoutCache = cache;
    return options;
}

// Argument 1: the reader keeps the class metadata of earlier reads (LayoutCache), as a program that
// saves and loads repeatedly would, and as BinaryFormatter does with its type caches.
void BM_SaveRoundTrip(benchmark::State& state) {
    const SaveGraph graph;
    // Declared outside the loop so that what one read stores is there for the next. With argument
    // 0 it exists but is never handed to the reader.
    LayoutCache cache;
    const ReadOptions options = SaveOptions(state.range(0) != 0 ? &cache : nullptr);
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        Write(graph.document, bytes);
        // The result lives for one iteration, so the timing also includes destroying the document
        // that was read.
        ReadResult read = NrbfReader::Read(bytes, options);
        if (!read.Ok()) throw std::runtime_error(read.error);
        benchmark::DoNotOptimize(read.document.Root());
    }
    // Taken after the loop, when the buffer holds the last record written.
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SaveRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The writing half alone. The graph and the buffer are reused, so after the first iteration the
// buffer already has room for the record.
void BM_SaveWrite(benchmark::State& state) {
    const SaveGraph graph;
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        Write(graph.document, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMicrosecond);

// The reading half alone: the bytes are written once before the timing starts, and every iteration
// parses the same buffer. The argument chooses the cache as in the round trip.
void BM_SaveRead(benchmark::State& state) {
    const SaveGraph graph;
    LayoutCache cache;
    const ReadOptions options = SaveOptions(state.range(0) != 0 ? &cache : nullptr);
    std::vector<std::uint8_t> bytes;
    Write(graph.document, bytes);
    for (auto _ : state) {
        ReadResult read = NrbfReader::Read(bytes, options);
        benchmark::DoNotOptimize(read.document.Root());
    }
}
BENCHMARK(BM_SaveRead)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
