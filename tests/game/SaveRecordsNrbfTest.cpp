// The save format with the game's two records: the reference vectors read, refused and written
// through the record layouts (SaveClasses) and their JSON text (SaveJson).
#include "game/SaveClasses.h"
#include "game/SaveJson.h"
#include "serialization/NrbfReader.h"
#include "serialization/NrbfWriter.h"

#include "platform/NrbfVectors.h"

#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <set>
#include <sstream>

using namespace Engine::Nrbf;
using Belmaro::SaveClasses;
using Belmaro::SaveJson;

namespace {

// The result comes back even if the write failed: EXPECT, unlike ASSERT, does not return, so the
// caller's own byte comparison runs too and reports in its own context.
std::vector<std::uint8_t> Write(const Document& doc) {
    std::vector<std::uint8_t> out;
    std::string error;
    EXPECT_TRUE(NrbfWriter::Write(doc, out, error)) << error;
    return out;
}

// The buffer starts with three bytes so that the empty check proves a failed write clears it.
// Starting empty, a writer that left old contents behind would pass unnoticed.
std::string WriteError(const Document& doc) {
    std::vector<std::uint8_t> out{1, 2, 3};
    std::string error;
    EXPECT_FALSE(NrbfWriter::Write(doc, out, error));
    EXPECT_TRUE(out.empty());
    return error;
}

ReadResult ReadFile(const std::filesystem::path& file, std::string_view root = {}) {
    const auto bytes = NrbfVectors::Bytes(file);
    ReadOptions options;
    options.expectedRootClass = root;
    return NrbfReader::Read(bytes, options);
}

// No expected root class is set, because the callers pass both .dat and .time files. The name is
// copied out before the document it belongs to goes away, and a failed read gives an empty string
// after recording the failure.
std::string LibraryOf(const std::filesystem::path& file) {
    ReadResult r = NrbfReader::Read(NrbfVectors::Bytes(file));
    EXPECT_TRUE(r.Ok()) << r.error;
    return r.Ok() ? r.document.Root()->Layout().Library() : std::string();
}

} // namespace

// Every damaged vector is refused for the reason it was made for. Most are caught by the reader
// itself; the save mapping catches the rest.
TEST(SaveRecordsNrbf, RejectsEveryInvalidVectorForItsReason) {
    // This expands to a fatal assertion, so the test returns here when the vectors are not found
    // and the folder walk below never starts.
    NRBF_REQUIRE_VECTORS();
    // Maps a file name to a fragment its error must contain, not to the whole message. For
    // header_major_2.dat, any error containing "unsupported stream version 2.0" passes.
    const std::map<std::string, std::string> reasons = {
        {"empty.dat", "empty stream"},
        {"trunc_header.dat", "truncated"},
        {"trunc_library.dat", "beyond the end"},
        {"trunc_member_names.dat", "beyond the end"},
        {"trunc_string.dat", "beyond the end"},
        {"trunc_values.dat", "truncated"},
        {"trunc_array.dat", "truncated"},
        {"trunc_before_end.dat", "truncated"},
        {"trunc_half.dat", "beyond the end"},
        {"bad_header_type.dat", "not an NRBF stream"},
        {"header_major_2.dat", "unsupported stream version 2.0"},
        {"header_minor_7.dat", "unsupported stream version 1.7"},
        {"header_root_99.dat", "root id 99"},
        {"no_header.dat", "not an NRBF stream"},
        {"string_len_huge.dat", "length 2147483647 beyond the end"},
        {"string_len_overflow.dat", "beyond 2^31-1"},
        {"string_len_6bytes.dat", "longer than 5 bytes"},
        {"array_len_huge.dat", "array length 2147483647 too large"},
        {"array_len_negative.dat", "array length is negative"},
        {"member_count_negative.dat", "member count is negative"},
        {"cycle_array_self.dat", "an array of Class FighterInfo where Class FighterInfo is declared"},
        {"cycle_to_root.dat", "an object GameSaveData where Class FighterInfo is declared"},
        {"ref_to_string_as_fighter.dat", "a string where Class FighterInfo is declared"},
        {"ref_dangling.dat", "undefined id 999"},
        {"duplicate_id.dat", "object id 5 defined twice"},
        {"metadata_unknown.dat", "unknown metadata id 77"},
        {"unknown_record_type.dat", "record type 0x55"},
        {"record_methodcall.dat", "BinaryMethodCall"},
        {"record_type_in_member.dat", "record type 0x55"},
        {"wrong_root_class_name.dat", "root is a GameSaveDatX"},
        {"wrong_root_id.dat", "root is a FighterInfo"},
        {"root_is_time_record.dat", "root is a GameSaveTimeData"},
        {"skins_array_wrong_class.dat", "Class GameSaveTimeData where Class FighterInfo+Skin[] is declared"},
        {"enum_member_renamed.dat", "OutfitType is not an OutfitType enum value"},
        {"inline_array_member.dat", "arrays must be separate records"},
        {"string_bad_utf8.dat", "not valid UTF-8"},
        {"string_utf8_surrogate.dat", "not valid UTF-8"},
        {"string_utf8_overlong.dat", "not valid UTF-8"},
        {"array_single_object.dat", "an array of Object where Class FighterInfo[] is declared"},
        {"enum_as_primitive.dat", "MemberPrimitiveTyped"},
        {"nulls_overrun.dat", "null run of 301 overruns"},
        {"nulls_negative.dat", "null run of -300"},
    };
    // Collects the names met on disk, to be compared with the table above and then with the list
    // in EXPECT.tsv.
    std::set<std::string> seen;
    for (const auto& entry : std::filesystem::directory_iterator(NrbfVectors::Folder() / "invalid")) {
        const std::string name = entry.path().filename().string();
        // The folder also holds EXPECT.tsv, which is not a vector and must not count as seen.
        if (entry.path().extension() != ".dat") continue;
        SCOPED_TRACE(name);
        seen.insert(name);
        auto it = reasons.find(name);
        // Must be fatal: the iterator is dereferenced below, and for a file without an entry it
        // would be the end iterator.
        ASSERT_NE(it, reasons.end()) << "new invalid vector without an expected reason";
        ReadResult r = ReadFile(entry.path(), "GameSaveData");
        // Starts as the reader's message. If the reader accepted the stream, Print gets the same
        // string to fill in, so the check at the end of the loop covers whichever stage refused.
        std::string error = r.error;
        if (r.Ok()) {
            std::string json;
            EXPECT_FALSE(SaveJson::Print(r.document, json, error)) << "accepted";
        }
        EXPECT_NE(error.find(it->second), std::string::npos) << error;
    }
    // Each seen name was found in the table, so equal sizes mean equal sets. This catches the
    // opposite case to the assertion in the loop: an entry whose file is gone.
    EXPECT_EQ(seen.size(), reasons.size());

    // EXPECT.tsv lists the same files (some of which .NET lets through; we refuse them all).
    std::istringstream tsv(NrbfVectors::Text(NrbfVectors::Folder() / "invalid" / "EXPECT.tsv"));
    std::string name;
    std::string verdict;
    std::size_t listed = 0;
    // Reads whitespace-separated pairs and ignores the verdict. Each line must therefore have
    // exactly two words, or the following names would be read out of step.
    while (tsv >> name >> verdict) {
        EXPECT_TRUE(seen.count(name)) << name;
        ++listed;
    }
    // Together with the membership check this makes both lists equal. A name missing from the list
    // gives a smaller count, and a repeated one adds to it.
    EXPECT_EQ(listed, seen.size());
}

