/*
 * Walks a Document graph breadth-first and writes it as one binary stream. Run writes the root
 * first, then drains a queue that WriteValue fills whenever an object or array is met for the
 * first time, so nested targets become forward references rather than recursion. Ids for objects,
 * arrays, strings, enum values and libraries come from one counter, so the order of Lookup,
 * LibraryId and NextNumber calls decides the bytes and must not be rearranged. Errors are thrown
 * as WriteError from any depth and turned into a false result in Write. Tables and buffers live in
 * a Scratch that one Emitter holds at a time.
 */
#include "serialization/NrbfWriter.h"

#include "serialization/FitCache.h"
#include "serialization/LengthPrefix.h"
#include "serialization/NrbfRecords.h"
#include "serialization/Utf8.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine::Nrbf {

namespace {

using namespace record;

// Internal to this writer: Write catches it and passes the message on, while other exceptions,
// such as a failed allocation, go through to the caller.
struct WriteError {
    std::string message;
};

// The name is borrowed from a layout or type of the document. The id and the written flag are
// separate because a library can be numbered well before its record goes out, as happens with the
// root's.
struct Library {
    const std::string* name;
    std::int32_t id;
    bool written;
};

// A class already described in the stream, with the id of the object or enum value whose record
// carried the description. Later instances refer to that id.
struct Metadata {
    const ClassLayout* layout;
    std::int32_t id;
};

// Working storage of a write, kept per thread so that writing allocates nothing once warm. Emptied
// after each write; oversized buffers are let go.
struct Scratch {
    // Ids by ClassObject::Index(), with 0 for an object not yet numbered; arrayIds does the same
    // for arrays.
    std::vector<std::int32_t> objectIds;
    std::vector<std::int32_t> arrayIds;
    // Targets still to be written, as (is an array, index in the document).
    std::vector<std::pair<bool, std::size_t>> queue;
    std::vector<Library> libraries;
    std::vector<Metadata> metadata;
    bool busy = false;

    // The limit counts elements, not bytes. Swapping with an empty temporary gives the memory
    // back, which clear() would not do. Smaller buffers keep their capacity, and the next Emitter
    // resets their contents before using them.
    void Release() {
        constexpr std::size_t keep = 4096;
        if (objectIds.capacity() > keep) std::vector<std::int32_t>().swap(objectIds);
        if (arrayIds.capacity() > keep) std::vector<std::int32_t>().swap(arrayIds);
        if (queue.capacity() > keep) std::vector<std::pair<bool, std::size_t>>().swap(queue);
        if (libraries.capacity() > keep) std::vector<Library>().swap(libraries);
        if (metadata.capacity() > keep) std::vector<Metadata>().swap(metadata);
        busy = false;
    }
};

// Good for one write: construct it, call Run once and let it go. The destructor hands the Scratch
// back, also when Run throws.
class Emitter {
public:
    // out's current bytes are room to write over (a buffer reused for every save needs no growing
    // or clearing); it is cut to what was written at the end.
    Emitter(const Document& document, std::vector<std::uint8_t>& out, Scratch& scratch)
        : document_(document), out_(out), scratch_(scratch), objectIds_(scratch.objectIds),
          arrayIds_(scratch.arrayIds), queue_(scratch.queue), libraries_(scratch.libraries),
          metadata_(scratch.metadata) {
        // From here a second Write on this thread sees the storage as taken and uses its own.
        scratch_.busy = true;
        objectIds_.assign(document.ObjectCount(), 0);
        arrayIds_.assign(document.ArrayCount(), 0);
        queue_.clear();
        libraries_.clear();
        metadata_.clear();
        // From here on out_.size() means room, not content; the written bytes are those before p_.
        // With an empty buffer both pointers are equal, so the first Room call grows it.
        p_ = out_.data();
        end_ = p_ + out_.size();
    }
    ~Emitter() { scratch_.Release(); }
    Emitter(const Emitter&) = delete;
    Emitter& operator=(const Emitter&) = delete;

