// The MS-NRBF reader: one bounds-checked pass over a stream into a Document, with the
// references resolved and the object graph checked. Any malformed stream is a failed read.
//
// Sections, in order:
//   Working storage   Pending, Node, Frame, Scratch (kept per thread between reads)
//   ReaderAccess      what only the reader may build in a document
//   Parser            bytes: U8, Raw, Le32, Count, Lps, RawLps
//                     header and libraries: ReadHeader, ReadLibrary, Define
//                     types: ReadTypeInfo, ReadItemType, ReadPrimitiveType, EnumNumber
//                     classes: ReadClass, CachedLayout, SkipLayout, ReadLayout
//                     values: ReadString, ReadValue, ReadArray
//                     the graph: Resolve (ids to objects), CheckGraph (cycles, depth, size)
//   NrbfReader::Read  a failure to a ReadResult
// The object id table is in NrbfEntryTable.h, the record types in NrbfRecords.h.
#include "serialization/NrbfReader.h"

#include "serialization/FitCache.h"
#include "serialization/NrbfEntryTable.h"
#include "serialization/NrbfRecords.h"
#include "serialization/Utf8.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <forward_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

namespace Engine::Nrbf {

namespace {

using namespace record;
using detail::Entry;
using detail::EntryTable;
using detail::Slot;

// Thrown by Fail and caught in NrbfReader::Read, which copies both fields into the ReadResult. The
// message already ends with the offset as text; the number is kept apart so callers need not parse
// it.
struct ParseError {
    std::string message;
    std::size_t offset;
};

// Two lowercase digits with a leading zero, so 10 gives 0x0a.
std::string Hex(std::uint8_t b) {
    static const char* digits = "0123456789abcdef";
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

// One MemberReference whose target may not have been read yet. ReadValue queues it and Resolve
// overwrites the slot, so both pointers must stay valid until MessageEnd: slot lies in the values
// of an object or array of the document, type in a layout held by layouts_ or in an item type the
// document keeps.
struct Pending {
    Value* slot;
    const TypeSpec* type;
    std::int32_t id;
    // Where the reference record starts, so that a failure found at the end of the stream still
    // points at its cause.
    std::size_t offset;
};

// State of the graph walk for one object or array.
struct Node {
    std::uint8_t state = 0; // 0 new, 1 on the path, 2 done
    // Number of values in the unfolded subtree including the node itself, with shared children
    // counted once per reference. CheckGraph clips the sums at the cap plus one.
    std::uint64_t size = 0;
    std::size_t height = 0;
};

// An object or array that CheckGraph has entered and not finished. The explicit stack of these
// takes the place of call recursion.
struct Frame {
    Node* node;
    std::span<const Value> values;
    // Index of the first value not looked at yet; the walk picks up here when a child is done.
    std::size_t next;
};

// Working storage of a read, kept per thread so that reading a save allocates little beyond the
// document it returns. Emptied after each read; oversized buffers are let go.
struct Scratch {
    // Has to be all None when a read starts. EntryTable::Reset sees to that, not Release, which at
    // most frees the buffer.
    std::vector<Entry> flat;
    std::vector<Slot> slots;
    std::vector<Pending> pending;
    // One entry per class record that brings its own metadata, in stream order; Entry::layout
    // indexes it. Holding the pointers here also keeps the member types alive that Pending entries
    // point to.
    std::vector<LayoutPtr> layouts;
    std::vector<LayoutCache::Library> libraries;
    std::vector<std::string_view> names;
    std::vector<Node> nodes;
    std::vector<Frame> frames;
    // Set by the Parser constructor and cleared by Release. While it is set, Read gives a further
    // read on the same thread a Scratch of its own.
    bool busy = false;

    // clear() destroys the elements but keeps the capacity, so buffers that grew large are swapped
    // with an empty temporary, which frees them. The limit counts elements, not bytes.
    void Release() {
        pending.clear();
        layouts.clear();
        libraries.clear();
        frames.clear();
        constexpr std::size_t keep = 4096;
        if (flat.capacity() > keep) std::vector<Entry>().swap(flat);
        if (slots.capacity() > keep) std::vector<Slot>().swap(slots);
        if (pending.capacity() > keep) std::vector<Pending>().swap(pending);
        if (layouts.capacity() > keep) std::vector<LayoutPtr>().swap(layouts);
        if (libraries.capacity() > keep) std::vector<LayoutCache::Library>().swap(libraries);
        if (names.capacity() > keep) std::vector<std::string_view>().swap(names);
        if (nodes.capacity() > keep) std::vector<Node>().swap(nodes);
        if (frames.capacity() > keep) std::vector<Frame>().swap(frames);
        // Last, because from here on another read may take this storage.
        busy = false;
    }
};

// An array item type of class kind met before in this read: arrays of it share the kept type
// without building its names again.
struct ItemClass {
    std::uint8_t binaryType;
    // Library id as it stands in the stream, 0 for a system class. ReadLibrary refuses id 0, so
    // the two cannot be confused.
    std::int32_t library;
    // Points into the input bytes, which outlive the parser.
    std::string_view name;
    const TypeSpec* kept;
};

// Turn into the std::string / TypeSpec they initialise, without a temporary to move from.
struct InPlace {
    // A view, so the characters must still be there when the conversion runs.
    std::string_view text;
    operator std::string() const { return std::string(text); }
};
struct NoType {
    operator TypeSpec() const { return {}; }
};

} // namespace

namespace detail {
// What only the reader may do: make objects whose values it fills in all itself (they skip the zero
// initialisation), arrays of an item type the document keeps already, and metadata whose names it
// has checked.
struct ReaderAccess {
    // The caller must store a value in each member; the loop in ReadClass does so, with a null
    // placeholder for references.
    static ClassObject& NewObject(Document& document, const LayoutPtr& layout) {
        return document.MakeObject(layout);
    }
    // kept must be a reference that Keep returned for the same document, since the array may go on
    // referring to it.
    static Array& NewArray(Document& document, const TypeSpec& kept, std::size_t length) {
        return document.MakeArray(kept, length);
    }
    static const TypeSpec& Keep(Document& document, TypeSpec type) { return document.Keep(std::move(type)); }
    // Metadata whose names the reader has checked as UTF-8 already.
    static LayoutPtr MakeLayout(std::string_view name, std::string_view library,
                                std::vector<MemberInfo> members) {
        return std::make_shared<const ClassLayout>(InPlace{name}, InPlace{library}, std::move(members),
                                                   ClassLayout::CheckedText{});
    }
};
} // namespace detail

namespace {

using Access = detail::ReaderAccess;

// Reads one stream, once. Parse takes the records in order, building objects and arrays in
// document_ and registering their ids in entries_; references are queued in pending_ because their
// targets may come later. MessageEnd leads to Resolve, which fills them in and checks the graph,
// and the document is then moved out. Errors leave through Fail as a ParseError, and the
// destructor hands the Scratch back on both ways out.
class Parser {
public:
    // The id table's flat part may grow to the stream size plus 16 entries, and to 65536 at most,
    // so a short stream cannot claim a big table with one high id: for 100 bytes growth stops at
    // 116 entries. bytes and options are held by pointer and reference and must outlive the
    // parser.
    Parser(std::span<const std::uint8_t> bytes, const ReadOptions& options, Scratch& scratch)
        : data_(bytes.data()), size_(bytes.size()), options_(options), scratch_(scratch),
          entries_(scratch.flat, scratch.slots,
                   std::min<std::size_t>(bytes.size() + 16, std::size_t{1} << 16)),
          libraries_(scratch.libraries), layouts_(scratch.layouts), pending_(scratch.pending) {
        scratch_.busy = true;
        pending_.clear();
        layouts_.clear();
        libraries_.clear();
    }
    // The order matters: Reset writes to the used part of the flat table, and Release may free
    // that table.
    ~Parser() {
        entries_.Reset();
        scratch_.Release();
    }
    // A copy would share the same Scratch and release it a second time.
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    Document Parse() {
        ReadHeader();
        for (;;) {
            // Offset of the record's type byte, for the error message.
            const std::size_t at = pos_;
            const std::uint8_t type = U8();
            switch (type) {
            case BinaryLibrary:
                ReadLibrary();
                break;
            case ClassWithId:
            case SystemClassWithMembersAndTypes:
            case ClassWithMembersAndTypes:
                // The reference stored in top_ is not used; the object is found through its id.
                ReadClass(type, top_, 0);
                break;
            case BinaryObjectString:
                // The id table keeps a pointer to the Value, so a top-level string needs a home
                // that lasts until Resolve.
                ReadString(Loose());
                break;
            case BinaryArray:
            case ArraySinglePrimitive:
            case ArraySingleObject:
            case ArraySingleString:
                ReadArray(type);
                break;
            case MessageEnd:
                // References can point forward, so they are resolved only once all records have
                // been read.
                Resolve();
                // document_ is a member, which a plain return would copy instead of move.
                return std::move(document_);
            default:
                Unexpected(type, at, "at top level");
            }
        }
    }

private:
    // Kept out of line and marked cold so that building messages adds nothing to the inlined byte
    // readers that call it.
    [[noreturn, gnu::noinline, gnu::cold]] void Fail(std::string message, std::size_t at) const {
        throw ParseError{std::move(message) + " at offset " + std::to_string(at), at};
    }

