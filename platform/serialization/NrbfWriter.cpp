#include "serialization/NrbfWriter.h"

#include "serialization/FitCache.h"
#include "serialization/Utf8.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

namespace Engine::Nrbf {

namespace {

struct WriteError {
    std::string message;
};

class Emitter {
public:
    Emitter(const Document& document, std::vector<std::uint8_t>& out)
        : document_(document), out_(out), objectIds_(document.ObjectCount(), 0),
          arrayIds_(document.ArrayCount(), 0) {
        queue_.reserve(document.ObjectCount() + document.ArrayCount());
        metadata_.reserve(16);
        libraries_.reserve(4);
    }

    void Run() {
        const ClassObject* root = document_.Root();
        if (root == nullptr) throw WriteError{"the document has no root"};
        CheckOwned(*root);
        const std::int32_t rootId = Lookup(root, objectIds_[root->Index()]).first;
        // .NET numbers the root's library right after the root, before writing anything.
        if (!root->Layout().Library().empty()) LibraryId(root->Layout().Library());

        U8(0x00);
        I32(rootId);
        I32(-1);
        I32(1);
        I32(0);
        WriteObject(*root, rootId);
        for (std::size_t next = 0; next < queue_.size(); ++next) {
            const auto [isArray, index] = queue_[next];
            if (isArray) {
                WriteArray(document_.ArrayAt(index), arrayIds_[index]);
            } else {
                WriteObject(document_.ObjectAt(index), objectIds_[index]);
            }
        }
        U8(0x0b);
        out_.resize(used_);
    }

private:
    // Room for n more bytes; the caller fills them. out_ is kept larger than what is written and cut
    // to size at the end.
    std::uint8_t* Grow(std::size_t n) {
        if (used_ + n > out_.size()) out_.resize(std::max<std::size_t>(2 * out_.size(), used_ + n + 2048));
        std::uint8_t* p = out_.data() + used_;
        used_ += n;
        return p;
    }

    void U8(std::uint8_t b) { *Grow(1) = b; }

    void Raw(std::uint64_t bits, std::size_t n) {
        std::uint8_t* p = Grow(n);
        switch (n) {
        case 1:
            p[0] = static_cast<std::uint8_t>(bits);
            break;
        case 4:
            Le32(p, static_cast<std::uint32_t>(bits));
            break;
        case 8:
            Le32(p, static_cast<std::uint32_t>(bits));
            Le32(p + 4, static_cast<std::uint32_t>(bits >> 32));
            break;
        default:
            for (std::size_t i = 0; i < n; ++i)
                p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
        }
    }

    static void Le32(std::uint8_t* p, std::uint32_t v) {
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        p[2] = static_cast<std::uint8_t>(v >> 16);
        p[3] = static_cast<std::uint8_t>(v >> 24);
    }

    void I32(std::int32_t v) { Raw(static_cast<std::uint32_t>(v), 4); }

    void Lps(std::string_view text) {
        if (!IsValidUtf8(text)) throw WriteError{"string is not valid UTF-8"};
        CheckedLps(text);
    }

