/*
 * Walks a stream once from the front and keeps what it can of the root object. SalvageRoot passes
 * the header and the libraries, reads the root's class record (names, then kinds, then the extra
 * type data), and only then the values, whose layout depends on all of these. Every read goes
 * through one Cursor. The first read that fails ends the walk, and the members gathered until then
 * are still returned.
 */
#include "serialization/NrbfSalvage.h"

#include "serialization/NrbfRecords.h"

#include <cstring>

namespace Engine::Nrbf {

namespace {

using namespace record;

// Keeps at_ <= bytes_.size() at all times, so the subtraction bytes_.size() - at_ cannot wrap. A
// read that returns false may already have consumed bytes: Text stays behind its length prefix
// when the text itself does not fit.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Offset() const { return at_; }
    bool Byte(std::uint8_t& out) {
        if (at_ >= bytes_.size()) return false;
        out = bytes_[at_++];
        return true;
    }
    bool Int32(std::int32_t& out) {
        if (bytes_.size() - at_ < 4) return false;
        // Built byte by byte, lowest first, so the result does not depend on the host's byte order
        // or on alignment.
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t{bytes_[at_ + static_cast<std::size_t>(i)]} << (8 * i);
        at_ += 4;
        out = static_cast<std::int32_t>(v);
        return true;
    }
    bool Skip(std::size_t n) {
        if (bytes_.size() - at_ < n) return false;
        at_ += n;
        return true;
    }
    // A 7-bit length (at most 5 bytes, below 2^31), then that many bytes.
    bool Text(std::string& out) {
        // Each byte gives 7 bits, lowest group first, and its high bit says that another follows:
        // ac 02 is 44 + (2 << 7) = 300. A sixth byte would need shift 35 and is refused.
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            std::uint8_t b = 0;
            if (shift > 28 || !Byte(b)) return false;
            length |= std::uint32_t{b & 0x7fu} << shift;
            if ((b & 0x80) == 0) break;
        }
        // Checked before assign, so a damaged length cannot cause a large allocation; texts over 1
        // MiB are refused even when the bytes are there.
        if (length > bytes_.size() - at_ || length > (1u << 20)) return false;
        out.assign(reinterpret_cast<const char*>(bytes_.data() + at_), length);
        at_ += length;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

constexpr std::int32_t kMaxMembers = 4096;

std::size_t PrimitiveBytes(std::uint8_t code) {
    switch (code) {
    case 1:
    case 2:
    case 10:
        return 1; // Boolean, Byte, SByte
    case 7:
    case 14:
        return 2; // Int16, UInt16
    case 8:
    case 11:
    case 15:
        return 4; // Int32, Single, UInt32
    case 6:
    case 9:
    case 12:
    case 13:
    case 16:
        return 8;
    default:
        return 0; // Char, Decimal, or not a primitive: not readable
    }
}

} // namespace

Salvage SalvageRoot(std::span<const std::uint8_t> bytes) {
    Salvage s;
    Cursor in(bytes);
    // Returns a copy of s as filled so far, so the class name and the members read before the
    // failure survive. stoppedAt is the cursor's position at that moment.
    auto stop = [&](const char* why) {
        s.stoppedBecause = why;
        s.stoppedAt = in.Offset();
        return s;
    };
    std::uint8_t record = 0;
    if (!in.Byte(record) || record != SerializedStreamHeader || !in.Skip(16)) return stop("no stream header");
    // Libraries come before the root's class record.
    for (;;) {
        if (!in.Byte(record)) return stop("the stream ends before the root object");
        if (record == ClassWithMembersAndTypes) break;
        std::int32_t id = 0;
        std::string name;
        if (record != BinaryLibrary || !in.Int32(id) || !in.Text(name))
            return stop("no class record for the root");
    }
    std::int32_t id = 0, count = 0;
    if (!in.Int32(id) || !in.Text(s.className)) return stop("the root's class name is damaged");
    // The count sizes the three vectors below, so it is limited before they are allocated.
    if (!in.Int32(count) || count < 0 || count > kMaxMembers)
        return stop("the root's member count is damaged");
    s.declaredMembers = static_cast<std::size_t>(count);
    std::vector<std::string> names(s.declaredMembers);
    for (std::string& name : names)
        if (!in.Text(name)) return stop("a member name of the root is damaged");
    std::vector<std::uint8_t> kinds(s.declaredMembers), primitives(s.declaredMembers, 0);
    for (std::uint8_t& kind : kinds)
        if (!in.Byte(kind) || kind > 7) return stop("a member type of the root is damaged");
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        std::string className;
        std::int32_t library = 0;
        // Kinds 0 and 7 are followed by a primitive code, 3 by a class name, 4 by a class name and
        // a library id, the others by nothing. The names and ids are not kept, but they must be
        // consumed or every later read would start at the wrong byte.
        const bool ok = kinds[i] == 0 || kinds[i] == 7 ? in.Byte(primitives[i])
                        : kinds[i] == 3                ? in.Text(className)
                        : kinds[i] == 4                ? in.Text(className) && in.Int32(library)
                                                       : true;
        if (!ok) return stop("a member type of the root is damaged");
    }
    std::int32_t library = 0;
    if (!in.Int32(library)) return stop("the root's class record is cut short");

    for (std::size_t i = 0; i < names.size(); ++i) {
        SalvagedMember m;
        m.name = names[i];
        if (kinds[i] == 0) {
            // Size 0 means that the length of the value is unknown here, so the start of the next
            // member cannot be found and the walk has to end.
            const std::size_t size = PrimitiveBytes(primitives[i]);
            const std::size_t before = in.Offset();
            if (size == 0 || !in.Skip(size)) return stop("a value of the root is cut short");
            const std::uint8_t* v = bytes.data() + before;
            // Primitives other than Boolean, Int32 and Single are skipped by size and keep
            // Kind::Other. They are still added, so members[i] always matches the i-th declared
            // name.
            if (primitives[i] == 1) {
                m.kind = SalvagedMember::Kind::Bool;
                m.boolValue = v[0] != 0;
            } else if (primitives[i] == 8 || primitives[i] == 11) {
                const std::uint32_t raw = std::uint32_t{v[0]} | std::uint32_t{v[1]} << 8 |
                                          std::uint32_t{v[2]} << 16 | std::uint32_t{v[3]} << 24;
                if (primitives[i] == 8) {
                    m.kind = SalvagedMember::Kind::Int32;
                    m.intValue = static_cast<std::int32_t>(raw);
                } else {
                    m.kind = SalvagedMember::Kind::Single;
                    // Copies the bit pattern instead of converting the number: raw 0x3f800000
                    // becomes 1.0f.
                    std::memcpy(&m.floatValue, &raw, sizeof m.floatValue);
                }
            }
        } else {
            // Any other member is a record: a string, a null, or a reference to a later object.
            if (!in.Byte(record)) return stop("a value of the root is cut short");
            std::int32_t ref = 0;
            if (record == ObjectNull) {
                m.kind = SalvagedMember::Kind::Null;
            } else if (record == MemberReference) {
                // The id is read only to move past it; the member stays Kind::Other.
                if (!in.Int32(ref)) return stop("a value of the root is cut short");
            } else if (record == BinaryObjectString && kinds[i] == 1) {
                if (!in.Int32(ref) || !in.Text(m.text)) return stop("a text of the root is damaged");
                m.kind = SalvagedMember::Kind::Text;
            } else {
                return stop("a value of the root is not of its declared kind");
            }
        }
        // Reached only once the whole value was read, so a member cut off halfway is never listed.
        s.members.push_back(std::move(m));
    }
    return s;
}

} // namespace Engine::Nrbf