    [[noreturn, gnu::noinline, gnu::cold]] void Unexpected(std::uint8_t type, std::size_t at,
                                                           const char* where) const {
        Fail(std::string("unexpected record type ") + Hex(type) + " (" + RecordName(type) + ") " + where, at);
    }

    std::size_t Left() const { return size_ - pos_; }

    // Nodes of a forward_list do not move when others are added, so pointers to earlier values
    // stay good.
    Value& Loose() { return loose_.emplace_front(); }

    // Compares with what is left rather than computing pos_ + n, which could overflow for a huge
    // n. pos_ never passes size_, so Left() cannot wrap.
    void Need(std::size_t n) const {
        if (n > Left()) [[unlikely]]
            Truncated(n);
    }

    [[noreturn, gnu::noinline, gnu::cold]] void Truncated(std::size_t n) const {
        Fail("truncated stream: " + std::to_string(n) + " bytes needed, " + std::to_string(Left()) + " left",
             pos_);
    }

    std::uint8_t U8() {
        Need(1);
        return data_[pos_++];
    }

    // Reads n bytes as a little-endian number, zero-extended to 64 bits; signed types get their
    // sign from the caller. A size other than 1, 2, 4 or 8 is skipped over and gives 0.
    std::uint64_t Raw(std::size_t n) {
        Need(n);
        const std::uint8_t* p = data_ + pos_;
        pos_ += n;
        switch (n) {
        case 1:
            return p[0];
        case 2:
            return std::uint64_t{p[0]} | std::uint64_t{p[1]} << 8;
        case 4:
            return Le32(p);
        case 8:
            return Le32(p) | std::uint64_t{Le32(p + 4)} << 32;
        default:
            return 0;
        }
    }