    void Run() {
        const ClassObject* root = document_.Root();
        if (root == nullptr) throw WriteError{"the document has no root"};
        // Index() is only meaningful in the tables of the owning document, so ownership is checked
        // before any id is looked up.
        CheckOwned(*root);
        // The counter starts at 1 and nothing has been numbered before, so the root gets id 1.
        const std::int32_t rootId = Lookup(root, objectIds_[root->Index()]).first;
        // .NET numbers the root's library right after the root, before writing anything.
        if (!root->Layout().Library().empty()) LibraryId(root->Layout().Library());

        U8(SerializedStreamHeader);
        I32(rootId);
        I32(-1);
        I32(1);
        I32(0);
        WriteObject(*root, rootId);
        // The queue grows while it is drained, hence the index instead of an iterator and the copy
        // of the entry instead of a reference: a push inside WriteObject or WriteArray may move
        // the storage.
        for (std::size_t next = 0; next < queue_.size(); ++next) {
            const auto [isArray, index] = queue_[next];
            if (isArray) {
                WriteArray(document_.ArrayAt(index), arrayIds_[index]);
            } else {
                WriteObject(document_.ObjectAt(index), objectIds_[index]);
            }
        }
        U8(MessageEnd);
        // Drops the unused room. Until this line out_ may still end in bytes of an earlier write.
        out_.resize(static_cast<std::size_t>(p_ - out_.data()));
    }

private:
    // Makes sure n more bytes fit; the Put functions then write without checking.
    void Room(std::size_t n) {
        if (static_cast<std::size_t>(end_ - p_) < n) [[unlikely]]
            Enlarge(n);
    }

    // Resizing can move the bytes, so the position is kept as an offset and both pointers are set
    // again. With 100 bytes used, a size of 100 and n = 4, the new size is max(200, 2152) = 2152,
    // so small streams grow once instead of many times.
    [[gnu::noinline]] void Enlarge(std::size_t n) {
        const auto used = static_cast<std::size_t>(p_ - out_.data());
        out_.resize(std::max<std::size_t>(2 * out_.size(), used + n + 2048));
        p_ = out_.data() + used;
        end_ = out_.data() + out_.size();
    }

    void PutU8(std::uint8_t b) { *p_++ = b; }

    // The n low bytes of bits, little-endian.
    void PutRaw(std::uint64_t bits, std::size_t n) {
        // Sizes 1, 4 and 8 have direct paths; others take the loop, where bits 0x0102 with n = 2
        // give the bytes 02 01 and n = 0 writes nothing. n must not exceed 8, since shifting by 64
        // or more is undefined.
        switch (n) {
        case 1:
            p_[0] = static_cast<std::uint8_t>(bits);
            break;
        case 4:
            Le32(p_, static_cast<std::uint32_t>(bits));
            break;
        case 8:
            Le32(p_, static_cast<std::uint32_t>(bits));
            Le32(p_ + 4, static_cast<std::uint32_t>(bits >> 32));
            break;
        default:
            for (std::size_t i = 0; i < n; ++i)
                p_[i] = static_cast<std::uint8_t>(bits >> (8 * i));
        }
        p_ += n;
    }

    // Negative ids go out in two's complement, so -1 becomes four FF bytes.
    void PutI32(std::int32_t v) {
        Le32(p_, static_cast<std::uint32_t>(v));
        p_ += 4;
    }

    void U8(std::uint8_t b) {
        Room(1);
        PutU8(b);
    }

    void Raw(std::uint64_t bits, std::size_t n) {
        Room(n);
        PutRaw(bits, n);
    }

    // Built from shifts, so the result depends neither on the byte order of the machine nor on the
    // alignment of p.
    static void Le32(std::uint8_t* p, std::uint32_t v) {
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        p[2] = static_cast<std::uint8_t>(v >> 16);
        p[3] = static_cast<std::uint8_t>(v >> 24);
    }

    void I32(std::int32_t v) { Raw(static_cast<std::uint32_t>(v), 4); }

    // For text no layout has checked: string values, library names and the class names of array
    // item types.
    void Lps(std::string_view text) {
        if (!IsValidUtf8(text)) throw WriteError{"string is not valid UTF-8"};
        CheckedLps(text);
    }