    // Text known to be valid UTF-8 (class and member names, checked when the layout was made).
    void CheckedLps(std::string_view text) {
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw WriteError{"string too long"};
        }
        auto n = static_cast<std::uint32_t>(text.size());
        while (n >= 0x80) {
            U8(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        U8(static_cast<std::uint8_t>(n));
        if (!text.empty()) std::memcpy(Grow(text.size()), text.data(), text.size());
    }

    bool Fits(const Value& value, const TypeSpec& type) { return fits_.Fits(value, type); }

    void CheckOwned(const ClassObject& object) const {
        if (!document_.Owns(object)) throw WriteError{"reference to an object of another document"};
    }

    void CheckOwned(const Array& array) const {
        if (!document_.Owns(array)) throw WriteError{"reference to an array of another document"};
    }

    // .NET's id lookup: every lookup of a reference object takes a number, except a repeat of the
    // object looked up last; a new object gets the number, a known one keeps its id.
    std::pair<std::int32_t, bool> Lookup(const void* key, std::int32_t& id) {
        if (key == previous_ && id != 0) return {id, false};
        const std::int32_t fresh = NextNumber();
        const bool isNew = id == 0;
        if (isNew) id = fresh;
        previous_ = key;
        return {id, isNew};
    }

    std::int32_t NextNumber() {
        if (counter_ == std::numeric_limits<std::int32_t>::max()) throw WriteError{"too many objects"};
        return counter_++;
    }

    std::int32_t LibraryId(const std::string& name) {
        for (const auto& lib : libraries_) {
            if (*lib.name == name) return lib.id;
        }
        const std::int32_t id = NextNumber();
        previous_ = nullptr;
        libraries_.push_back({&name, id, false});
        return id;
    }

    // Writes the library record before the first record that names it.
    std::int32_t EmitLibrary(const std::string& name) {
        if (name.empty()) throw WriteError{"a class type without a library"};
        const std::int32_t id = LibraryId(name);
        for (auto& lib : libraries_) {
            if (lib.id == id && !lib.written) {
                lib.written = true;
                U8(0x0c);
                I32(id);
                Lps(name);
            }
        }
        return id;
    }

    void AdditionalInfo(const TypeSpec& type) {
        switch (type.kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            U8(static_cast<std::uint8_t>(type.primitive));
            break;
        case BinaryType::SystemClass:
            Lps(type.className);
            break;
        case BinaryType::Class:
            Lps(type.className);
            I32(LibraryId(type.library)); // written before the record by the caller
            break;
        default:
            break;
        }
    }

    void ClassHeader(const ClassLayout& layout, std::int32_t id) {
        // .NET describes a class once and refers to that record after; usually the very same layout
        // object, else an equal one.
        const Metadata* known = nullptr;
        for (const auto& meta : metadata_) {
            if (meta.layout == &layout) {
                known = &meta;
                break;
            }
        }
        for (std::size_t i = 0; known == nullptr && i < metadata_.size(); ++i) {
            if (*metadata_[i].layout == layout) known = &metadata_[i];
        }
        if (known != nullptr) {
            U8(0x01);
            I32(id);
            I32(known->id);
            return;
        }
        if (!layout.HasValidText())
            throw WriteError{"class " + layout.Name() + " has names that are not UTF-8"};
        const bool system = layout.Library().empty();
        if (!system) EmitLibrary(layout.Library());
        for (const MemberInfo& m : layout.Members()) {
            if (m.type.kind == BinaryType::Class) EmitLibrary(m.type.library);
        }
        U8(system ? 0x04 : 0x05);
        I32(id);
        CheckedLps(layout.Name());
        I32(static_cast<std::int32_t>(layout.MemberCount()));
        for (const MemberInfo& m : layout.Members())
            CheckedLps(m.name);
        for (const MemberInfo& m : layout.Members())
            U8(static_cast<std::uint8_t>(m.type.kind));
        for (const MemberInfo& m : layout.Members())
            AdditionalInfo(m.type);
        if (!system) I32(LibraryId(layout.Library()));
        metadata_.push_back({&layout, id});
    }

    void WriteObject(const ClassObject& object, std::int32_t id) {
        const ClassLayout& layout = object.Layout();
        if (layout.MemberCount() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw WriteError{"too many members"};
        }
        ClassHeader(layout, id);
        for (std::size_t i = 0; i < layout.MemberCount(); ++i) {
            const MemberInfo& member = layout.Members()[i];
            const Value& value = object.At(i);
            if (!Fits(value, member.type)) {
                throw WriteError{layout.Name() + "." + member.name + " holds a value that does not fit " +
                                 Describe(member.type)};
            }
            if (member.type.kind == BinaryType::Primitive) {
                Raw(value.Bits(), PrimitiveSize(member.type.primitive));
            } else {
                WriteValue(value);
            }
        }
    }

    void WriteEnum(const Value& value) {
        const ClassLayout& layout = *value.EnumClass();
        if (!layout.IsEnum()) throw WriteError{"enum value of a class that is not an enum: " + layout.Name()};
        const std::int32_t id = -NextNumber(); // value types take negative ids and are written in place
        ClassHeader(layout, id);
        Raw(static_cast<std::uint64_t>(*value.AsEnum()), PrimitiveSize(layout.Members()[0].type.primitive));
    }

    // A non-primitive slot: member of a non-primitive type, or an item of an array of references.
    void WriteValue(const Value& value) {
        switch (value.GetKind()) {
        case Value::Kind::Null:
            U8(0x0a);
            break;
        case Value::Kind::Primitive:
            U8(0x08);
            U8(static_cast<std::uint8_t>(value.GetPrimitiveType()));
            Raw(value.Bits(), PrimitiveSize(value.GetPrimitiveType()));
            break;
        case Value::Kind::String: {
            std::int32_t id = 0;
            Lookup(&value, id);
            U8(0x06);
            I32(id);
            Lps(*value.AsString());
            break;
        }
        case Value::Kind::Enum:
            WriteEnum(value);
            break;
        case Value::Kind::Object: {
            const ClassObject& object = *value.AsObject();
            CheckOwned(object);
            const auto [id, isNew] = Lookup(&object, objectIds_[object.Index()]);
            if (isNew) queue_.push_back({false, object.Index()});
            U8(0x09);
            I32(id);
            break;
        }
        case Value::Kind::Array: {
            const Array& array = *value.AsArray();
            CheckOwned(array);
            const auto [id, isNew] = Lookup(&array, arrayIds_[array.Index()]);
            if (isNew) queue_.push_back({true, array.Index()});
            U8(0x09);
            I32(id);
            break;
        }
        }
    }

    void WriteArray(const Array& array, std::int32_t id) {
        const TypeSpec& item = array.ItemType();
        if (array.Size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw WriteError{"array too long"};
        }
        const auto length = static_cast<std::int32_t>(array.Size());
        switch (item.kind) {
        case BinaryType::Primitive: {
            U8(0x0f);
            I32(id);
            I32(length);
            U8(static_cast<std::uint8_t>(item.primitive));
            const std::size_t size = PrimitiveSize(item.primitive);
            for (const Value& v : array.Items()) {
                if (!v.Fits(item)) throw WriteError{"array item does not fit " + Describe(item)};
                Raw(v.Bits(), size);
            }
            return;
        }
        case BinaryType::String:
            U8(0x11);
            I32(id);
            I32(length);
            break;
        case BinaryType::Object:
            U8(0x10);
            I32(id);
            I32(length);
            break;
        default:
            if (item.kind == BinaryType::Class) EmitLibrary(item.library);
            U8(0x07);
            I32(id);
            U8(0); // Single: one dimension, lower bound 0
            I32(1);
            I32(length);
            U8(static_cast<std::uint8_t>(item.kind));
            AdditionalInfo(item);
            break;
        }
        const auto items = array.Items();
        for (std::size_t i = 0; i < items.size();) {
            if (items[i].IsNull()) {
                std::size_t run = 1;
                while (i + run < items.size() && items[i + run].IsNull())
                    ++run;
                if (run == 1) {
                    U8(0x0a);
                } else if (run < 256) {
                    U8(0x0d);
                    U8(static_cast<std::uint8_t>(run));
                } else {
                    U8(0x0e);
                    I32(static_cast<std::int32_t>(run));
                }
                i += run;
                continue;
            }
            if (!Fits(items[i], item)) throw WriteError{"array item does not fit " + Describe(item)};
            WriteValue(items[i]);
            ++i;
        }
    }

    struct Library {
        const std::string* name;
        std::int32_t id;
        bool written;
    };
    struct Metadata {
        const ClassLayout* layout;
        std::int32_t id;
    };

    const Document& document_;
    std::vector<std::uint8_t>& out_;
    std::vector<std::int32_t> objectIds_;
    std::vector<std::int32_t> arrayIds_;
    std::vector<std::pair<bool, std::size_t>> queue_;
    std::vector<Library> libraries_;
    std::vector<Metadata> metadata_;
    FitCache fits_;
    std::int32_t counter_ = 1;
    const void* previous_ = nullptr;
    std::size_t used_ = 0;
};

} // namespace

bool NrbfWriter::Write(const Document& document, std::vector<std::uint8_t>& out, std::string& error) {
    out.clear();
    try {
        Emitter(document, out).Run();
        error.clear();
        return true;
    } catch (const WriteError& e) {
        out.clear();
        error = e.message;
        return false;
    }
}

} // namespace Engine::Nrbf