    // Put together byte by byte, so neither the host's byte order nor the alignment of p matters.
    // The caller has checked that four bytes are there.
    static std::uint32_t Le32(const std::uint8_t* p) {
        return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
               std::uint32_t{p[3]} << 24;
    }

    std::int32_t I32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Raw(4))); }

    // A count that must be >= 0 and whose items each take at least minBytes of the rest.
    std::size_t Count(const char* what, std::size_t minBytes) {
        // Errors point at the count itself, not at what follows it.
        const std::size_t at = pos_;
        const std::int32_t n = I32();
        if (n < 0) Fail(std::string(what) + " is negative (" + std::to_string(n) + ")", at);
        const auto count = static_cast<std::size_t>(n);
        // Divides instead of multiplying, so a large count cannot overflow. With 9 bytes left and
        // minBytes 2, a count of 4 passes and 5 fails. This runs before callers reserve memory for
        // the count.
        if (minBytes > 0 && count > Left() / minBytes) {
            Fail(std::string(what) + " " + std::to_string(n) + " exceeds the bytes left", at);
        }
        return count;
    }

    std::string_view Lps() {
        const std::string_view text = RawLps();
        // pos_ is already past the text, so subtracting its size gives the offset of the first
        // character, after the length prefix.
        if (!IsValidUtf8(text)) Fail("string is not valid UTF-8", pos_ - text.size());
        return text;
    }