    // Text known to be valid UTF-8 (class and member names, checked when the layout was made).
    void CheckedLps(std::string_view text) {
        // Beyond this limit the length could not be held by a signed 32-bit count; the cast below
        // relies on it.
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw WriteError{"string too long"};
        }
        // Exact room: a buffer reused for the same save never grows (growing clears the new bytes).
        Room(LengthPrefixSize(text.size()) + text.size());
        p_ = PutLengthPrefix(p_, static_cast<std::uint32_t>(text.size()));
        // The data pointer of an empty view may be null, which memcpy does not allow even for zero
        // bytes.
        if (!text.empty()) std::memcpy(p_, text.data(), text.size());
        p_ += text.size();
    }

    bool Fits(const Value& value, const TypeSpec& type) { return fits_.Fits(value, type); }

    // Must run before the object's Index() is used on objectIds_, where a foreign index would pick
    // another object's slot or run past the end.
    void CheckOwned(const ClassObject& object) const {
        if (!document_.Owns(object)) throw WriteError{"reference to an object of another document"};
    }

    void CheckOwned(const Array& array) const {
        if (!document_.Owns(array)) throw WriteError{"reference to an array of another document"};
    }

    // .NET's id lookup: every lookup of a reference object takes a number, except a repeat of the
    // object looked up last; a new object gets the number, a known one keeps its id.
    std::pair<std::int32_t, bool> Lookup(const void* key, std::int32_t& id) {
        // The id is a slot in the id tables and is filled in here. Looking up A, A, B, A from a
        // counter of 1 gives ids 1, 1, 2, 1 and leaves the counter at 4: the last lookup of A uses
        // up number 3 without assigning it, so gaps in the ids are normal.
        if (key == previous_ && id != 0) return {id, false};
        const std::int32_t fresh = NextNumber();
        const bool isNew = id == 0;
        if (isNew) id = fresh;
        previous_ = key;
        return {id, isNew};
    }

    // Refuses before the counter could overflow, which also keeps the negated ids of enum values
    // in range.
    std::int32_t NextNumber() {
        if (counter_ == std::numeric_limits<std::int32_t>::max()) throw WriteError{"too many objects"};
        return counter_++;
    }

    // The library's entry, numbered when first met.
    Library& LibraryOf(const std::string& name) {
        // Comparing addresses first saves the text comparison when the same string object comes
        // back. The returned reference holds only until another library is added, because the
        // vector may then move.
        for (Library& lib : libraries_) {
            if (lib.name == &name || *lib.name == name) return lib;
        }
        const std::int32_t id = NextNumber();
        // Numbering a library ends the run of repeats: the next lookup takes a number even if it
        // is for the same object as before.
        previous_ = nullptr;
        libraries_.push_back({&name, id, false});
        return libraries_.back();
    }

    // Can number a library without writing its record; EmitLibrary still writes the record later,
    // under the same id.
    std::int32_t LibraryId(const std::string& name) { return LibraryOf(name).id; }

    // Writes the library record before the first record that names it.
    std::int32_t EmitLibrary(const std::string& name) {
        // A class type with an empty library name cannot be written, because its record must name
        // a library id.
        if (name.empty()) throw WriteError{"a class type without a library"};
        // The reference stays valid to the end, since nothing below adds to libraries_.
        Library& lib = LibraryOf(name);
        if (!lib.written) {
            lib.written = true;
            U8(BinaryLibrary);
            I32(lib.id);
            Lps(name);
        }
        return lib.id;
    }

    // checked: the names are known to be UTF-8 (a layout's, which checks them when made).
    void AdditionalInfo(const TypeSpec& type, bool checked) {
        // Only these kinds need more than their kind byte; for the rest nothing is written.
        switch (type.kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            U8(static_cast<std::uint8_t>(type.primitive));
            break;
        case BinaryType::SystemClass:
            checked ? CheckedLps(type.className) : Lps(type.className);
            break;
        case BinaryType::Class:
            checked ? CheckedLps(type.className) : Lps(type.className);
            I32(LibraryId(type.library)); // written before the record by the caller
            break;
        default:
            break;
        }
    }

