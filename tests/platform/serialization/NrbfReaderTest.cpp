/*
 * Feeds streams to NrbfReader::Read and checks the resulting document or the error text. Input
 * comes from three places: vector files paired with JSON of their expected values, graphs built in
 * memory and written by NrbfWriter, and bytes put together by hand for streams the writer does not
 * produce. ExpectMember walks a document and its JSON side by side, and ReadError serves the
 * streams that must be refused. Limits are tested by setting ReadOptions just below or above what
 * a stream needs.
 */
#include "serialization/NrbfReader.h"
#include "serialization/NrbfWriter.h"

#include "platform/NrbfVectors.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

using namespace Engine::Nrbf;
using Json = nlohmann::json;

namespace {

// A float field's expected value from the raw text: JSON parsers read "-0" as the integer 0.
float ExpectedFloat(const std::string& text, const std::string& field) {
    // Takes the first place in the whole text where the key stands, nested objects included. It
    // therefore relies on the field occurring once per file and on exactly one space after the
    // colon.
    const std::string key = "\"" + field + "\": ";
    const auto start = text.find(key);
    EXPECT_NE(start, std::string::npos) << field;
    const auto from = start + key.size();
    // The token runs up to the next comma or line end. For "-0," it is "-0", which strtof turns
    // into negative zero; for a value at the very end of the text it takes all that is left.
    const std::string token = text.substr(from, text.find_first_of(",\n", from) - from);
    // JSON has no literals for these values, so the expected files hold them as quoted strings and
    // the quotes are part of the token.
    if (token == "\"NaN\"") return std::nanf("");
    if (token == "\"Infinity\"") return INFINITY;
    if (token == "\"-Infinity\"") return -INFINITY;
    return std::strtof(token.c_str(), nullptr);
}

// Compares bits because == treats 0 and -0 as equal. NaN has many bit patterns, so here any NaN
// matches an expected NaN; KeepsFloatBitsExactly checks one exact pattern.
void ExpectSameFloat(float actual, float expected) {
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual));
    } else {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(actual), std::bit_cast<std::uint32_t>(expected))
            << actual << " vs " << expected;
    }
}

// Compares a member against the expected JSON value; a member the stream lacks must be expected as
// what .NET leaves in it (0 / false / null).
void ExpectMember(const ClassObject& object, const std::string& name, const Json& want,
                  const std::string& text) {
    // The traces stack up through the recursion, so a failure deep in an array prints the whole
    // path of classes, members and item numbers leading to it.
    SCOPED_TRACE(object.ClassName() + "." + name);
    const Value* value = object.Find(name);
    if (value == nullptr) {
        EXPECT_TRUE(want.is_null() || want == false || want == 0) << "missing member expected as " << want;
        return;
    }
    switch (value->GetKind()) {
    case Value::Kind::Null:
        EXPECT_TRUE(want.is_null()) << want;
        break;
    case Value::Kind::Primitive:
        // The condition tests whether the optional holds a value, not the value itself, so a
        // stored false still takes this branch. Each accessor answers only for its own type, so a
        // primitive that is not a bool, Int32 or single ends in the failure below.
        if (auto b = value->AsBool()) {
            EXPECT_EQ(Json(*b), want);
        } else if (auto i = value->AsInt32()) {
            EXPECT_EQ(Json(*i), want);
        } else if (auto f = value->AsSingle()) {
            ExpectSameFloat(*f, ExpectedFloat(text, name));
        } else {
            ADD_FAILURE() << "unexpected primitive " << ToString(value->GetPrimitiveType());
        }
        break;
    case Value::Kind::String:
        EXPECT_EQ(Json(*value->AsString()), want);
        break;
    case Value::Kind::Enum:
        EXPECT_EQ(Json(*value->AsEnum("OutfitType")), want);
        break;
    case Value::Kind::Object:
        ADD_FAILURE() << "unexpected object member";
        break;
    case Value::Kind::Array: {
        // The ASSERTs in this branch leave only the current call; the caller goes on with its next
        // member.
        const Array& array = *value->AsArray();
        ASSERT_TRUE(want.is_array()) << want;
        ASSERT_EQ(array.Size(), want.size());
        for (std::size_t i = 0; i < array.Size(); ++i) {
            SCOPED_TRACE("item " + std::to_string(i));
            const Value& item = array.At(i);
            // A null slot in an array is legal and has no members to compare, so the loop moves
            // on.
            if (want[i].is_null()) {
                EXPECT_TRUE(item.IsNull());
                continue;
            }
            const ClassObject* child = item.AsObject();
            ASSERT_NE(child, nullptr);
            EXPECT_TRUE(array.HasItemClass(child->ClassName()));
            // The keys of the JSON item drive the recursion. The raw text is passed along because
            // float members at any depth are looked up in it.
            for (const auto& [key, v] : want[i].items())
                ExpectMember(*child, key, v, text);
        }
        break;
    }
    }
}

