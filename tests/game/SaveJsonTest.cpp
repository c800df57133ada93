/*
 * Checks the JSON text form of save records in both directions: Print turns a Document into text,
 * and Parse builds a Document from text with the help of SaveClasses. Two tests run over the
 * shared vector files, pairing each binary file with its JSON, and compare whole texts, so spacing
 * and number format count as much as values. The others pin down FormatFloat and Quote, then feed
 * Parse and Print input they must refuse, checking the message as well as the failure.
 */
#include "game/SaveJson.h"
#include "serialization/NrbfReader.h"
#include "serialization/NrbfWriter.h"

#include "platform/NrbfVectors.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using namespace Engine::Nrbf;
using Belmaro::SaveClasses;
using Belmaro::SaveJson;

TEST(SaveJson, PrintsEveryValidVectorExactlyAsItsJson) {
    NRBF_REQUIRE_VECTORS();
    for (const auto& file : NrbfVectors::Valid()) {
        SCOPED_TRACE(file.filename().string());
        ReadResult r = NrbfReader::Read(NrbfVectors::Bytes(file));
        ASSERT_TRUE(r.Ok()) << r.error;
        std::string json;
        std::string error;
        // ASSERT ends the whole test at the first file that fails to print, while the EXPECT below
        // records a text mismatch and goes on to the next file.
        ASSERT_TRUE(SaveJson::Print(r.document, json, error)) << error;
        EXPECT_EQ(json, NrbfVectors::Text(NrbfVectors::JsonOf(file)));
    }
}

// The parsed document goes through NrbfWriter and NrbfReader before it is printed, so Parse must
// build something that can be written as a binary save, not just something Print accepts.
TEST(SaveJson, ParsedTextPrintsBackUnchanged) {
    NRBF_REQUIRE_VECTORS();
    const SaveClasses classes;
    for (const auto& file : NrbfVectors::Valid()) {
        SCOPED_TRACE(file.filename().string());
        const std::string text = NrbfVectors::Text(NrbfVectors::JsonOf(file));
        Document doc;
        std::string error;
        ASSERT_TRUE(SaveJson::Parse(text, classes, doc, error)) << error;
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(NrbfWriter::Write(doc, bytes, error)) << error;
        ReadResult r = NrbfReader::Read(bytes);
        ASSERT_TRUE(r.Ok()) << r.error;
        std::string json;
        ASSERT_TRUE(SaveJson::Print(r.document, json, error)) << error;
        EXPECT_EQ(json, text);
    }
}