    // The id is that of the instance being written, not of the class. The caller writes the member
    // values straight after this header.
    void ClassHeader(const ClassLayout& layout, std::int32_t id) {
        // .NET describes a class once and refers to that record after; usually the very same layout
        // object, else an equal one.
        const Metadata* known = nullptr;
        // Identity is tried on all entries before the costly comparison by content. Both passes
        // are linear in the number of distinct classes written so far.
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
            // One byte for the record type and two ids of four bytes.
            Room(9);
            PutU8(ClassWithId);
            PutI32(id);
            PutI32(known->id);
            return;
        }
        if (!layout.HasValidText())
            throw WriteError{"class " + layout.Name() + " has names that are not UTF-8"};
        const bool system = layout.Library().empty();
        // Every library the record names goes out before its first byte; emitted from
        // AdditionalInfo, a library record would land in the middle of the class record.
        if (!system) EmitLibrary(layout.Library());
        for (const MemberInfo& m : layout.Members()) {
            if (m.type.kind == BinaryType::Class) EmitLibrary(m.type.library);
        }
        U8(system ? SystemClassWithMembersAndTypes : ClassWithMembersAndTypes);
        I32(id);
        CheckedLps(layout.Name());
        I32(static_cast<std::int32_t>(layout.MemberCount()));
        // The description is stored by column: all names, then all kind bytes, then the extra
        // info. An Int32 member followed by a String member gives two names, two kind bytes and
        // one extra byte, for the Int32.
        for (const MemberInfo& m : layout.Members())
            CheckedLps(m.name);
        Room(layout.MemberCount());
        for (const MemberInfo& m : layout.Members())
            PutU8(static_cast<std::uint8_t>(m.type.kind));
        for (const MemberInfo& m : layout.Members())
            AdditionalInfo(m.type, true);
        if (!system) I32(LibraryId(layout.Library()));
        // This instance becomes the one that later instances of the class refer to. The layout is
        // borrowed, so it must stay alive until the write ends.
        metadata_.push_back({&layout, id});
    }

    void WriteObject(const ClassObject& object, std::int32_t id) {
        const ClassLayout& layout = object.Layout();
        // ClassHeader casts the member count to 32 bits and relies on this check.
        if (layout.MemberCount() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw WriteError{"too many members"};
        }
        ClassHeader(layout, id);
        const std::vector<MemberInfo>& members = layout.Members();
        // Values pair with members by position, so both must have the same length.
        const std::span<const Value> values = object.Values();
        const std::size_t count = members.size();
        for (std::size_t i = 0; i < count; ++i) {
            const TypeSpec& type = members[i].type;
            const Value& value = values[i];
            // Primitive members are bare bytes without a tag, as their type is in the class
            // description. A value of another size would shift everything after it, so kind and
            // type must match exactly, and null is refused too.
            if (type.kind == BinaryType::Primitive) {
                if (value.GetKind() != Value::Kind::Primitive || value.GetPrimitiveType() != type.primitive) {
                    Misfit(layout, members[i]);
                }
                Raw(value.Bits(), PrimitiveSize(type.primitive));
                continue;
            }
            if (!Fits(value, type)) Misfit(layout, members[i]);
            WriteValue(value);
        }
    }

    // Never returns, so no byte of a wrong value is written. Kept out of line so that building the
    // message does not weigh on the member loop.
    [[noreturn, gnu::noinline, gnu::cold]] static void Misfit(const ClassLayout& layout,
                                                              const MemberInfo& member) {
        throw WriteError{layout.Name() + "." + member.name + " holds a value that does not fit " +
                         Describe(member.type)};
    }

    // Call only for Kind::Enum; for other kinds EnumClass() is null.
    void WriteEnum(const Value& value) {
        const ClassLayout& layout = *value.EnumClass();
        if (!layout.IsEnum()) throw WriteError{"enum value of a class that is not an enum: " + layout.Name()};
        // With the counter at 7 the value gets id -7 and the counter moves to 8. Further values of
        // the class then name -7 in their ClassWithId record.
        const std::int32_t id = -NextNumber(); // value types take negative ids and are written in place
        ClassHeader(layout, id);
        // Cuts the 64-bit number to the size of the enum's underlying type: -1 over Int32 goes out
        // as four FF bytes.
        Raw(value.Bits(), PrimitiveSize(layout.Members()[0].type.primitive));
    }

    // A non-primitive slot: member of a non-primitive type, or an item of an array of references.
    void Reference(std::int32_t id) {
        // One byte for the record type and four for the id. The target's own record may come later
        // in the stream, once the queue reaches it.
        Room(5);
        PutU8(MemberReference);
        PutI32(id);
    }

    void WriteValue(const Value& value) {
        switch (value.GetKind()) {
        case Value::Kind::Null:
            U8(ObjectNull);
            break;
        case Value::Kind::Primitive:
            // The slot's declared type does not say which primitive this is, so the value carries
            // its own type byte.
            U8(MemberPrimitiveTyped);
            U8(static_cast<std::uint8_t>(value.GetPrimitiveType()));
            Raw(value.Bits(), PrimitiveSize(value.GetPrimitiveType()));
            break;
        case Value::Kind::String: {
            // The id starts at 0 for each string, so every string value is new and is written in
            // full, even when its text occurred before.
            std::int32_t id = 0;
            Lookup(&value, id);
            U8(BinaryObjectString);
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
            // Queued only when first numbered, so each target is written once and cycles in the
            // graph come to an end.
            if (isNew) queue_.push_back({false, object.Index()});
            Reference(id);
            break;
        }
        case Value::Kind::Array: {
            const Array& array = *value.AsArray();
            CheckOwned(array);
            const auto [id, isNew] = Lookup(&array, arrayIds_[array.Index()]);
            if (isNew) queue_.push_back({true, array.Index()});
            Reference(id);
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
        // Primitive items are packed without tags, and the merging of null runs below does not
        // apply to them.
        case BinaryType::Primitive: {
            U8(ArraySinglePrimitive);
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
            U8(ArraySingleString);
            I32(id);
            I32(length);
            break;
        case BinaryType::Object:
            U8(ArraySingleObject);
            I32(id);
            I32(length);
            break;
        default:
            // As in ClassHeader, the library record has to precede the first byte of the record
            // that names it.
            if (item.kind == BinaryType::Class) EmitLibrary(item.library);
            U8(BinaryArray);
            I32(id);
            U8(0); // Single: one dimension, lower bound 0
            I32(1);
            I32(length);
            U8(static_cast<std::uint8_t>(item.kind));
            // The item type belongs to the array, not to a layout, so its class name is still to
            // be checked.
            AdditionalInfo(item, false);
            break;
        }
        const auto items = array.Items();
        for (std::size_t i = 0; i < items.size();) {
            // Nulls are counted ahead and written as one record: three in a row become a single
            // record with count 3 and i moves on by 3. A run of up to 255 fits the one-byte count,
            // while 256 or more take four bytes. Nulls skip the Fits check.
            if (items[i].IsNull()) {
                std::size_t run = 1;
                while (i + run < items.size() && items[i + run].IsNull())
                    ++run;
                if (run == 1) {
                    U8(ObjectNull);
                } else if (run < 256) {
                    U8(ObjectNullMultiple256);
                    U8(static_cast<std::uint8_t>(run));
                } else {
                    U8(ObjectNullMultiple);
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

    const Document& document_;
    std::vector<std::uint8_t>& out_;
    Scratch& scratch_;
    std::vector<std::int32_t>& objectIds_;
    std::vector<std::int32_t>& arrayIds_;
    std::vector<std::pair<bool, std::size_t>>& queue_;
    std::vector<Library>& libraries_;
    std::vector<Metadata>& metadata_;
    FitCache fits_;
    // Starts at 1 because 0 in the id tables means not numbered.
    std::int32_t counter_ = 1;
    // The target looked up last; only compared, never followed.
    const void* previous_ = nullptr;
    std::uint8_t* p_ = nullptr;   // next byte to write
    std::uint8_t* end_ = nullptr; // end of the room in out_
};

} // namespace

bool NrbfWriter::Write(const Document& document, std::vector<std::uint8_t>& out, std::string& error) {
    thread_local Scratch shared;
    std::unique_ptr<Scratch> own; // only for a write started while this thread's is busy
    if (shared.busy) own = std::make_unique<Scratch>();
    try {
        // The temporary Emitter is destroyed at the end of this statement or while the exception
        // unwinds, so the Scratch is free again before the handler runs.
        Emitter(document, out, own ? *own : shared).Run();
        error.clear();
        return true;
    } catch (const WriteError& e) {
        // A failed write leaves part of a stream followed by old bytes, so the buffer is emptied
        // instead of being handed back.
        out.clear();
        error = e.message;
        return false;
    }
}

} // namespace Engine::Nrbf
