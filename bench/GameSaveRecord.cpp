// The game's own save path without the disk: a realistic GameSaveData (3 fighters with 4, 3 and
// 3 outfits) mapped to the stream and back, as every save and every start does. The warm case
// reuses its buffer; the cold case starts each round trip from nothing, as the game does (a
// fresh buffer for each save, a record made from the file's bytes at start). Mono's
// BinaryFormatter on the same save: bench/save_vs_mono.sh runs both in one sitting.
#include "game/GameSaveData.h"
#include "game/GameSaveTimeData.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

using namespace Belmaro;

namespace {

// The nested braces fill fields by position, so reordering the members of FighterInfo or Skin
// would change this data or break the build. Values left out at the end of a skin take their
// defaults.
GameSaveData Realistic() {
    using S = FighterInfo::Skin;
    GameSaveData d;
    d.LastTimeActive = "12/23/2026 7:19:36 PM";
    d.Coins = 123456;
    d.CurrentLevel = 41;
    d.Fighters = {
        {true,
         0,
         {S{true, 0, true, false}, S{true, 1}, S{false, 2}, S{true, 3, false, false, OutfitType::Special}}},
        {true, 1, {S{true, 0, true, false}, S{false, 1}, S{true, 2}}},
        {false, 2, {S{false, 0}, S{false, 1, false, true}, S{false, 2}}}};
    return d;
}

// The record is built once, outside the timing; each iteration covers both directions. A failure
// throws, so a broken mapping ends the run instead of being timed as a fast one.
void BM_GameSaveDataRoundTrip(benchmark::State& state) {
    const GameSaveData record = Realistic();
    std::vector<std::uint8_t> bytes;
    std::string error;
    for (auto _ : state) {
        if (!record.Serialize(bytes, error)) throw std::runtime_error(error);
        std::optional<GameSaveData> back = GameSaveData::Deserialize(bytes, error);
        if (!back) throw std::runtime_error(error);
        // Uses the decoded result, so the compiler can't drop the work that produced it.
        benchmark::DoNotOptimize(back->Fighters.data());
    }
}
BENCHMARK(BM_GameSaveDataRoundTrip);

void BM_GameSaveDataRoundTripCold(benchmark::State& state) {
    const GameSaveData record = Realistic();
    for (auto _ : state) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!record.Serialize(bytes, error)) throw std::runtime_error(error);
        std::optional<GameSaveData> back = GameSaveData::Deserialize(bytes, error);
        if (!back) throw std::runtime_error(error);
        benchmark::DoNotOptimize(back->Fighters.data());
    }
}
BENCHMARK(BM_GameSaveDataRoundTripCold);

// The same through the general record graph, for comparison.
void BM_GameSaveDataRoundTripGeneral(benchmark::State& state) {
    const GameSaveData record = Realistic();
    for (auto _ : state) {
        std::vector<std::uint8_t> bytes;
        std::string error;
        if (!record.SerializeGeneral(bytes, error)) throw std::runtime_error(error);
        std::optional<GameSaveData> back = GameSaveData::DeserializeGeneral(bytes, error);
        if (!back) throw std::runtime_error(error);
        benchmark::DoNotOptimize(back->Fighters.data());
    }
}
BENCHMARK(BM_GameSaveDataRoundTripGeneral);

// The same round trip and failure rule for a record made from a single string.
void BM_GameSaveTimeDataRoundTrip(benchmark::State& state) {
    const GameSaveTimeData record{"12/22/2026 11:59:59 PM"};
    std::vector<std::uint8_t> bytes;
    std::string error;
    for (auto _ : state) {
        if (!record.Serialize(bytes, error)) throw std::runtime_error(error);
        std::optional<GameSaveTimeData> back = GameSaveTimeData::Deserialize(bytes, error);
        if (!back) throw std::runtime_error(error);
        benchmark::DoNotOptimize(back->LastActive.data());
    }
}
BENCHMARK(BM_GameSaveTimeDataRoundTrip);

void BM_GameSaveTimeDataRoundTripGeneral(benchmark::State& state) {
    const GameSaveTimeData record{"12/22/2026 11:59:59 PM"};
    std::vector<std::uint8_t> bytes;
    std::string error;
    for (auto _ : state) {
        if (!record.SerializeGeneral(bytes, error)) throw std::runtime_error(error);
        std::optional<GameSaveTimeData> back = GameSaveTimeData::DeserializeGeneral(bytes, error);
        if (!back) throw std::runtime_error(error);
        benchmark::DoNotOptimize(back->LastActive.data());
    }
}
BENCHMARK(BM_GameSaveTimeDataRoundTripGeneral);

} // namespace