TEST(SaveJson, FormatsFloatsLikeDotNetG9) {
    struct Case {
        float value;
        const char* text;
    };
    // Nine significant digits tell any two floats apart, and trailing zeros are dropped. The
    // stored value decides the notation: 1e-4f lies just below 0.0001, so it prints as
    // 9.99999975E-05, while 0.001f stays in plain form. At the upper end 1E+09 has ten integer
    // digits and takes an exponent, but 123456792, the float nearest 123456789, has nine and does
    // not. Infinities and NaN are quoted because JSON has no number for them.
    const Case cases[] = {
        {0.75f, "0.75"},
        {7.5f, "7.5"},
        {0.1f, "0.100000001"},
        {1.0f / 3.0f, "0.333333343"},
        {std::numeric_limits<float>::max(), "3.40282347E+38"},
        {std::numeric_limits<float>::denorm_min(), "1.40129846E-45"},
        {1e-5f, "9.99999975E-06"},
        {1e-4f, "9.99999975E-05"},
        {0.001f, "0.00100000005"},
        {1e9f, "1E+09"},
        {123456789.0f, "123456792"},
        {-2.5f, "-2.5"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::infinity(), "\"Infinity\""},
        {-std::numeric_limits<float>::infinity(), "\"-Infinity\""},
        {std::bit_cast<float>(0x7fc00001u), "\"NaN\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveJson::FormatFloat(c.value), c.text);
}

TEST(SaveJson, EscapesOnlyQuotesBackslashesAndControls) {
    EXPECT_EQ(SaveJson::Quote("plain 日本 😀"), "\"plain 日本 😀\"");
    EXPECT_EQ(SaveJson::Quote("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(SaveJson::Quote("\n\r\t"), "\"\\n\\r\\t\"");
    EXPECT_EQ(SaveJson::Quote(std::string("\x01\x1f\x7f/\b", 5)), "\"\\u0001\\u001f\x7f/\\u0008\"");
    // Built by count, since a string made from a C literal would stop at the NUL and be empty.
    EXPECT_EQ(SaveJson::Quote(std::string(1, '\0')), "\"\\u0000\"");
}

TEST(SaveJson, ParseKeepsSpecialFloats) {
    const SaveClasses classes;
    Document doc;
    std::string error;
    const std::string text = R"({"$type": "GameSaveData", "MusicEnabled": true, "SoundsEnabled": true,
        "HapticsEnabled": true, "LastTimeActive": "x\u00e9\n", "Coins": -2147483648, "CachedCoins": 2147483647,
        "CurrentLevel": 0, "LevelHealth": 1, "LevelDamage": 1, "LevelCritical": 1, "CollectedVaultKeys": 0,
        "NextVaultEnemyInterval": 2, "CurrentlyUnlockedFighterId": 1, "CurrentFighter": 0,
        "CurrentFighterVisual": 0, "NextToUnlockOutfitId": 1, "NextToUnlockOutfitFighterId": 0,
        "OutfitProgress": -0, "FighterUnlockProgress": "NaN", "RateUsClicked": false, "Fighters": []})";
    ASSERT_TRUE(SaveJson::Parse(text, classes, doc, error)) << error;
    const ClassObject& root = *doc.Root();
    // Bits are compared because -0.0f == 0.0f would hide a lost sign, and NaN never equals itself.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(root.GetSingle("OutfitProgress").value), 0x80000000u);
    // Text carries no NaN payload, so "NaN" yields this one pattern whatever bits were printed.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(root.GetSingle("FighterUnlockProgress").value), 0xffc00000u);
    EXPECT_EQ(root.GetInt32("Coins").value, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(*root.GetString("LastTimeActive").value, "xé\n");
    EXPECT_EQ(root.GetArray("Fighters").value->Size(), 0u);
}

TEST(SaveJson, ParseRefusesTextsOfAnotherShape) {
    const SaveClasses classes;
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {"not json", "not valid JSON"},
        {"[1]", "not a JSON object"},
        {R"({"$type": "Other"})", "\"$type\" must be"},
        {R"({"$type": "GameSaveTimeData"})", "missing \"LastActive\""},
        {R"({"$type": "GameSaveTimeData", "LastActive": 5})", "LastActive is not a string"},
        {R"({"$type": "GameSaveTimeData", "LastActive": "", "Extra": 1})", "unknown field \"Extra\""},
        {R"({"$type": "GameSaveTimeData", "LastActive": "\ud800"})", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Document doc;
        std::string error;
        EXPECT_FALSE(SaveJson::Parse(c.json, classes, doc, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(SaveJson, ParseChecksFieldTypesAndRanges) {
    NRBF_REQUIRE_VECTORS();
    const SaveClasses classes;
    const std::string full = NrbfVectors::Text(NrbfVectors::Folder() / "full.json");
    struct Case {
        const char* from;
        const char* to;
        const char* error;
    };
    // Each edit leaves the JSON well formed, so the refusal comes from the field checks.
    // 2147483648 is one past the Int32 maximum, and 1e39 exceeds the largest float, about 3.4e38,
    // so it is refused, not turned into infinity. In the last case the old array becomes the value
    // of X.
    const Case cases[] = {
        {"\"Coins\": 123456", "\"Coins\": 2147483648", "Coins out of Int32 range"},
        {"\"Coins\": 123456", "\"Coins\": 1.5", "Coins is not an Int32"},
        {"\"MusicEnabled\": false", "\"MusicEnabled\": 0", "MusicEnabled is not a Boolean"},
        {"\"OutfitProgress\": 0.75", "\"OutfitProgress\": \"fast\"", "OutfitProgress is not a Single"},
        {"\"OutfitProgress\": 0.75", "\"OutfitProgress\": 1e39", "OutfitProgress is not a Single"},
        {"\"OutfitType\": 1}", "\"OutfitType\": true}", "OutfitType is not an Int32"},
        {"\"Id\": 0,", "\"Id\": 0, \"Shoes\": 1,", "unknown field \"Shoes\""},
        {"\"Fighters\": [", "\"Fighters\": 3, \"X\": [", "unknown field \"X\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = full;
        const auto at = text.find(c.from);
        // Stops the test if full.json no longer holds the text to edit. Only the first occurrence
        // is replaced.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        Document doc;
        std::string error;
        EXPECT_FALSE(SaveJson::Parse(text, classes, doc, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(SaveJson, PrintRefusesWrongClassesAndTypes) {
    const std::string lib = "L";
    Document other;
    other.SetRoot(other.NewObject(ClassLayout::Make("Something", lib, {})));
    std::string json;
    std::string error;
    EXPECT_FALSE(SaveJson::Print(other, json, error));
    EXPECT_NE(error.find("not a save record"), std::string::npos);

    // A GameSaveData whose Coins is a string.
    Document doc;
    ClassObject& root =
        doc.NewObject(ClassLayout::Make("GameSaveData", lib, {{"Coins", TypeSpec::String()}}));
    // Set succeeds because the value matches the String type this layout declares, which leaves
    // Print to find the mismatch.
    ASSERT_TRUE(root.Set("Coins", Value::String("12")));
    doc.SetRoot(root);
    EXPECT_FALSE(SaveJson::Print(doc, json, error));
    EXPECT_EQ(error, "GameSaveData.Coins is not an Int32");
}
