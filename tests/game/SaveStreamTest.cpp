// The direct save path (GameSaveStream) against the general record graph: the same bytes for
// every record, the same record (or the same refusal) for every stream, damaged ones included.
#include "game/GameSaveData.h"
#include "game/GameSaveStream.h"
#include "game/GameSaveTimeData.h"
#include "platform/NrbfVectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using namespace Belmaro;
namespace fs = std::filesystem;

namespace {

// Equal field by field, floats by their bits (NaN included).
bool SameRecord(const GameSaveData& a, const GameSaveData& b) {
    auto bits = [](float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        return u;
    };
    GameSaveData x = a, y = b;
    if (bits(x.OutfitProgress) != bits(y.OutfitProgress) ||
        bits(x.FighterUnlockProgress) != bits(y.FighterUnlockProgress))
        return false;
    x.OutfitProgress = y.OutfitProgress = x.FighterUnlockProgress = y.FighterUnlockProgress = 0;
    return x == y;
}

GameSaveData Record(int fighters, int skinsEach, std::string text) {
    GameSaveData d;
    d.LastTimeActive = std::move(text);
    d.Coins = -5;
    d.CachedCoins = std::numeric_limits<int>::max();
    d.CurrentLevel = std::numeric_limits<int>::min();
    d.OutfitProgress = std::numeric_limits<float>::quiet_NaN();
    d.FighterUnlockProgress = -0.0f;
    d.MusicEnabled = false;
    d.RateUsClicked = true;
    for (int f = 0; f < fighters; ++f) {
        FighterInfo info{f % 2 == 0, f * 7, {}};
        for (int s = 0; s < skinsEach + f % 3; ++s)
            info.Skins.push_back({s % 2 == 1, s, s == 0, s == 2,
                                  static_cast<OutfitType>(s % 3 == 2 ? 1
                                                          : s == 4   ? -1
                                                                     : 0)});
        d.Fighters.push_back(std::move(info));
    }
    return d;
}

TEST(SaveStream, WritesExactlyTheGeneralWritersBytes) {
    const std::string twoByte(200, 'x');
    const GameSaveData records[] = {
        GameSaveData{},
        Record(0, 0, ""),
        Record(1, 0, "12/23/2026 7:19:36 PM"),
        Record(3, 3, "Caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80"),
        Record(3, 0, std::string(127, 'a')),
        Record(2, 1, std::string(128, 'b')),
        Record(50, 10, twoByte),                 // ids past 127 and 255
        Record(300, 2, std::string(20000, 'c')), // a three-byte length prefix
    };
    for (const GameSaveData& r : records) {
        std::vector<std::uint8_t> direct, general;
        std::string error;
        ASSERT_TRUE(GameSaveStream::Write(r, direct));
        ASSERT_TRUE(r.SerializeGeneral(general, error)) << error;
        EXPECT_EQ(direct, general) << r.Fighters.size() << " fighters";
        std::optional<GameSaveData> back = GameSaveStream::Read(direct);
        ASSERT_TRUE(back);
        EXPECT_TRUE(SameRecord(*back, r));
    }
    // Text that is not UTF-8 is for the general writer to refuse.
    std::vector<std::uint8_t> out;
    std::string error;
    EXPECT_FALSE(GameSaveStream::Write(Record(1, 1, "\xff"), out));
    EXPECT_FALSE(Record(1, 1, "\xff").Serialize(out, error));
    EXPECT_FALSE(error.empty());
}

// .NET's files in our layout are read directly, the others (nulls, shared objects, other member
// orders, missing members) by the general reader; the record is the same either way.
TEST(SaveStream, ReadsDotNetFilesAsTheGeneralReaderDoes) {
    NRBF_REQUIRE_VECTORS();
    int direct = 0, general = 0;
    for (const fs::path& file : NrbfVectors::Valid()) {
        if (file.extension() != ".dat") continue;
        SCOPED_TRACE(file.filename().string());
        const std::vector<std::uint8_t> bytes = NrbfVectors::Bytes(file);
        std::string error;
        std::optional<GameSaveData> want = GameSaveData::DeserializeGeneral(bytes, error);
        std::optional<GameSaveData> fast = GameSaveStream::Read(bytes);
        if (fast) {
            ASSERT_TRUE(want) << error;
            EXPECT_TRUE(SameRecord(*fast, *want));
            ++direct;
        } else {
            ++general;
        }
    }
    EXPECT_GE(direct, 15) << "full, defaults, texts, floats, many fighters, other libraries";
    EXPECT_GE(general, 5) << "nulls, shared objects, reordered and missing members";
    for (const char* name : {"full.dat", "many_fighters.dat", "altlib_csharp.dat", "text_unicode.dat"})
        EXPECT_TRUE(GameSaveStream::Read(NrbfVectors::Bytes(NrbfVectors::Folder() / name))) << name;
    for (const char* name : {"null_fighters.dat", "shared_objects.dat", "reordered.dat", "null_elements.dat"})
        EXPECT_FALSE(GameSaveStream::Read(NrbfVectors::Bytes(NrbfVectors::Folder() / name))) << name;
}

// Every cut and many single-byte changes of a realistic save: whatever the direct reader
// accepts, the general reader accepts with the same record; Deserialize agrees with the
// general reader on everything.
TEST(SaveStream, DamagedStreamsGetTheGeneralReadersAnswer) {
    std::vector<std::uint8_t> good;
    std::string error;
    ASSERT_TRUE(Record(3, 3, "12/23/2026 7:19:36 PM").Serialize(good, error));
    auto check = [&](const std::vector<std::uint8_t>& bytes) {
        std::string e1, e2;
        std::optional<GameSaveData> general = GameSaveData::DeserializeGeneral(bytes, e1);
        std::optional<GameSaveData> fast = GameSaveStream::Read(bytes);
        if (fast) {
            ASSERT_TRUE(general) << e1;
            EXPECT_TRUE(SameRecord(*fast, *general));
        }
        std::optional<GameSaveData> either = GameSaveData::Deserialize(bytes, e2);
        ASSERT_EQ(either.has_value(), general.has_value());
        if (either) {
            EXPECT_TRUE(SameRecord(*either, *general));
        } else {
            EXPECT_EQ(e2, e1);
        }
    };
    for (size_t n = 0; n < good.size(); ++n)
        check(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)));
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    check(longer);
    std::mt19937 rng(16);
    for (size_t at = 0; at < good.size(); ++at)
        for (std::uint8_t v : {std::uint8_t(good[at] ^ 1), std::uint8_t(good[at] + 0x80), std::uint8_t(0xff),
                               std::uint8_t(0x00), static_cast<std::uint8_t>(rng())}) {
            std::vector<std::uint8_t> bytes = good;
            bytes[at] = v;
            check(bytes);
        }
}