// Vectors of the game's classes: building the expected values with SaveClasses and writing them
// gives BinaryFormatter's bytes exactly.
TEST(SaveRecordsNrbf, WritesWhatBinaryFormatterWritesFromTheValues) {
    NRBF_REQUIRE_VECTORS();
    // Variant classes, or sharing that the values alone do not show.
    const std::set<std::string> notFromValues = {"missing_members.dat", "reordered.dat", "shared_string.dat",
                                                 "shared_objects.dat"};
    int compared = 0;
    // Covers only the files directly in the vector folder; those under crafted are not visited.
    for (const auto& file : NrbfVectors::WithJson(NrbfVectors::Folder())) {
        if (notFromValues.count(file.filename().string())) continue;
        SCOPED_TRACE(file.filename().string());
        // The library name is part of the stream, so the layouts must carry the one this file
        // uses. With another name the bytes would differ even if all values matched.
        const SaveClasses classes(LibraryOf(file));
        Document doc;
        std::string error;
        ASSERT_TRUE(SaveJson::Parse(NrbfVectors::Text(NrbfVectors::JsonOf(file)), classes, doc, error))
            << error;
        EXPECT_EQ(Write(doc), NrbfVectors::Bytes(file));
        ++compared;
    }
    // WithJson returns an empty list for a missing folder, and the loop would then pass without
    // comparing anything. The minimum rules that out.
    EXPECT_GE(compared, 25);
}