// The byte buffer is gone once this returns, while callers go on reading names and strings from
// the document. The document must therefore hold its own copies of all it took from the stream.
ReadResult ReadFile(const std::filesystem::path& file, std::string_view root = {}) {
    const auto bytes = NrbfVectors::Bytes(file);
    ReadOptions options;
    options.expectedRootClass = root;
    return NrbfReader::Read(bytes, options);
}

// For streams that must be refused: besides returning the error it checks that no root is left, so
// a partly read graph cannot be taken for a result.
std::string ReadError(const std::vector<std::uint8_t>& bytes, const ReadOptions& options = {}) {
    ReadResult r = NrbfReader::Read(bytes, options);
    EXPECT_EQ(r.document.Root(), nullptr);
    return r.error;
}

} // namespace

TEST(NrbfReader, EveryValidVectorReadsToItsExpectedValues) {
    NRBF_REQUIRE_VECTORS();
    const auto files = NrbfVectors::Valid();
    // Keeps the test from passing on an empty or incomplete folder, where the loop would have
    // little or nothing to check.
    ASSERT_GE(files.size(), 35u);
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        // The raw text is kept beside the parsed JSON because ExpectedFloat needs the digits as
        // written.
        const std::string text = NrbfVectors::Text(NrbfVectors::JsonOf(file));
        const Json want = Json::parse(text);
        // "$type" names the root class and is not a member of it. It is passed as the class the
        // reader must find, and skipped in the member loop below.
        const std::string type = want["$type"];
        ReadResult r = ReadFile(file, type);
        ASSERT_TRUE(r.Ok()) << r.error;
        const ClassObject* root = r.document.Root();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->ClassName(), type);
        for (const auto& [key, v] : want.items()) {
            if (key != "$type") ExpectMember(*root, key, v, text);
        }
    }
}

