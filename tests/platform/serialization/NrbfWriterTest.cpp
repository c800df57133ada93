/*
 * Tests the writer from two sides: stored streams are read and written back and the bytes
 * compared, and a document built in memory is written, read again and compared with the original.
 * Write() serializes for the tests and records any error the writer reports. GraphComparer walks
 * two graphs in step and remembers which node was paired with which, so one comparer serves one
 * pair of graphs. The tests on stored streams begin with NRBF_REQUIRE_VECTORS; the one built in
 * memory needs no files.
 */
#include "serialization/NrbfWriter.h"
#include "serialization/NrbfReader.h"

#include "platform/NrbfVectors.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <set>

using namespace Engine::Nrbf;

namespace {

// An ASSERT cannot be used in a function that returns a value, so a failed write is only recorded
// here and the caller goes on with whatever is in out.
std::vector<std::uint8_t> Write(const Document& doc) {
    std::vector<std::uint8_t> out;
    std::string error;
    EXPECT_TRUE(NrbfWriter::Write(doc, out, error)) << error;
    return out;
}

// Same structure and values; objects and arrays compared by contents, and sharing must match too.
class GraphComparer {
public:
    // The kinds must agree before the switch, because the accessors in each case are called on
    // both values. A failed ASSERT leaves only this call, so the siblings of a differing value are
    // still compared.
    void Same(const Value& a, const Value& b) {
        ASSERT_EQ(a.GetKind(), b.GetKind());
        switch (a.GetKind()) {
        case Value::Kind::Object:
            Same(*a.AsObject(), *b.AsObject());
            break;
        case Value::Kind::Array: {
            const Array& x = *a.AsArray();
            const Array& y = *b.AsArray();
            // The pair is recorded before the items are visited, so a cycle that leads back to
            // this array ends here instead of recursing forever.
            if (!Pair(&x, &y)) return;
            ASSERT_EQ(x.ItemType(), y.ItemType());
            // The loop indexes both arrays by the size of x, so a difference in size has to stop
            // the comparison first.
            ASSERT_EQ(x.Size(), y.Size());
            for (std::size_t i = 0; i < x.Size(); ++i)
                Same(x.At(i), y.At(i));
            break;
        }
        case Value::Kind::Enum:
            // Dereferenced on purpose: the layouts are compared, not the pointers to them.
            EXPECT_EQ(*a.EnumLayout(), *b.EnumLayout());
            EXPECT_EQ(a.AsEnum(), b.AsEnum());
            break;
        default:
            EXPECT_TRUE(a == b);
            break;
        }
    }
    // Equal layouts are what make the index i name the same member in both objects; without that
    // check the loop could read past the members of y.
    void Same(const ClassObject& x, const ClassObject& y) {
        if (!Pair(&x, &y)) return;
        ASSERT_EQ(x.Layout(), y.Layout());
        for (std::size_t i = 0; i < x.MemberCount(); ++i) {
            SCOPED_TRACE(x.ClassName() + "." + x.Layout().Members()[i].name);
            Same(x.At(i), y.At(i));
        }
    }

private:
    // A node met again must map to the node it mapped to before.
    bool Pair(const void* x, const void* y) {
        // emplace leaves an existing entry alone, so for a known x the iterator gives the earlier
        // partner and fresh is false. If x is reached twice but was read back as two copies, the
        // second copy differs from the stored one and is reported.
        auto [it, fresh] = seen_.emplace(x, y);
        EXPECT_EQ(it->second, y) << "sharing differs";
        return fresh;
    }
    std::map<const void*, const void*> seen_;
};

} // namespace

// Every stream BinaryFormatter wrote, read and written again, is the same stream: numbering with
// its gaps for repeated objects, metadata reuse, null runs, variant member orders.
TEST(NrbfWriter, RewritesEveryBinaryFormatterStreamByteForByte) {
    NRBF_REQUIRE_VECTORS();
    for (const auto& file : NrbfVectors::WithJson(NrbfVectors::Folder())) {
        // One string instance in two members: the model keeps texts, not string identity.
        if (file.filename() == "shared_string.dat") continue;
        SCOPED_TRACE(file.filename().string());
        const auto bytes = NrbfVectors::Bytes(file);
        ReadResult r = NrbfReader::Read(bytes);
        // Stops the whole test at the first unreadable file, while a byte difference below is only
        // recorded and the loop moves on.
        ASSERT_TRUE(r.Ok()) << r.error;
        EXPECT_EQ(Write(r.document), bytes);
    }
}

