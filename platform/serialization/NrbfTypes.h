#pragma once
// Type descriptions of an MS-NRBF stream (the .NET BinaryFormatter format): the enumerations the
// stream uses, the declared type of a member or array item, and the shared metadata of a class.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Nrbf {

// PrimitiveTypeEnumeration. 4 is unused by the format; 17 (Null) and 18 (String) never declare a
// member, so they are not listed.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// BinaryTypeEnumeration: the kind of value a member or array item declares.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// "Int32", "Single", ...
std::string_view ToString(PrimitiveType type);
// Bytes of a fixed-size primitive in the stream; 0 for Char and Decimal, which we do not support.
constexpr std::size_t PrimitiveSize(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
        return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
        return 8;
    case PrimitiveType::Char:
    case PrimitiveType::Decimal:
        return 0;
    }
    return 0;
}
// Whether the value is one of the enumeration's codes that we can read and write.
bool IsSupportedPrimitive(std::uint8_t code);

// The declared type of a member or of an array's items.
struct TypeSpec {
    BinaryType kind = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32; // Primitive and PrimitiveArray only
    std::string className; // SystemClass and Class: CLR full name ("FighterInfo+Skin", "FighterInfo[]")
    std::string library;   // Class only: the display name of the library that holds the class

    static TypeSpec Primitive(PrimitiveType type) { return Of(BinaryType::Primitive, type); }
    static TypeSpec String() { return Of(BinaryType::String); }
    static TypeSpec Object() { return Of(BinaryType::Object); }
    static TypeSpec SystemClass(std::string className);
    static TypeSpec Class(std::string className, std::string library);
    static TypeSpec ObjectArray() { return Of(BinaryType::ObjectArray); }
    static TypeSpec StringArray() { return Of(BinaryType::StringArray); }
    static TypeSpec PrimitiveArray(PrimitiveType type) { return Of(BinaryType::PrimitiveArray, type); }

    bool operator==(const TypeSpec&) const = default;

private:
    static TypeSpec Of(BinaryType kind, PrimitiveType primitive = PrimitiveType::Int32) {
        TypeSpec t;
        t.kind = kind;
        t.primitive = primitive;
        return t;
    }
};

// "Primitive Int32", "Class FighterInfo[]", ... for error messages.
std::string Describe(const TypeSpec& type);

struct MemberInfo {
    std::string name;
    TypeSpec type;

    bool operator==(const MemberInfo&) const = default;
};

namespace detail {
// Construction that only the reader may use (NrbfReader.cpp).
struct ReaderAccess;
} // namespace detail

// The metadata of a class record, shared by every object of the class. An empty library means the
// system library (mscorlib), which the stream writes as a SystemClass record.
class ClassLayout {
public:
    ClassLayout(std::string name, std::string library, std::vector<MemberInfo> members);

    // Says that every name is valid UTF-8 already (the reader checks a class record's bytes at once).
    class CheckedText {
        friend class ClassLayout;
        friend struct detail::ReaderAccess;
        CheckedText() = default;
    };
    ClassLayout(std::string name, std::string library, std::vector<MemberInfo> members, CheckedText);

    static std::shared_ptr<const ClassLayout> Make(std::string name, std::string library,
                                                   std::vector<MemberInfo> members);
    // An enumeration: the CLR keeps its number in the single field "value__" of the underlying type.
    static std::shared_ptr<const ClassLayout> MakeEnum(std::string name, std::string library,
                                                       PrimitiveType underlying = PrimitiveType::Int32);

    const std::string& Name() const { return name_; }
    const std::string& Library() const { return library_; }
    const std::vector<MemberInfo>& Members() const { return members_; }
    std::size_t MemberCount() const { return members_.size(); }
    // Index of the member with that name, -1 when the class has none.
    int IndexOf(std::string_view member) const;
    // One member "value__" of an integer type: how an enum value is written.
    bool IsEnum() const { return isEnum_; }
    // Whether every name in it (class, library, members, member types) is valid UTF-8, which the
    // stream requires.
    bool HasValidText() const { return validText_; }

    bool operator==(const ClassLayout& other) const;

private:
    std::string name_;
    std::string library_;
    std::vector<MemberInfo> members_;
    bool isEnum_ = false;
    bool validText_ = false;
};

using LayoutPtr = std::shared_ptr<const ClassLayout>;

} // namespace Engine::Nrbf