TEST(NrbfReader, RecordsTheStreamsClassesAndLibrary) {
    NRBF_REQUIRE_VECTORS();
    ReadResult r = ReadFile(NrbfVectors::Folder() / "small.dat");
    ASSERT_TRUE(r.Ok()) << r.error;
    const ClassObject& root = *r.document.Root();
    EXPECT_EQ(root.Layout().Library(), "SaveRef, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(root.MemberCount(), 21u);
    // Index 20 is the last of the 21 members. A member holding an array of a class is typed by the
    // item class name with "[]" added, together with its library.
    EXPECT_EQ(root.Layout().Members()[20].type, TypeSpec::Class("FighterInfo[]", root.Layout().Library()));
    const Array* fighters = root.GetArray("Fighters", "FighterInfo").value;
    ASSERT_NE(fighters, nullptr);
    const ClassObject* fighter = fighters->At(0).AsObject("FighterInfo");
    ASSERT_NE(fighter, nullptr);
    // A nested class is named with a plus sign between the outer and the inner name, as .NET
    // writes it.
    const Array* skins = fighter->GetArray("Skins", "FighterInfo+Skin").value;
    ASSERT_EQ(skins->Size(), 2u);
    const ClassObject* skin = skins->At(1).AsObject("FighterInfo+Skin");
    ASSERT_NE(skin, nullptr);
    // Both skins share the metadata of the first record (ClassWithId).
    EXPECT_EQ(skin->SharedLayout(), skins->At(0).AsObject()->SharedLayout());
    const Value* outfit = skin->Find("OutfitType");
    ASSERT_NE(outfit, nullptr);
    EXPECT_EQ(outfit->GetKind(), Value::Kind::Enum);
    EXPECT_EQ(outfit->EnumLayout()->Name(), "OutfitType");
    EXPECT_TRUE(outfit->EnumLayout()->IsEnum());
    // Without a name AsEnum gives the number of whatever enum is stored; given a name, as in
    // ExpectMember, it asks for that enum.
    EXPECT_EQ(outfit->AsEnum(), 1);
}

TEST(NrbfReader, KeepsSharedObjectsShared) {
    NRBF_REQUIRE_VECTORS();
    // Fighters are [A, B, A, C]; B and C share one Skins array, which holds one skin twice.
    ReadResult r = ReadFile(NrbfVectors::Folder() / "shared_objects.dat");
    ASSERT_TRUE(r.Ok()) << r.error;
    const Array* fighters = r.document.Root()->GetArray("Fighters").value;
    ASSERT_NE(fighters, nullptr);
    ASSERT_EQ(fighters->Size(), 4u);
    // These compare addresses: one object used in two places must come back as one object, not as
    // two equal copies. Otherwise a change made through one use would not show in the other.
    EXPECT_EQ(fighters->At(0).AsObject(), fighters->At(2).AsObject());
    EXPECT_NE(fighters->At(0).AsObject(), fighters->At(1).AsObject());
    const Array* skins = fighters->At(1).AsObject()->GetArray("Skins").value;
    EXPECT_EQ(skins, fighters->At(3).AsObject()->GetArray("Skins").value);
    ASSERT_EQ(skins->Size(), 3u);
    EXPECT_EQ(skins->At(0).AsObject(), skins->At(2).AsObject());
    // Counts distinct objects, not uses. The shared array lists three skins but holds two
    // different ones; the other two belong to A.
    EXPECT_EQ(r.document.ObjectCount(), 8u); // root, 3 fighters, 4 skins
}

TEST(NrbfReader, MissingMembersAreReportedAsMissing) {
    NRBF_REQUIRE_VECTORS();
    ReadResult r = ReadFile(NrbfVectors::Folder() / "missing_members.dat");
    ASSERT_TRUE(r.Ok()) << r.error;
    const ClassObject& root = *r.document.Root();
    EXPECT_EQ(root.GetInt32("LevelHealth").status, LookupStatus::Missing);
    // The fallback is used because the member is missing. This lets a caller choose its own
    // default for streams that lack a member.
    EXPECT_EQ(root.GetInt32("LevelHealth").ValueOr(1), 1);
    EXPECT_EQ(root.GetBool("RateUsClicked").status, LookupStatus::Missing);
    EXPECT_EQ(root.GetInt32("Coins").value, 123456);
    // A member of another type is told apart from a missing one.
    EXPECT_EQ(root.GetInt32("MusicEnabled").status, LookupStatus::WrongType);
    EXPECT_EQ(root.GetString("Coins").status, LookupStatus::WrongType);
    // The array is there, but its items are FighterInfo, so asking for another item class counts
    // as a wrong type.
    EXPECT_EQ(root.GetArray("Fighters", "FighterInfo+Skin").status, LookupStatus::WrongType);
    EXPECT_EQ(root.GetObject("Fighters").status, LookupStatus::WrongType);
}

TEST(NrbfReader, KeepsFloatBitsExactly) {
    NRBF_REQUIRE_VECTORS();
    ReadResult r = ReadFile(NrbfVectors::Folder() / "large_values.dat");
    ASSERT_TRUE(r.Ok()) << r.error;
    const Value* nan = r.document.Root()->Find("OutfitProgress");
    ASSERT_NE(nan, nullptr);
    // The sign bit is set, the exponent is all ones and the top fraction bit is set, which makes
    // this a negative quiet NaN. Comparing by value would prove nothing, since NaN is not equal
    // even to itself.
    EXPECT_EQ(nan->Bits(), 0xffc00000u);
}

TEST(NrbfReader, RefusesARootOfTheOtherRecord) {
    NRBF_REQUIRE_VECTORS();
    for (const auto& file : NrbfVectors::Valid()) {
        SCOPED_TRACE(file.filename().string());
        // The extension tells which of the two records a file holds, and the test then asks for
        // the other one, so both mismatches are covered.
        const bool time = file.extension() == ".time";
        ReadResult r = ReadFile(file, time ? "GameSaveData" : "GameSaveTimeData");
        EXPECT_FALSE(r.Ok());
        EXPECT_NE(r.error.find(time ? "expected a GameSaveData" : "expected a GameSaveTimeData"),
                  std::string::npos)
            << r.error;
    }
}

TEST(NrbfReader, EveryTruncationAndEveryDamagedByteIsHandled) {
    NRBF_REQUIRE_VECTORS();
    const auto full = NrbfVectors::Bytes(NrbfVectors::Folder() / "full.dat");
    // The exact size ties the loops and the count at the end to this one file; a different file
    // would need that lower bound looked at again.
    ASSERT_EQ(full.size(), 1326u);
    // Runs from the empty prefix to the stream without its last byte. Even that longest prefix
    // must fail, because the end record is then missing.
    for (std::size_t n = 0; n < full.size(); ++n) {
        const std::vector<std::uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(ReadError(cut).empty()) << "prefix of " << n << " bytes accepted";
    }
    // Any single damaged byte either still reads (a value changed) or fails cleanly.
    int refused = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        // The masks flip the lowest bit, the highest bit and all eight bits of a byte, giving 1326
        // * 3 = 3978 damaged streams.
        for (std::uint8_t mask : {0x01, 0x80, 0xff}) {
            auto damaged = full;
            damaged[i] ^= mask;
            ReadResult r = NrbfReader::Read(damaged);
            // The two signs of success must agree whatever the damage: a root is present exactly
            // when the read is reported as good.
            EXPECT_EQ(r.Ok(), r.document.Root() != nullptr);
            refused += !r.Ok();
        }
    }
    // A loose lower bound on purpose. It shows that damage to the structure is noticed, without
    // fixing how many flips merely change a value.
    EXPECT_GT(refused, 1000);
}