// Each pair holds a crafted stream and the stream its document must be written as. Six different
// encodings lead to the same full.dat, so the output has to depend on the document and not on how
// the input was encoded.
TEST(NrbfWriter, WritesCraftedStreamsInBinaryFormattersForm) {
    NRBF_REQUIRE_VECTORS();
    const std::map<std::string, std::string> canonical = {
        {"positive_enum_ids.dat", "full.dat"},    {"inline_array_items.dat", "full.dat"},
        {"no_metadata_reuse.dat", "full.dat"},    {"forward_string.dat", "full.dat"},
        {"header_id_zero.dat", "full.dat"},       {"trailing_bytes.dat", "full.dat"},
        {"split_nulls.dat", "null_elements.dat"},
    };
    for (const auto& [crafted, dotnet] : canonical) {
        SCOPED_TRACE(crafted);
        ReadResult r = NrbfReader::Read(NrbfVectors::Bytes(NrbfVectors::Folder() / "crafted" / crafted));
        ASSERT_TRUE(r.Ok()) << r.error;
        EXPECT_EQ(Write(r.document), NrbfVectors::Bytes(NrbfVectors::Folder() / dotnet));
    }
}

// Builds one root with a member for each case, then checks the graph after a round trip and the
// bytes after a second write.
TEST(NrbfWriter, RoundTripsEveryKindOfValue) {
    const std::string lib = "Kinds, Version=3.1.0.0, Culture=neutral, PublicKeyToken=null";
    const std::string other = "Other.Lib, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    LayoutPtr color = ClassLayout::MakeEnum("Color", lib);
    LayoutPtr small = ClassLayout::MakeEnum("Small", lib, PrimitiveType::Byte);
    LayoutPtr leaf = ClassLayout::Make("Outer+Leaf", other, {{"Name", TypeSpec::String()}});
    LayoutPtr box =
        ClassLayout::Make("System.Version", "", {{"_Major", TypeSpec::Primitive(PrimitiveType::Int32)}});
    std::vector<MemberInfo> members;
    const PrimitiveType primitives[] = {
        PrimitiveType::Boolean, PrimitiveType::Byte,   PrimitiveType::SByte,  PrimitiveType::Int16,
        PrimitiveType::UInt16,  PrimitiveType::Int32,  PrimitiveType::UInt32, PrimitiveType::Int64,
        PrimitiveType::UInt64,  PrimitiveType::Single, PrimitiveType::Double, PrimitiveType::TimeSpan,
        PrimitiveType::DateTime};
    // The values are set later by rebuilding the same names from ToString, so both loops must form
    // them alike.
    for (PrimitiveType p : primitives)
        members.push_back({"p" + std::string(ToString(p)), TypeSpec::Primitive(p)});
    members.push_back({"text", TypeSpec::String()});
    members.push_back({"empty", TypeSpec::String()});
    // Nothing below sets this member, so it makes the trip with the value NewObject gave it.
    members.push_back({"none", TypeSpec::String()});
    members.push_back({"color", TypeSpec::Class("Color", lib)});
    members.push_back({"small", TypeSpec::Class("Small", lib)});
    members.push_back({"leaf", TypeSpec::Class("Outer+Leaf", other)});
    members.push_back({"sameLeaf", TypeSpec::Class("Outer+Leaf", other)});
    members.push_back({"leaves", TypeSpec::Class("Outer+Leaf[]", other)});
    members.push_back({"anything", TypeSpec::ObjectArray()});
    members.push_back({"texts", TypeSpec::StringArray()});
    members.push_back({"ints", TypeSpec::PrimitiveArray(PrimitiveType::Int32)});
    members.push_back({"doubles", TypeSpec::PrimitiveArray(PrimitiveType::Double)});
    members.push_back({"boxed", TypeSpec::Object()});
    members.push_back({"version", TypeSpec::SystemClass("System.Version")});
    LayoutPtr kinds = ClassLayout::Make("Kinds", lib, std::move(members));

    Document doc;
    ClassObject& root = doc.NewObject(kinds);
    // Each primitive gets its own bit pattern. The step is unsigned arithmetic, which wraps on
    // overflow, so every run uses the same patterns.
    std::uint64_t bits = 0x8123456789abcdefULL;
    for (PrimitiveType p : primitives) {
        ASSERT_TRUE(root.Set("p" + std::string(ToString(p)), Value::Primitive(p, bits)));
        bits = bits * 6364136223846793005ULL + 1442695040888963407ULL;
    }
    // Replaces the pattern from the loop with the negative float nearest to zero, so that a lost
    // sign or a rounding to zero would show.
    ASSERT_TRUE(root.Set("pSingle", Value::Single(-std::numeric_limits<float>::denorm_min())));
    // The characters take from one to four bytes each in UTF-8, so a length counted in characters
    // would be wrong.
    ASSERT_TRUE(root.Set("text", Value::String("Ünïcödé 日本 😀 \"quoted\"")));
    ASSERT_TRUE(root.Set("empty", Value::String("")));
    ASSERT_TRUE(root.Set("color", Value::Enum(color, -7)));
    // 200 fits an unsigned byte but not a signed one.
    ASSERT_TRUE(root.Set("small", Value::Enum(small, 200)));
    ClassObject& a = doc.NewObject(leaf);
    ClassObject& b = doc.NewObject(leaf);
    ASSERT_TRUE(a.Set("Name", Value::String("a")));
    // The object a is reached from leaf, sameLeaf and leaves[2], which exercises the sharing check
    // of GraphComparer.
    ASSERT_TRUE(root.Set("leaf", Value::Ref(a)));
    ASSERT_TRUE(root.Set("sameLeaf", Value::Ref(a)));
    // Items 301 to 599 stay unset as well, a closing run of 299. Both long runs exceed 255, the
    // most a one-byte count can hold.
    Array& leaves = doc.NewArray(TypeSpec::Class("Outer+Leaf", other), 600);
    ASSERT_TRUE(leaves.Set(0, Value::Ref(b)));
    ASSERT_TRUE(leaves.Set(2, Value::Ref(a)));   // run of 1 null before
    ASSERT_TRUE(leaves.Set(300, Value::Ref(b))); // run of 297
    ASSERT_TRUE(root.Set("leaves", Value::Ref(leaves)));
    Array& anything = doc.NewArray(TypeSpec::Object(), 6);
    ASSERT_TRUE(anything.Set(0, Value::Int32(42)));
    ASSERT_TRUE(anything.Set(1, Value::String("in an object[]")));
    ASSERT_TRUE(anything.Set(2, Value::Ref(b)));
    ASSERT_TRUE(anything.Set(3, Value::Enum(color, 3)));
    ASSERT_TRUE(anything.Set(5, Value::Double(0.1)));
    ASSERT_TRUE(root.Set("anything", Value::Ref(anything)));
    Array& texts = doc.NewArray(TypeSpec::String(), 4);
    ASSERT_TRUE(texts.Set(0, Value::String("x")));
    ASSERT_TRUE(texts.Set(3, Value::String("y")));
    ASSERT_TRUE(root.Set("texts", Value::Ref(texts)));
    Array& ints = doc.NewArray(TypeSpec::Primitive(PrimitiveType::Int32), 3);
    ASSERT_TRUE(ints.Set(0, Value::Int32(-1)));
    ASSERT_TRUE(ints.Set(2, Value::Int32(std::numeric_limits<std::int32_t>::min())));
    ASSERT_TRUE(root.Set("ints", Value::Ref(ints)));
    Array& doubles = doc.NewArray(TypeSpec::Primitive(PrimitiveType::Double), 0);
    ASSERT_TRUE(root.Set("doubles", Value::Ref(doubles)));
    ASSERT_TRUE(root.Set("boxed", Value::Bool(true)));
    ClassObject& version = doc.NewObject(box);
    ASSERT_TRUE(version.Set("_Major", Value::Int32(4)));
    ASSERT_TRUE(root.Set("version", Value::Ref(version)));
    doc.SetRoot(root);

    const auto bytes = Write(doc);
    ReadResult r = NrbfReader::Read(bytes);
    ASSERT_TRUE(r.Ok()) << r.error;
    GraphComparer().Same(root, *r.document.Root());
    // The root, a, b and version; the five arrays are not in this count.
    EXPECT_EQ(r.document.ObjectCount(), 4u);
    EXPECT_EQ(Write(r.document), bytes);
}