TEST(SaveRecordsNrbf, LengthPrefixesCountUtf8Bytes) {
    const SaveClasses classes;
    struct Case {
        std::string text;
        std::vector<std::uint8_t> prefix;
    };
    // The prefix holds seven bits of the length per byte, lowest first, with the high bit set
    // while more follow. The cases sit on both sides of the steps at 128 and 16384. For 20000, the
    // low seven bits are 0x20, stored as 0xa0; 156 remains, whose low bits 0x1c are stored as
    // 0x9c; the last 1 is stored as 0x01.
    const Case cases[] = {
        {"", {0x00}},
        {std::string(127, 'a'), {0x7f}},
        {std::string(128, 'a'), {0x80, 0x01}},
        {std::string(16383, 'a'), {0xff, 0x7f}},
        {std::string(16384, 'a'), {0x80, 0x80, 0x01}},
        {std::string(20000, 'a'), {0xa0, 0x9c, 0x01}},
        {[] {
             // A hundred two-byte characters make 200 bytes, hence c8 01. Counting characters
             // instead would give the single byte 0x64.
             std::string s;
             for (int i = 0; i < 100; ++i)
                 s += "é";
             return s;
         }(),
         {0xc8, 0x01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        Document doc;
        ClassObject& time = doc.NewObject(classes.gameSaveTimeData);
        ASSERT_TRUE(time.Set("LastActive", Value::String(c.text)));
        doc.SetRoot(time);
        const auto bytes = Write(doc);
        // The string record comes right after the class record's library id: find "06 03000000".
        const std::vector<std::uint8_t> head = {0x06, 0x03, 0x00, 0x00, 0x00};
        auto at = std::search(bytes.begin(), bytes.end(), head.begin(), head.end());
        // Fatal, because the prefix is copied from positions after this match, which would lie
        // past the end if nothing was found.
        ASSERT_NE(at, bytes.end());
        // Skips the five matched bytes, the record type and the four-byte object id, to land on
        // the length prefix.
        const std::vector<std::uint8_t> prefix(at + 5, at + 5 + static_cast<std::ptrdiff_t>(c.prefix.size()));
        EXPECT_EQ(prefix, c.prefix);
        // Adds up the whole stream: the 17-byte header; the library record with its type, id,
        // one-byte length and name; 42 bytes of class record; the string record's type and id, its
        // prefix and text; and the closing byte. The single 1 for the library's length holds only
        // while that name is shorter than 128 bytes.
        EXPECT_EQ(bytes.size(),
                  17u + 5 + classes.library.size() + 1 + 42 + 5 + c.prefix.size() + c.text.size() + 1);
        ReadResult r = NrbfReader::Read(bytes);
        ASSERT_TRUE(r.Ok()) << r.error;
        // The getter yields a pointer, so the empty text must come back as a string of length
        // zero, not as null.
        EXPECT_EQ(*r.document.Root()->GetString("LastActive").value, c.text);
    }
}

TEST(SaveRecordsNrbf, RefusesGraphsItCannotWriteFaithfully) {
    const SaveClasses classes;
    {
        Document doc;
        EXPECT_EQ(WriteError(doc), "the document has no root");
    }
    {
        Document doc;
        ClassObject& data = doc.NewObject(classes.gameSaveData);
        data.At(4) = Value::Bool(true); // Coins is an Int32; At() skips Set's check
        doc.SetRoot(data);
        EXPECT_NE(WriteError(doc).find("GameSaveData.Coins"), std::string::npos);
    }
    {
        Document doc;
        ClassObject& data = doc.NewObject(classes.gameSaveData);
        // The array has no elements, so the refusal can only come from its declared element class.
        Array& wrong = doc.NewArray(classes.skinItem, 0);
        EXPECT_FALSE(data.Set("Fighters", Value::Ref(wrong))); // Skin[] where FighterInfo[] is declared
        // The number would fit in an Int32, but Set does not convert between integer types.
        EXPECT_FALSE(data.Set("Coins", Value::Int64(1)));
        EXPECT_FALSE(data.Set("NoSuchMember", Value::Int32(1)));
        // Stores the refused array in the Fighters slot without Set's check, to show that the
        // writer checks member types again.
        data.At(20) = Value::Ref(wrong);
        doc.SetRoot(data);
        EXPECT_NE(WriteError(doc).find("Fighters"), std::string::npos);
    }
    {
        Document doc;
        Document other;
        ClassObject& data = doc.NewObject(classes.gameSaveData);
        Array& foreign = other.NewArray(classes.fighterItem, 0);
        // Set accepts this because the element class matches; that the array belongs to another
        // document only comes out when writing.
        ASSERT_TRUE(data.Set("Fighters", Value::Ref(foreign)));
        doc.SetRoot(data);
        EXPECT_NE(WriteError(doc).find("another document"), std::string::npos);
    }
    {
        Document doc;
        ClassObject& time = doc.NewObject(classes.gameSaveTimeData);
        // Set takes the text with its invalid byte, so the encoding is checked by the writer.
        ASSERT_TRUE(time.Set("LastActive", Value::String("bad \xff byte")));
        doc.SetRoot(time);
        EXPECT_NE(WriteError(doc).find("UTF-8"), std::string::npos);
    }
}

TEST(SaveRecordsNrbf, NewObjectsStartAtTheZeroOfEachMember) {
    const SaveClasses classes;
    Document doc;
    ClassObject& data = doc.NewObject(classes.gameSaveData);
    EXPECT_EQ(data.GetBool("MusicEnabled").value, false);
    // A false value alone could also be what a failed lookup returns, so success is checked
    // separately. The same holds for the null array below.
    EXPECT_TRUE(data.GetBool("MusicEnabled").Ok());
    EXPECT_EQ(data.GetString("LastTimeActive").value, nullptr);
    EXPECT_TRUE(data.GetArray("Fighters").Ok());
    EXPECT_EQ(data.GetArray("Fighters").value, nullptr);
    // Compares bits, since a float comparison would also accept negative zero.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(data.GetSingle("OutfitProgress").value), 0u);
}