namespace {

// Small hand-made graphs for the generic rules.
struct Fixture {
    std::string lib = "Test.Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    // One class serves all the graphs: Next makes chains and cycles of objects, and Children
    // brings arrays into the path.
    LayoutPtr node = ClassLayout::Make("Node", lib,
                                       {{"Id", TypeSpec::Primitive(PrimitiveType::Int32)},
                                        {"Next", TypeSpec::Class("Node", lib)},
                                        {"Children", TypeSpec::Class("Node[]", lib)}});
    TypeSpec nodeItem = TypeSpec::Class("Node", lib);

    // The writer accepts cycles and deep chains, so it can produce the very streams the reader
    // must refuse. The check is an EXPECT because gtest allows ASSERT only in functions returning
    // void.
    std::vector<std::uint8_t> Bytes(const Document& doc) const {
        std::vector<std::uint8_t> out;
        std::string error;
        EXPECT_TRUE(NrbfWriter::Write(doc, out, error)) << error;
        return out;
    }
};

} // namespace

TEST(NrbfReader, RefusesReferenceCycles) {
    Fixture f;
    Document doc;
    ClassObject& a = doc.NewObject(f.node);
    ClassObject& b = doc.NewObject(f.node);
    ASSERT_TRUE(a.Set("Next", Value::Ref(b)));
    ASSERT_TRUE(b.Set("Next", Value::Ref(a)));
    doc.SetRoot(a);
    EXPECT_NE(ReadError(f.Bytes(doc)).find("reference cycle"), std::string::npos);

    // The second cycle runs from an object through an array back to the same object, so the search
    // has to follow array items as well as members.
    Document self;
    ClassObject& s = self.NewObject(f.node);
    Array& children = self.NewArray(f.nodeItem, 1);
    ASSERT_TRUE(children.Set(0, Value::Ref(s)));
    ASSERT_TRUE(s.Set("Children", Value::Ref(children)));
    self.SetRoot(s);
    EXPECT_NE(ReadError(f.Bytes(self)).find("reference cycle"), std::string::npos);
}