    // A length-prefixed string whose UTF-8 the caller checks (class metadata: ClassLayout does).
    std::string_view RawLps() {
        const std::size_t at = pos_;
        // The length comes in groups of 7 bits, lowest first, and a set high bit means another
        // byte follows. Bytes ac 02 give 0x2c + (2 << 7) = 44 + 256 = 300.
        std::uint32_t length = 0;
        for (int i = 0; i < 5; ++i) {
            const std::uint8_t b = U8();
            if (i == 4 && (b & 0x80) != 0) Fail("string length prefix longer than 5 bytes", at);
            // Four bytes have given 28 bits, so the fifth may add 3 more; ff ff ff ff 07 is the
            // largest length, 2^31-1.
            if (i == 4 && b > 0x07) Fail("string length prefix beyond 2^31-1", at);
            length |= std::uint32_t{b & 0x7fu} << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        if (length > Left()) {
            Fail("string length " + std::to_string(length) + " beyond the end of the stream", at);
        }
        const auto* begin = data_ + pos_;
        pos_ += length;
        // No copy is made: the view points into the input and is valid as long as the caller's
        // bytes are.
        return {reinterpret_cast<const char*>(begin), length};
    }

    void ReadHeader() {
        const std::size_t at = pos_;
        if (size_ == 0) Fail("empty stream", 0);
        const std::uint8_t type = U8();
        if (type != SerializedStreamHeader) Fail("not an NRBF stream: first record is " + Hex(type), at);
        // Only remembered here; Resolve looks it up once the records it may name have been read.
        rootId_ = I32();
        I32(); // HeaderId: .NET ignores it
        const std::int32_t major = I32();
        const std::int32_t minor = I32();
        if (major != 1 || minor != 0) {
            Fail("unsupported stream version " + std::to_string(major) + "." + std::to_string(minor), at);
        }
    }

    // Called at top level and also from ReadValue, since a library record may stand right before
    // the value that needs it.
    void ReadLibrary() {
        const std::size_t at = pos_;
        const std::int32_t id = I32();
        // Checked as UTF-8 here once, which is why ReadLayout need not look at library names again
        // on its ASCII path.
        std::string_view name = Lps();
        if (id == 0) Fail("library id 0", at);
        for (const auto& lib : libraries_) {
            if (lib.first == id) Fail("library id " + std::to_string(id) + " defined twice", at);
        }
        libraries_.emplace_back(id, name);
    }

    // A library must be defined before the first record that names it; there is no late lookup as
    // there is for object references.
    std::string_view Library(std::int32_t id, std::size_t at) const {
        for (const auto& lib : libraries_) {
            if (lib.first == id) return lib.second;
        }
        Fail("unknown library id " + std::to_string(id), at);
    }

    // Registers an id in the table. target must keep its address until Resolve has run. Id 0 and
    // ids already taken end the read, so each id names one thing.
    void Define(std::int32_t id, const void* target, std::int32_t layout, Entry::Kind kind, std::size_t at) {
        if (id == 0) Fail("object id 0", at);
        if (!entries_.Insert(id, target, layout, kind))
            Fail("object id " + std::to_string(id) + " defined twice", at);
    }

    // The BinaryType and its additional info for one member or array item type. Class names are
    // left to the caller to check as UTF-8 (ClassLayout does for members).
    TypeSpec ReadTypeInfo(std::uint8_t binaryType, std::size_t at) {
        // The result is filled through the overload below, which ReadLayout calls directly on
        // members already in their vector.
        TypeSpec type; // built in place: moving short strings copies them
        ReadTypeInfo(binaryType, at, type);
        return type;
    }

    void ReadTypeInfo(std::uint8_t binaryType, std::size_t at, TypeSpec& type) {
        if (binaryType > 7) Fail("unknown binary type " + std::to_string(binaryType), at);
        type.kind = static_cast<BinaryType>(binaryType);
        switch (type.kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            type.primitive = ReadPrimitiveType();
            break;
        case BinaryType::SystemClass:
            // Not checked as UTF-8 here. For a member, ReadLayout covers it by the ASCII test or
            // HasValidText; ReadItemType reads its class names itself and checks them.
            type.className = RawLps();
            break;
        case BinaryType::Class: {
            type.className = RawLps();
            const std::size_t libAt = pos_;
            const std::int32_t lib = I32();
            type.library = Library(lib, libAt);
            break;
        }
        // The other kinds have no additional info in the stream. SkipLayout has to agree with this
        // switch on how many bytes each kind takes.
        default:
            break;
        }
    }

    // An array's item type, kept by the document; repeated class item types are not built again.
    const TypeSpec& ReadItemType(std::uint8_t binaryType, std::size_t at) {
        // 3 and 4 are SystemClass and Class, the two kinds that carry names. The others are cheap
        // to build, so they skip the lookup below.
        if (binaryType != 3 && binaryType != 4) return Access::Keep(document_, ReadTypeInfo(binaryType, at));
        // Lps rather than RawLps, because no ClassLayout will check this name later.
        const std::string_view name = Lps();
        std::int32_t lib = 0;
        std::string_view library;
        if (binaryType == 4) {
            const std::size_t libAt = pos_;
            lib = I32();
            library = Library(lib, libAt);
        }
        // Until four types have been stored, only the first nextItemClass_ entries are set; after
        // that the whole array is.
        for (std::size_t i = 0; i < std::min(nextItemClass_, itemClasses_.size()); ++i) {
            const ItemClass& known = itemClasses_[i];
            // Comparing the library id is enough, since an id cannot be defined twice within a
            // stream.
            if (known.binaryType == binaryType && known.library == lib && known.name == name)
                return *known.kept;
        }
        const TypeSpec& kept = Access::Keep(
            document_, binaryType == 3 ? TypeSpec::SystemClass(std::string(name))
                                       : TypeSpec::Class(std::string(name), std::string(library)));
        // Works as a ring: the fifth different type has index 4 % 4 = 0 and replaces the oldest.
        // Only the shortcut is lost, as the document still keeps the replaced type.
        itemClasses_[nextItemClass_++ % itemClasses_.size()] = {binaryType, lib, name, &kept};
        return kept;
    }

    PrimitiveType ReadPrimitiveType() {
        const std::size_t at = pos_;
        const std::uint8_t code = U8();
        // Codes that pass here are later given to PrimitiveSize, so the check comes before the
        // cast.
        if (!IsSupportedPrimitive(code)) Fail("unsupported primitive type " + std::to_string(code), at);
        return static_cast<PrimitiveType>(code);
    }

    // The number of an enum value from its raw bits, sign-extended as its integer type declares.
    static std::int64_t EnumNumber(PrimitiveType type, std::uint64_t bits) {
        // The byte ff is -1 for an SByte but 255 for a Byte, which takes the default with its bits
        // zero-extended. An unsigned 64-bit value above 2^63-1 comes out negative.
        switch (type) {
        case PrimitiveType::SByte:
            return static_cast<std::int8_t>(static_cast<std::uint8_t>(bits));
        case PrimitiveType::Int16:
            return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
        case PrimitiveType::Int32:
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
        default:
            return static_cast<std::int64_t>(bits);
        }
    }

    Value ReadPrimitive(PrimitiveType type) { return Value::Primitive(type, Raw(PrimitiveSize(type))); }

    // A class record (01, 04, 05); its value goes into slot.
    void ReadClass(std::uint8_t type, Value& slot, std::size_t depth) {
        // The type byte has been consumed by the caller, so the record starts one byte back.
        const std::size_t at = pos_ - 1;
        // ReadClass and ReadValue call each other for nested objects, depth growing by one each
        // time; this limit bounds the call stack for deeply nested input.
        if (depth > options_.maxDepth) Fail("objects nested too deeply", at);
        const std::int32_t id = I32();
        std::int32_t layoutIndex = -1;
        if (type == ClassWithId) {
            const std::size_t metaAt = pos_;
            const std::int32_t metadataId = I32();
            const Entry* meta = entries_.Find(metadataId);
            // The named record may be any earlier object or enum, including one that was itself a
            // ClassWithId, because each stores the index of its layout. Strings and arrays have -1
            // and are refused.
            if (meta == nullptr || meta->layout < 0) {
                Fail("ClassWithId names unknown metadata id " + std::to_string(metadataId), metaAt);
            }
            layoutIndex = meta->layout;
        } else {
            // Taken before the push, so it is the index the new layout will get.
            layoutIndex = static_cast<std::int32_t>(layouts_.size());
            layouts_.push_back(CachedLayout(type == ClassWithMembersAndTypes));
        }
        // layouts_ may grow while the members are read; the layout itself stays where it is.
        const LayoutPtr& layout = layouts_[static_cast<std::size_t>(layoutIndex)];
        const ClassLayout& info = *layout;
        if (info.IsEnum()) {
            // References may copy the value later, so it needs a lasting home.
            Value& home = &slot == &top_ ? Loose() : slot;
            // The id is registered before the value is read. Nothing looks at home in between, and
            // a failed read ends the parse.
            Define(id, &home, layoutIndex, Entry::Kind::Enum, at);
            const PrimitiveType underlying = info.Members()[0].type.primitive;
            home = Value::Enum(layout, EnumNumber(underlying, Raw(PrimitiveSize(underlying))));
            return;
        }
        ClassObject& object = Access::NewObject(document_, layout);
        // Defined before the members are read, so that a nested ClassWithId may name this very
        // object for its metadata, as the second node of an inline linked list does.
        Define(id, &object, layoutIndex, Entry::Kind::Object, at);
        slot = Value::Ref(object);
        for (std::size_t i = 0; i < info.MemberCount(); ++i) {
            const TypeSpec& member = info.Members()[i].type;
            // Primitive members are bare bytes without a record type in front, their type being
            // known from the layout.
            if (member.kind == BinaryType::Primitive) {
                object.At(i) = ReadPrimitive(member.primitive);
            } else {
                const std::size_t valueAt = pos_;
                // One null is an ordinary null member. With inArray false ReadValue refuses
                // null-run records itself.
                if (ReadValue(member, object.At(i), depth + 1, false) > 1) {
                    Fail("null run in a member value", valueAt);
                }
            }
        }
    }

    // Reads class metadata, or takes an equal layout from the shared cache. The key is the raw
    // bytes of the metadata together with the libraries defined so far, because a library id in
    // those bytes means something only along with that list.
    LayoutPtr CachedLayout(bool withLibrary) {
        LayoutCache* cache = options_.layoutCache;
        if (cache == nullptr) return ReadLayout(withLibrary);
        const std::size_t start = pos_;
        // Only measures and leaves pos_ alone, so on a miss ReadLayout starts from the same place.
        const std::size_t end = SkipLayout(withLibrary);
        if (end != 0) {
            const std::span<const std::uint8_t> record(data_ + start, end - start);
            if (LayoutPtr known = cache->Find(record, libraries_)) {
                pos_ = end; // the same bytes decoded and checked before, under the same libraries
                return known;
            }
        }
        LayoutPtr layout = ReadLayout(withLibrary);
        // Reached only if ReadLayout accepted the metadata, so a later hit can skip its checks.
        cache->Insert({data_ + start, pos_ - start}, libraries_, layout);
        return layout;
    }

    // The end of the class metadata starting at pos_, without checking or decoding it; 0 when it
    // does not even have that shape (ReadLayout then reports what is wrong).
    std::size_t SkipLayout(bool withLibrary) const {
        std::size_t at = pos_;
        // Same prefix decoding as RawLps, but on the local cursor and answering false instead of
        // failing. The length is compared with the bytes left before at moves.
        auto skipLps = [&]() {
            std::uint32_t length = 0;
            for (int i = 0; i < 5; ++i) {
                if (at >= size_) return false;
                const std::uint8_t b = data_[at++];
                length |= std::uint32_t{b & 0x7fu} << (7 * i);
                if ((b & 0x80) == 0) {
                    if (length > size_ - at) return false;
                    at += length;
                    return true;
                }
            }
            return false;
        };
        if (!skipLps() || size_ - at < 4) return 0;
        const auto count = static_cast<std::int32_t>(Le32(data_ + at));
        at += 4;
        // Every member takes at least a name length byte and a type byte, hence the 2. It also
        // bounds the loops below by the stream size.
        if (count < 0 || static_cast<std::size_t>(count) > (size_ - at) / 2) return 0;
        for (std::int32_t i = 0; i < count; ++i) {
            if (!skipLps()) return 0;
        }
        // The type bytes of all members stand together after the names; the additional info
        // follows them, in member order.
        const std::size_t types = at;
        at += static_cast<std::size_t>(count);
        if (at > size_) return 0;
        for (std::int32_t i = 0; i < count; ++i) {
            // The byte counts mirror ReadTypeInfo: one primitive code for 0 and 7, a name for 3, a
            // name and a 4-byte library id for 4.
            switch (data_[types + static_cast<std::size_t>(i)]) {
            case 0:
            case 7:
                ++at;
                break;
            case 3:
                if (!skipLps()) return 0;
                break;
            case 4:
                if (!skipLps()) return 0;
                at += 4;
                break;
            default:
                // Unknown codes also land here and add nothing; the miss they lead to lets
                // ReadLayout report them.
                break;
            }
            if (at > size_) return 0;
        }
        if (withLibrary) at += 4;
        return at <= size_ ? at : 0;
    }

    // Equal names always give equal digests, so the filter in ReadLayout misses no repeat;
    // different names that share one cost only a comparison. For "id" it is 2*7 + 100*3 + 100 =
    // 414, whose low six bits are 30.
    static std::uint32_t NameDigest(std::string_view name) {
        if (name.empty()) return 0;
        return static_cast<std::uint32_t>(name.size() * 7u + static_cast<unsigned char>(name.back()) * 3u +
                                          static_cast<unsigned char>(name[name.size() / 2]));
    }

    LayoutPtr ReadLayout(bool withLibrary) {
        const std::size_t start = pos_;
        const std::string_view name = RawLps();
        // Each member takes at least a name length byte and a type byte.
        const std::size_t count = Count("member count", 2);
        std::vector<std::string_view>& names = scratch_.names;
        // Shared by all class records, so it still holds the names of the previous one.
        names.clear();
        names.reserve(count);
        // Repeated names: a class of a few dozen members compares names only where a 64-bit filter
        // of their digests meets; a big one (crafted input) uses a set, so neither is quadratic.
        std::uint64_t seen = 0;
        std::optional<std::unordered_set<std::string_view>> big;
        if (count > 64) big.emplace().reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = pos_;
            const std::string_view member = RawLps();
            bool repeated = false;
            if (big) {
                repeated = !big->insert(member).second;
            } else {
                // A clear bit proves the name is new. Only when the bit is already set are the
                // earlier names compared, since another name may have set it.
                const std::uint64_t bit = std::uint64_t{1} << (NameDigest(member) & 63);
                if ((seen & bit) != 0)
                    repeated = std::find(names.begin(), names.end(), member) != names.end();
                seen |= bit;
            }
            if (repeated) Fail("member " + std::string(member) + " named twice", at);
            names.push_back(member);
        }
        // Checks all the type bytes at once, so types[i] can be read below without a check of its
        // own.
        Need(count);
        const std::uint8_t* types = data_ + pos_;
        pos_ += count;
        // Each member is built where it stays: moving a short string copies it, and a MemberInfo
        // with a part left to value-initialisation has its hundred bytes zeroed first.
        std::vector<MemberInfo> members;
        members.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
#if defined(__cpp_aggregate_paren_init)
            MemberInfo& member = members.emplace_back(InPlace{names[i]}, NoType{});
#else // older compilers (clang before 16) build it aside and move it
            MemberInfo& member = members.emplace_back(MemberInfo{InPlace{names[i]}, NoType{}});
#endif
            // The additional info is read from pos_ while the type code comes from the block
            // passed above.
            ReadTypeInfo(types[i], pos_, member.type);
        }
        std::string_view library;
        if (withLibrary) {
            const std::size_t at = pos_;
            library = Library(I32(), at);
        }
        // Library names were checked when their records were read; when the record's own bytes are
        // all ASCII, so are the names in it.
        if (IsAscii(data_ + start, pos_ - start)) {
            return Access::MakeLayout(name, library, std::move(members));
        }
        LayoutPtr layout = ClassLayout::Make(std::string(name), std::string(library), std::move(members));
        if (!layout->HasValidText()) Fail("class metadata with names that are not valid UTF-8", start);
        return layout;
    }

    void ReadString(Value& slot) {
        const std::size_t at = pos_ - 1;
        const std::int32_t id = I32();
        const std::string_view text = Lps();
        // Before the text is copied, so the limit also holds back the allocation.
        AddText(text.size(), at);
        slot = Value::String(std::string(text));
        // The table points at the slot the string was just stored in; Resolve copies from there
        // for each reference to this id.
        Define(id, &slot, -1, Entry::Kind::String, at);
    }

    // Running total for the whole read. Resolve adds a string's size again for each reference,
    // because each gets its own copy: 1 MB referenced 100 times counts as 101 MB.
    void AddText(std::size_t bytes, std::size_t at) {
        textBytes_ += bytes;
        if (textBytes_ > options_.maxTextBytes) Fail("too much text", at);
    }

    // One record where a non-primitive value is expected (a member, or an array item when
    // inArray). Returns the number of nulls it stands for (0 for any other value).
    std::size_t ReadValue(const TypeSpec& declared, Value& slot, std::size_t depth, bool inArray) {
        // Repeats only after a library record, which may come before the value; every other record
        // ends the call.
        for (;;) {
            const std::size_t at = pos_;
            const std::uint8_t type = U8();
            switch (type) {
            case BinaryLibrary:
                ReadLibrary();
                continue;
            case ObjectNull:
                slot = Value::Null();
                return 1;
            case ObjectNullMultiple256:
            case ObjectNullMultiple: {
                if (!inArray) Unexpected(type, at, "as a member value");
                // The short form has a one-byte count, the long one an Int32, so only the long one
                // can be negative. Zero is refused in both: returned to ReadArray, it would pass
                // for an ordinary value.
                const std::int64_t n = type == ObjectNullMultiple256 ? U8() : I32();
                if (n <= 0) Fail("null run of " + std::to_string(n), at);
                slot = Value::Null();
                return static_cast<std::size_t>(n);
            }
            case MemberReference: {
                const std::int32_t id = I32();
                if (id <= 0) Fail("reference to non-positive id " + std::to_string(id), at);
                // A placeholder until Resolve. The type check waits as well, since the target may
                // not be known yet, so this case returns without reaching Fits.
                slot = Value::Null();
                pending_.push_back({&slot, &declared, id, at});
                return 0;
            }
            case BinaryObjectString:
                ReadString(slot);
                break;
            case ClassWithId:
            case SystemClassWithMembersAndTypes:
            case ClassWithMembersAndTypes:
                ReadClass(type, slot, depth);
                break;
            case MemberPrimitiveTyped: {
                // A primitive with its own type code is accepted only where the declared type is
                // Object, so no further check against the declaration is needed.
                if (declared.kind != BinaryType::Object)
                    Unexpected(type, at, ("where " + Describe(declared) + " is declared").c_str());
                slot = ReadPrimitive(ReadPrimitiveType());
                return 0;
            }
            case BinaryArray:
            case ArraySinglePrimitive:
            case ArraySingleObject:
            case ArraySingleString:
                Unexpected(type, at, "in place of a value (arrays must be separate records)");
            default:
                Unexpected(type, at, inArray ? "as an array item" : "as a member value");
            }
            // Strings and inline objects or enums come here, having been stored already; a
            // mismatch ends the read.
            if (!fits_.Fits(slot, declared)) Mismatch(slot, declared, at);
            return 0;
        }
    }

    [[noreturn, gnu::noinline, gnu::cold]] void Mismatch(const Value& value, const TypeSpec& declared,
                                                         std::size_t at) const {
        std::string what;
        switch (value.GetKind()) {
        case Value::Kind::Null:
            what = "null";
            break;
        case Value::Kind::Primitive:
            what = "a primitive";
            break;
        case Value::Kind::String:
            what = "a string";
            break;
        case Value::Kind::Enum:
            what = "an enum " + value.EnumLayout()->Name();
            break;
        case Value::Kind::Object:
            what = "an object " + value.AsObject()->ClassName();
            break;
        case Value::Kind::Array:
            what = "an array of " + Describe(value.AsArray()->ItemType());
            break;
        }
        Fail(what + " where " + Describe(declared) + " is declared", at);
    }

    // Called from the top level only. An array inside an object or another array is reached by
    // reference, and ReadValue refuses it inline.
    void ReadArray(std::uint8_t type) {
        const std::size_t at = pos_ - 1;
        const std::int32_t id = I32();
        std::size_t length = 0;
        const TypeSpec* itemType = nullptr;
        if (type == BinaryArray) {
            const std::uint8_t arrayType = U8();
            if (arrayType != 0) Fail("unsupported array type " + std::to_string(arrayType), at);
            const std::int32_t rank = I32();
            if (rank != 1) Fail("unsupported array rank " + std::to_string(rank), at);
            // No check against the bytes left: a null run of a few bytes can stand for many items.
            // For these the caps below are what limits the length.
            length = Count("array length", 0);
            const std::size_t typeAt = pos_;
            itemType = &ReadItemType(U8(), typeAt);
        } else {
            length = Count("array length", 0);
            if (type == ArraySinglePrimitive) {
                itemType = &Access::Keep(document_, TypeSpec::Primitive(ReadPrimitiveType()));
            } else {
                itemType = &Access::Keep(document_,
                                         type == ArraySingleString ? TypeSpec::String() : TypeSpec::Object());
            }
        }
        if (length > options_.maxArrayLength)
            Fail("array length " + std::to_string(length) + " too large", at);
        // Primitive items do take a fixed number of bytes each, so here the length can be checked
        // against the stream. 10 bytes left allow at most two Int32 items.
        if (itemType->kind == BinaryType::Primitive && length > Left() / PrimitiveSize(itemType->primitive)) {
            Fail("array length " + std::to_string(length) + " exceeds the bytes left", at);
        }
        // Summed over all arrays, as many arrays may each stay under maxArrayLength. Both caps are
        // tested before NewArray allocates.
        totalItems_ += length;
        if (totalItems_ > options_.maxTotalItems) Fail("too many array items", at);

        Array& array = Access::NewArray(document_, *itemType, length);
        Define(id, &array, -1, Entry::Kind::Array, at);
        const TypeSpec& item = array.ItemType();
        if (item.kind == BinaryType::Primitive) {
            for (std::size_t i = 0; i < length; ++i)
                array.At(i) = ReadPrimitive(item.primitive);
            return;
        }
        for (std::size_t i = 0; i < length;) {
            const std::size_t itemAt = pos_;
            // A null run consumes one record but covers several items; ReadValue writes only the
            // first slot, and the index then moves on by the returned count.
            const std::size_t nulls = ReadValue(item, array.At(i), 1, true);
            if (nulls == 0) {
                ++i;
            } else if (nulls > length - i) {
                Fail("null run of " + std::to_string(nulls) + " overruns the array (" +
                         std::to_string(length - i) + " items left)",
                     itemAt);
            } else {
                i += nulls;
            }
        }
    }

    // Runs at MessageEnd, when every id is known. Fills in the queued references, looks up the
    // root and has its graph checked, in that order, because the walk must see the final values
    // instead of the null placeholders.
    void Resolve() {
        for (const Pending& p : pending_) {
            const Entry* found = entries_.Find(p.id);
            if (found == nullptr) Fail("reference to undefined id " + std::to_string(p.id), p.offset);
            const Entry& e = *found;
            switch (e.kind) {
            case Entry::Kind::Object:
                *p.slot = Value::Ref(*static_cast<const ClassObject*>(e.target));
                break;
            case Entry::Kind::Array:
                *p.slot = Value::Ref(*static_cast<const Array*>(e.target));
                break;
            case Entry::Kind::Enum:
            case Entry::Kind::String: {
                // Strings and enums are copied by value, unlike objects and arrays, which stay
                // shared. The source is the slot where the record was read, and no pending
                // reference overwrites that one.
                const auto* source = static_cast<const Value*>(e.target);
                if (const std::string* text = source->AsString()) AddText(text->size(), p.offset);
                *p.slot = *source;
                break;
            }
            // Not reached: Find returns no None entry for ids in the flat table, and Define is
            // never called with that kind.
            case Entry::Kind::None:
                break;
            }
            // The check ReadValue put off for references, now that the target's kind and class are
            // known.
            if (!fits_.Fits(*p.slot, *p.type)) Mismatch(*p.slot, *p.type, p.offset);
        }

        const Entry* root = entries_.Find(rootId_);
        // Offset 1 is where the root id stands, right after the header's type byte.
        if (root == nullptr) Fail("root id " + std::to_string(rootId_) + " names no record", 1);
        if (root->kind != Entry::Kind::Object) {
            Fail("root id " + std::to_string(rootId_) + " does not name a class object", 1);
        }
        // The kind was checked just above, which is what makes this cast from void valid.
        const auto* rootObject = static_cast<const ClassObject*>(root->target);
        if (!options_.expectedRootClass.empty() && rootObject->ClassName() != options_.expectedRootClass) {
            Fail("root is a " + rootObject->ClassName() + ", expected a " +
                     std::string(options_.expectedRootClass),
                 1);
        }
        CheckGraph(*rootObject);
        document_.SetRoot(*rootObject);
    }

    // Depth-first walk from the root without recursion: refuses cycles, too deep nesting, and graphs
    // that unfold (shared objects repeated) beyond the cap.
    void CheckGraph(const ClassObject& root) {
        // Objects first, then arrays.
        std::vector<Node>& nodes = scratch_.nodes;
        nodes.assign(document_.ObjectCount() + document_.ArrayCount(), Node{});
        // Index() counts objects and arrays separately, so each group gets its own base in the one
        // buffer.
        Node* objects = nodes.data();
        Node* arrays = nodes.data() + document_.ObjectCount();
        const std::uint64_t cap = options_.maxExpandedValues;
        auto nodeOf = [&](const Value& v) -> std::pair<Node*, std::span<const Value>> {
            if (v.GetKind() == Value::Kind::Object) {
                const ClassObject* o = v.AsObject();
                return {&objects[o->Index()], o->Values()};
            }
            if (v.GetKind() == Value::Kind::Array) {
                const Array* a = v.AsArray();
                return {&arrays[a->Index()], a->Items()};
            }
            return {nullptr, {}};
        };
        std::vector<Frame>& stack = scratch_.frames;
        stack.clear();
        // The root counts as being on the path from the start, so a reference back to it is found
        // as a cycle.
        objects[root.Index()].state = 1;
        stack.push_back({&objects[root.Index()], root.Values(), 0});
        while (!stack.empty()) {
            Frame& top = stack.back();
            // Values that are neither objects nor arrays only count.
            static_assert(Value::Kind::Object > Value::Kind::Enum &&
                          Value::Kind::Array > Value::Kind::Object);
            std::size_t i = top.next;
            const std::size_t end = top.values.size();
            while (i < end && top.values[i].GetKind() < Value::Kind::Object)
                ++i;
            // Adds the plain values just passed over. Clipping at cap + 1 keeps the sum from
            // overflowing while still showing that the cap was exceeded.
            top.node->size = std::min(cap + 1, top.node->size + (i - top.next));
            if (i == end) {
                Node* done = top.node;
                done->state = 2;
                // The node counts itself once, after its values. An array of 10 numbers comes to
                // 11, and an object whose three members all refer to it to 3*11 + 1 = 34.
                done->size += 1;
                done->height += 1;
                stack.pop_back();
                if (!stack.empty()) {
                    Node* parent = stack.back().node;
                    parent->size = std::min(cap + 1, parent->size + done->size);
                    parent->height = std::max(parent->height, done->height);
                }
                continue;
            }
            // Saved before the push below, which may move the frames and leave top dangling.
            top.next = i + 1;
            auto [child, values] = nodeOf(top.values[i]);
            // State 1 means the child is still open further down the stack, so it contains itself.
            if (child->state == 1) Fail("reference cycle", 0);
            // Already measured through another reference: its total is added without walking it
            // again. This keeps the walk linear even when the unfolded size doubles at each level,
            // as with objects that refer twice to the next one.
            if (child->state == 2) {
                top.node->size = std::min(cap + 1, top.node->size + child->size);
                top.node->height = std::max(top.node->height, child->height);
                continue;
            }
            if (stack.size() > options_.maxDepth) Fail("objects nested too deeply", 0);
            child->state = 1;
            stack.push_back({child, values, 0});
        }
        // Tested once at the end, as clipped sizes carry an excess up to the root.
        if (objects[root.Index()].size > cap) Fail("object graph too large when unfolded", 0);
    }

    const std::uint8_t* data_;
    std::size_t size_;
    // Next byte to read, never beyond size_; it moves only after a length has been checked.
    std::size_t pos_ = 0;
    const ReadOptions& options_;
    Document document_;
    std::int32_t rootId_ = 0;
    Scratch& scratch_;
    // Refers to the flat and slots vectors of scratch_, and its targets point into document_ and
    // loose_.
    EntryTable entries_;
    std::vector<LayoutCache::Library>& libraries_;
    std::vector<LayoutPtr>& layouts_;
    std::forward_list<Value> loose_;       // top-level strings and enums
    std::array<ItemClass, 4> itemClasses_; // the first nextItemClass_ (at most 4) are set
    std::size_t nextItemClass_ = 0;
    Value top_; // where a top-level object's reference goes (nobody reads it)
    std::vector<Pending>& pending_;
    FitCache fits_;
    std::size_t totalItems_ = 0;
    std::size_t textBytes_ = 0;
};

} // namespace

// Does not throw for a malformed stream: the failure comes back as error and offset with an empty
// document. Other exceptions, such as a failed allocation, pass through to the caller.
ReadResult NrbfReader::Read(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
    ReadResult result;
    thread_local Scratch shared;
    std::unique_ptr<Scratch> own; // only for a read started while this thread's is busy
    if (shared.busy) own = std::make_unique<Scratch>();
    try {
        // Declared inside the try block, so its destructor has given the Scratch back before the
        // handler runs.
        Parser parser(bytes, options, own ? *own : shared);
        result.document = parser.Parse();
    } catch (const ParseError& e) {
        result.document.Clear();
        result.error = e.message;
        result.offset = e.offset;
    }
    return result;
}

} // namespace Engine::Nrbf