// The time record's direct path: the general writer's bytes for every text (lengths around a
// length byte's limit, other scripts), and for every cut, lengthening and byte change of a
// stream the same record or the same refusal as the general reader.
TEST(SaveStream, TheTimeRecordTakesTheSameBytesBothWays) {
    for (const std::string& text :
         {std::string(), std::string("12/23/2026 7:19:36 PM"), std::string(127, '7'), std::string(128, '8'),
          std::string(20000, 'x'), std::string("23.12.2026 19:19:36 \u0432\u0435\u0447\u0435\u0440")}) {
        std::vector<std::uint8_t> fast, general;
        std::string e1, e2;
        ASSERT_TRUE(GameSaveTimeData{text}.Serialize(fast, e1)) << e1;
        ASSERT_TRUE(GameSaveTimeData{text}.SerializeGeneral(general, e2)) << e2;
        EXPECT_EQ(fast, general) << text.size();
        std::optional<GameSaveTimeData> back = GameSaveTimeData::Deserialize(fast, e1);
        ASSERT_TRUE(back) << e1;
        EXPECT_EQ(back->LastActive, text);
    }
    std::string error;
    std::vector<std::uint8_t> bad;
    EXPECT_FALSE(GameSaveTimeData{std::string("\xff\xfe")}.Serialize(bad, error))
        << "not UTF-8: refused, as the general writer refuses it";
    EXPECT_FALSE(error.empty());

    std::vector<std::uint8_t> good;
    ASSERT_TRUE(GameSaveTimeData{"12/23/2026 7:19:36 PM"}.Serialize(good, error));
    auto check = [&](const std::vector<std::uint8_t>& bytes) {
        std::string e1, e2;
        std::optional<GameSaveTimeData> general = GameSaveTimeData::DeserializeGeneral(bytes, e1);
        std::optional<GameSaveTimeData> either = GameSaveTimeData::Deserialize(bytes, e2);
        ASSERT_EQ(either.has_value(), general.has_value());
        if (either) {
            EXPECT_EQ(either->LastActive, general->LastActive);
        } else {
            EXPECT_EQ(e2, e1);
        }
    };
    for (size_t n = 0; n < good.size(); ++n)
        check(std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)));
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    check(longer);
    for (size_t at = 0; at < good.size(); ++at)
        for (std::uint8_t v : {std::uint8_t(good[at] ^ 1), std::uint8_t(good[at] + 0x80), std::uint8_t(0xff),
                               std::uint8_t(0x00)}) {
            std::vector<std::uint8_t> bytes = good;
            bytes[at] = v;
            check(bytes);
        }
}

} // namespace