TEST(NrbfReader, CapsNestingDepth) {
    Fixture f;
    Document doc;
    ClassObject* head = &doc.NewObject(f.node);
    doc.SetRoot(*head);
    // Together with the head this makes a chain of 81 nodes, which is beyond the default depth
    // limit but within the 100 set further down.
    for (int i = 0; i < 80; ++i) {
        ClassObject& next = doc.NewObject(f.node);
        ASSERT_TRUE(head->Set("Next", Value::Ref(next)));
        head = &next;
    }
    const auto bytes = f.Bytes(doc);
    EXPECT_NE(ReadError(bytes).find("nested too deeply"), std::string::npos);
    ReadOptions deep;
    deep.maxDepth = 100;
    EXPECT_TRUE(NrbfReader::Read(bytes, deep).Ok());
}

TEST(NrbfReader, CapsWhatSharingUnfoldsTo) {
    // 1 root -> array of 100 references to one node -> its array of 100 references to one leaf:
    // 10 000 leaf uses from a few hundred bytes.
    Fixture f;
    Document doc;
    ClassObject& root = doc.NewObject(f.node);
    ClassObject& middle = doc.NewObject(f.node);
    ClassObject& leaf = doc.NewObject(f.node);
    Array& outer = doc.NewArray(f.nodeItem, 100);
    Array& inner = doc.NewArray(f.nodeItem, 100);
    for (std::size_t i = 0; i < 100; ++i) {
        ASSERT_TRUE(outer.Set(i, Value::Ref(middle)));
        ASSERT_TRUE(inner.Set(i, Value::Ref(leaf)));
    }
    ASSERT_TRUE(root.Set("Children", Value::Ref(outer)));
    ASSERT_TRUE(middle.Set("Children", Value::Ref(inner)));
    doc.SetRoot(root);
    const auto bytes = f.Bytes(doc);
    // The stream itself stays tiny, so a limit on its size would not catch this. The unfolded
    // count has to be limited on its own.
    EXPECT_LT(bytes.size(), 2000u);
    ReadOptions tight;
    tight.maxExpandedValues = 20000;
    EXPECT_NE(ReadError(bytes, tight).find("too large when unfolded"), std::string::npos);
    // Between them the two limits bracket the unfolded size: 20000 refuses the graph and 100000
    // lets it through. When it is accepted, the sharing is kept and just three objects exist.
    tight.maxExpandedValues = 100000;
    ReadResult r = NrbfReader::Read(bytes, tight);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(r.document.ObjectCount(), 3u);
}

TEST(NrbfReader, CapsArrayLengthsAndText) {
    Fixture f;
    Document doc;
    ClassObject& root = doc.NewObject(f.node);
    Array& nulls = doc.NewArray(f.nodeItem, 5000); // a few bytes of null runs
    ASSERT_TRUE(root.Set("Children", Value::Ref(nulls)));
    doc.SetRoot(root);
    const auto bytes = f.Bytes(doc);
    ReadOptions options;
    // One less than the array's length, so the refusal is tested right at the edge.
    options.maxArrayLength = 4999;
    EXPECT_NE(ReadError(bytes, options).find("array length 5000 too large"), std::string::npos);
    // Goes back to the defaults so that each limit is tested alone; otherwise the length limit
    // above would refuse the stream first.
    options = {};
    options.maxTotalItems = 4999;
    EXPECT_NE(ReadError(bytes, options).find("too many array items"), std::string::npos);
    EXPECT_TRUE(NrbfReader::Read(bytes).Ok());

    Document text;
    ClassObject& note = text.NewObject(ClassLayout::Make("Note", f.lib, {{"Text", TypeSpec::String()}}));
    ASSERT_TRUE(note.Set("Text", Value::String(std::string(40, 'x'))));
    text.SetRoot(note);
    options = {};
    // The string alone has 40 bytes, one more than the limit.
    options.maxTextBytes = 39;
    EXPECT_NE(ReadError(f.Bytes(text), options).find("too much text"), std::string::npos);
}

