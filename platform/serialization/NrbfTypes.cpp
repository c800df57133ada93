/*
 * Puts names to the type codes of the stream, builds the declared types of members and items, and
 * gathers a class's name, library and members into a layout that its objects share. A layout works
 * out two facts once, at construction: whether it has the shape of an enum and whether its texts
 * are valid UTF-8. Later code asks for those flags instead of testing the strings again. Make and
 * MakeEnum hand layouts out as shared pointers to const, so one layout can serve many objects and
 * enum values.
 */
#include "serialization/NrbfTypes.h"

#include "serialization/Utf8.h"

#include <utility>

namespace Engine::Nrbf {

std::string_view ToString(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Boolean:
        return "Boolean";
    case PrimitiveType::Byte:
        return "Byte";
    case PrimitiveType::Char:
        return "Char";
    case PrimitiveType::Decimal:
        return "Decimal";
    case PrimitiveType::Double:
        return "Double";
    case PrimitiveType::Int16:
        return "Int16";
    case PrimitiveType::Int32:
        return "Int32";
    case PrimitiveType::Int64:
        return "Int64";
    case PrimitiveType::SByte:
        return "SByte";
    case PrimitiveType::Single:
        return "Single";
    case PrimitiveType::TimeSpan:
        return "TimeSpan";
    case PrimitiveType::DateTime:
        return "DateTime";
    case PrimitiveType::UInt16:
        return "UInt16";
    case PrimitiveType::UInt32:
        return "UInt32";
    case PrimitiveType::UInt64:
        return "UInt64";
    }
    // Reached only by a number outside the enumeration, such as a cast from 4.
    return "?";
}

bool IsSupportedPrimitive(std::uint8_t code) {
    switch (code) {
    case 1:
    case 2:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
        return true;
    default:
        // The default also refuses 0, the unused 4 and everything above 16.
        return false; // Char and Decimal are variable-length texts; never used by our records
    }
}

TypeSpec TypeSpec::SystemClass(std::string className) {
    TypeSpec t;
    t.kind = BinaryType::SystemClass;
    t.className = std::move(className);
    return t;
}

TypeSpec TypeSpec::Class(std::string className, std::string library) {
    TypeSpec t;
    t.kind = BinaryType::Class;
    t.className = std::move(className);
    t.library = std::move(library);
    return t;
}

std::string Describe(const TypeSpec& type) {
    switch (type.kind) {
    case BinaryType::Primitive:
        return "Primitive " + std::string(ToString(type.primitive));
    case BinaryType::String:
        return "String";
    case BinaryType::Object:
        return "Object";
    case BinaryType::SystemClass:
        return "SystemClass " + type.className;
    case BinaryType::Class:
        return "Class " + type.className;
    case BinaryType::ObjectArray:
        return "ObjectArray";
    case BinaryType::StringArray:
        return "StringArray";
    case BinaryType::PrimitiveArray:
        return "PrimitiveArray " + std::string(ToString(type.primitive));
    }
    return "?";
}

namespace {
// Boolean and Char are left out, so a class whose "value__" has one of those types does not count
// as an enum.
bool IsIntegerType(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
        return true;
    default:
        return false;
    }
}
} // namespace

ClassLayout::ClassLayout(std::string name, std::string library, std::vector<MemberInfo> members, CheckedText)
    : name_(std::move(name)), library_(std::move(library)), members_(std::move(members)) {
    // Reads members_ and not the parameter, which has been moved from by now. The size test comes
    // first because members_[0] must exist.
    isEnum_ = members_.size() == 1 && members_[0].name == "value__" &&
              members_[0].type.kind == BinaryType::Primitive && IsIntegerType(members_[0].type.primitive);
    // Taken on the caller's word; nothing is tested on this path.
    validText_ = true;
}

ClassLayout::ClassLayout(std::string name, std::string library, std::vector<MemberInfo> members)
    : ClassLayout(std::move(name), std::move(library), std::move(members), CheckedText{}) {
    // Replaces the true that the delegated constructor has just set. Once one text fails, the
    // short circuit skips the remaining checks.
    validText_ = IsValidUtf8(name_) && IsValidUtf8(library_);
    for (const MemberInfo& m : members_) {
        validText_ =
            validText_ && IsValidUtf8(m.name) && IsValidUtf8(m.type.className) && IsValidUtf8(m.type.library);
    }
}

std::shared_ptr<const ClassLayout> ClassLayout::Make(std::string name, std::string library,
                                                     std::vector<MemberInfo> members) {
    return std::make_shared<const ClassLayout>(std::move(name), std::move(library), std::move(members));
}

std::shared_ptr<const ClassLayout> ClassLayout::MakeEnum(std::string name, std::string library,
                                                         PrimitiveType underlying) {
    // With an underlying type that is not an integer the layout is still made, but IsEnum() is
    // false and the writer rejects values of it.
    return Make(std::move(name), std::move(library), {{"value__", TypeSpec::Primitive(underlying)}});
}

int ClassLayout::IndexOf(std::string_view member) const {
    for (std::size_t i = 0; i < members_.size(); ++i) {
        // With duplicate names the first one wins.
        if (members_[i].name == member) return static_cast<int>(i);
    }
    return -1;
}

bool ClassLayout::operator==(const ClassLayout& other) const {
    // Member order counts. The writer relies on this equality to let one class description stand
    // for another layout object.
    return name_ == other.name_ && library_ == other.library_ && members_ == other.members_;
}

} // namespace Engine::Nrbf