TEST(NrbfReader, StopsAtMessageEndAndAcceptsLibrariesBetweenRecords) {
    NRBF_REQUIRE_VECTORS();
    auto bytes = NrbfVectors::Bytes(NrbfVectors::Folder() / "time_date.time");
    // The file ends with MessageEnd, 0x0b. The pop_back below removes exactly that byte, so the
    // next record lands inside the message.
    ASSERT_EQ(bytes.back(), 0x0b);
    // An unused library record just before MessageEnd, and junk after it.
    bytes.pop_back();
    const std::string name = "Extra";
    // 0x0c opens a library record, 63 00 00 00 is id 99 with its low byte first, and the single
    // length byte is 5 for "Extra".
    bytes.insert(bytes.end(), {0x0c, 0x63, 0, 0, 0, static_cast<std::uint8_t>(name.size())});
    bytes.insert(bytes.end(), name.begin(), name.end());
    // Reading must stop at 0x0b. If it went on, 0xde would be taken as the start of another
    // record.
    bytes.insert(bytes.end(), {0x0b, 0xde, 0xad});
    ReadResult r = NrbfReader::Read(bytes);
    ASSERT_TRUE(r.Ok()) << r.error;
    EXPECT_EQ(*r.document.Root()->GetString("LastActive").value, "12/22/2026 11:59:59 PM");
}

namespace {

// Bytes of a stream written by hand, for what our writer never produces.
struct Stream {
    std::vector<std::uint8_t> bytes;

    // The builders return the stream itself, so the fields of one record can be chained on one
    // line in their wire order.
    Stream& U8(std::uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    Stream& I32(std::int32_t v) {
        // Writes the low byte first whatever the machine's own byte order. The cast to unsigned
        // makes the shifts well defined for negative values: -1 becomes ff ff ff ff.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    // Lengths are stored in groups of seven bits with a flag for more to follow, so one byte is
    // enough only below 128.
    Stream& Text(std::string_view text) { // shorter than 128 bytes
        bytes.push_back(static_cast<std::uint8_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
};

// A Node (Id 7) whose Next refers to childId, a second Node (Id 8) described by ClassWithId and
// recorded under definedId.
std::vector<std::uint8_t> TwoNodes(std::int32_t rootId, std::int32_t childId, std::int32_t definedId) {
    Stream s;
    // The header names the root's object id, then a header id of -1 and the format version 1.0.
    s.U8(0x00).I32(rootId).I32(-1).I32(1).I32(0);
    s.U8(0x0c).I32(50).Text("Lib");
    // 0x05 is a class with its full description: object id, name, member count and member names.
    // Then comes one type byte per member, 0 for a primitive and 4 for a class from a library.
    s.U8(0x05).I32(rootId).Text("Node").I32(2).Text("Id").Text("Next").U8(0).U8(4);
    // Details for those types follow in the same order: 8 means Int32, and the class is "Node" in
    // library 50. The last 50 is the library of the described class itself.
    s.U8(8).Text("Node").I32(50).I32(50);
    // The values come next. 0x09 is a reference to an object that appears only later in the
    // stream, so the reader cannot resolve it on the spot.
    s.I32(7).U8(0x09).I32(childId);
    // 0x01 reuses the description of the object with rootId and gives only a new id and the
    // values: 8 for Id and 0x0a, a null, for Next.
    s.U8(0x01).I32(definedId).I32(rootId).I32(8).U8(0x0a);
    s.U8(0x0b);
    return s.bytes;
}

} // namespace

// .NET numbers records 1, 2, 3, ...; other ids, however far apart, must read the same, and an id
// given twice is refused wherever it falls.
TEST(NrbfReader, TakesAnyObjectIds) {
    // Covers adjacent ids, wide gaps in both directions, the largest 32-bit id and a negative one.
    // A table simply indexed by id could not take these.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {1, 2}, {70000, 3}, {3, 70000}, {2'000'000'000, 2'147'483'647}, {-9, 1'500'000'000}};
    for (const auto& [rootId, childId] : cases) {
        SCOPED_TRACE(std::to_string(rootId) + " -> " + std::to_string(childId));
        ReadResult r = NrbfReader::Read(TwoNodes(rootId, childId, childId));
        ASSERT_TRUE(r.Ok()) << r.error;
        const ClassObject& root = *r.document.Root();
        EXPECT_EQ(root.GetInt32("Id").value, 7);
        const ClassObject* child = root.GetObject("Next", "Node").value;
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->GetInt32("Id").value, 8);
        // A null stored in the stream is a successful lookup whose value is nullptr, unlike a
        // member that is missing.
        EXPECT_TRUE(child->GetObject("Next").Ok());
        EXPECT_EQ(child->GetObject("Next").value, nullptr);

        // Passing rootId as the second node's own id makes both records claim the same id.
        const std::string twice = ReadError(TwoNodes(rootId, childId, rootId));
        EXPECT_NE(twice.find("object id " + std::to_string(rootId) + " defined twice"), std::string::npos)
            << twice;
    }
}

TEST(NrbfReader, RefusesAMemberNamedTwiceInAClassOfAnySize) {
    const std::string lib = "Test.Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    for (std::size_t count : {2u, 40u, 200u}) {
        SCOPED_TRACE(count);
        std::vector<MemberInfo> members;
        for (std::size_t i = 0; i < count; ++i)
            members.push_back({"Member" + std::to_string(i), TypeSpec::Primitive(PrimitiveType::Int32)});
        for (bool repeat : {false, true}) {
            std::vector<MemberInfo> named = members;
            // The last member takes the name of one in the first half: with 200 members, Member199
            // becomes Member99. The two stand far apart, so comparing neighbours would not find
            // the repeat.
            if (repeat) named.back().name = named[count / 2 - 1].name;
            Document doc;
            doc.SetRoot(doc.NewObject(ClassLayout::Make("Wide", lib, named)));
            std::vector<std::uint8_t> bytes;
            std::string error;
            ASSERT_TRUE(NrbfWriter::Write(doc, bytes, error)) << error;
            // A new cache for each stream. The reader must give the same verdict with and without
            // one, so caching may not skip the check for repeated names.
            LayoutCache cache;
            ReadOptions cached;
            cached.layoutCache = &cache;
            for (const ReadOptions& options : {ReadOptions{}, cached}) {
                ReadResult r = NrbfReader::Read(bytes, options);
                EXPECT_EQ(r.Ok(), !repeat) << r.error;
                if (repeat) {
                    EXPECT_NE(r.error.find("member " + named.back().name + " named twice"), std::string::npos)
                        << r.error;
                }
            }
        }
    }
}

// Class records of plain ASCII skip the per-name check; others are checked name by name.
TEST(NrbfReader, ChecksTheNamesOfClassRecordsAsUtf8) {
    const std::string lib = "Test.Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    Document doc;
    // The literal is split before the "e" because that letter is also a hex digit and would
    // otherwise be read as part of the \x9f escape.
    doc.SetRoot(doc.NewObject(ClassLayout::Make("Caf\xc3\xa9", lib,
                                                {{"Gr\xc3\xb6\xc3\x9f"
                                                  "e",
                                                  TypeSpec::Primitive(PrimitiveType::Int32)}})));
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(NrbfWriter::Write(doc, bytes, error)) << error;
    const std::uint8_t name[] = {'C', 'a', 'f', 0xc3};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(name), std::end(name));
    ASSERT_NE(at, bytes.end());
    std::vector<std::uint8_t> damaged = bytes;
    // Offset 3 from the match is the 0xc3 that starts the accented letter. It becomes 0xff, a byte
    // that does not occur in valid UTF-8.
    damaged[static_cast<std::size_t>(at - bytes.begin()) + 3] = 0xff;

    LayoutCache cache;
    ReadOptions cached;
    cached.layoutCache = &cache;
    // The cached options come twice, so the last round runs with a cache that has already seen
    // this class. Damaged bytes must still be refused then, although they differ from the known
    // record by a single byte.
    for (const ReadOptions& options : {ReadOptions{}, cached, cached}) {
        ReadResult r = NrbfReader::Read(bytes, options);
        ASSERT_TRUE(r.Ok()) << r.error;
        EXPECT_EQ(r.document.Root()->ClassName(), "Caf\xc3\xa9");
        EXPECT_EQ(r.document.Root()->Layout().Members()[0].name, "Gr\xc3\xb6\xc3\x9f"
                                                                 "e");
        EXPECT_NE(ReadError(damaged, options).find("not valid UTF-8"), std::string::npos);
    }
}
