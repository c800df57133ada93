/*
 * Saves and loads the time of last activity as a one-member MS-NRBF record. Serialize and
 * Deserialize first try a direct path that puts the text between two constant pieces of stream, or
 * checks those pieces and takes the text out; when it declines, they use the general writer or
 * reader, which also supply the error messages. The pieces come from TheLayout, which learns them
 * from SerializeGeneral on first use.
 */
#include "game/GameSaveTimeData.h"

#include "game/Game.h"
#include "game/SaveClasses.h"
#include "serialization/LengthPrefix.h"
#include "serialization/NrbfReader.h"
#include "serialization/NrbfWriter.h"
#include "serialization/Utf8.h"

#include <algorithm>
#include <cstring>

namespace Belmaro {

namespace Nrbf = Engine::Nrbf;

namespace {

const SaveClasses& Classes() {
    static const SaveClasses classes;
    return classes;
}

// The stream this build writes is fixed but for the text: everything up to the text's length
// and everything after the text, learnt once from the general writer (and checked on a second
// text), so the bytes are the general writer's to the byte. Texts beyond the cap, or not
// UTF-8, and any other stream go the general way.
constexpr size_t MaxText = 1 << 20;
struct Layout {
    bool ok = false;
    std::vector<std::uint8_t> head, tail;
};

// Runs once and keeps its outcome: if learning fails, `ok` stays false and both direct paths
// decline from then on. It has to call SerializeGeneral, because Serialize would come back here
// while the static is still being initialised.
const Layout& TheLayout() {
    static const Layout layout = [] {
        Layout l;
        std::vector<std::uint8_t> empty, one;
        std::string error;
        if (!GameSaveTimeData{""}.SerializeGeneral(empty, error) ||
            !GameSaveTimeData{"x"}.SerializeGeneral(one, error))
            return l;
        if (one.size() != empty.size() + 1) return l;
        // The streams for "" and "x" first differ at the length byte, 00 against 01. The head is
        // what precedes it; the tail follows it directly in the first stream and one byte later,
        // after the x, in the second.
        const size_t at =
            static_cast<size_t>(std::mismatch(empty.begin(), empty.end(), one.begin()).first - empty.begin());
        if (at >= empty.size() || empty[at] != 0 || one[at] != 1 || one[at + 1] != 'x') return l;
        l.head.assign(empty.begin(), empty.begin() + static_cast<std::ptrdiff_t>(at));
        l.tail.assign(empty.begin() + static_cast<std::ptrdiff_t>(at) + 1, empty.end());
        // The tail must be the same in both streams, or something other than the text depends on
        // its length.
        l.ok = std::equal(l.tail.begin(), l.tail.end(), one.begin() + static_cast<std::ptrdiff_t>(at) + 2);
        return l;
    }();
    return layout;
}

bool WriteFast(const GameSaveTimeData& t, std::vector<std::uint8_t>& out) {
    const Layout& l = TheLayout();
    // These checks come before `out` is touched, so a refusal leaves it unchanged for the general
    // writer.
    if (!l.ok || t.LastActive.size() > MaxText || !Nrbf::IsValidUtf8(t.LastActive)) return false;
    out.clear();
    // Five bytes is the longest length prefix a 32-bit length can need.
    out.reserve(l.head.size() + 5 + t.LastActive.size() + l.tail.size());
    out.insert(out.end(), l.head.begin(), l.head.end());
    const size_t at = out.size();
    out.resize(at + Nrbf::LengthPrefixSize(t.LastActive.size()));
    Nrbf::PutLengthPrefix(out.data() + at, static_cast<std::uint32_t>(t.LastActive.size()));
    out.insert(out.end(), t.LastActive.begin(), t.LastActive.end());
    out.insert(out.end(), l.tail.begin(), l.tail.end());
    return true;
}

std::optional<GameSaveTimeData> ReadFast(std::span<const std::uint8_t> bytes) {
    const Layout& l = TheLayout();
    // The shortest possible stream has a one-byte length and no text. This also keeps the
    // comparison with the head inside the input.
    if (!l.ok || bytes.size() < l.head.size() + 1 + l.tail.size()) return std::nullopt;
    if (!std::equal(l.head.begin(), l.head.end(), bytes.begin())) return std::nullopt;
    const std::uint8_t* p = bytes.data() + l.head.size();
    std::uint32_t n = 0;
    if (!Nrbf::ReadLengthPrefix(p, bytes.data() + bytes.size(), n)) return std::nullopt;
    const size_t at = static_cast<size_t>(p - bytes.data());
    // The sizes must add up exactly, which rules out trailing bytes and keeps both the text and
    // the tail comparison in range.
    if (n > MaxText || bytes.size() != at + n + l.tail.size()) return std::nullopt;
    // A length of 5 fits in one byte, 05, but could also be spelt 85 00; the size computed for 5
    // is then 1 against 2 bytes read.
    if (Nrbf::LengthPrefixSize(n) != at - l.head.size())
        return std::nullopt; // a padded length: the general reader decides
    if (!std::equal(l.tail.begin(), l.tail.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at + n)))
        return std::nullopt;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data() + at), n);
    if (!Nrbf::IsValidUtf8(text)) return std::nullopt;
    GameSaveTimeData t;
    t.LastActive = std::string(text);
    return t;
}

} // namespace

// Takes the text form of the game's current value, so the record does not follow later changes.
GameSaveTimeData GameSaveTimeData::Collect() {
    GameSaveTimeData t;
    t.LastActive = Game::LastTimeActive.ToString();
    return t;
}

// A leftover message from an earlier call is cleared on the direct path too, so `error` is empty
// after that success.
bool GameSaveTimeData::Serialize(std::vector<std::uint8_t>& out, std::string& error) const {
    if (WriteFast(*this, out)) {
        error.clear();
        return true;
    }
    return SerializeGeneral(out, error);
}

// Builds a document with one root object and has it encoded. Since the direct path's pieces are
// learnt from this output, a change made here reaches both paths.
bool GameSaveTimeData::SerializeGeneral(std::vector<std::uint8_t>& out, std::string& error) const {
    Nrbf::Document doc;
    Nrbf::ClassObject& root = doc.NewObject(Classes().gameSaveTimeData);
    doc.SetRoot(root);
    if (!root.Set("LastActive", Nrbf::Value::String(LastActive))) {
        error = "GameSaveTimeData does not match its saved class layout";
        return false;
    }
    return Nrbf::NrbfWriter::Write(doc, out, error);
}

std::optional<GameSaveTimeData> GameSaveTimeData::Deserialize(std::span<const std::uint8_t> bytes,
                                                              std::string& error,
                                                              std::vector<std::string>* missing) {
    // Cleared up front because a direct read adds nothing to it: a stream that matches the layout
    // has its one member.
    if (missing) missing->clear();
    // The layout this build writes, read directly; anything else through the general reader.
    if (std::optional<GameSaveTimeData> fast = ReadFast(bytes)) {
        error.clear();
        return fast;
    }
    return DeserializeGeneral(bytes, error, missing);
}

std::optional<GameSaveTimeData> GameSaveTimeData::DeserializeGeneral(std::span<const std::uint8_t> bytes,
                                                                     std::string& error,
                                                                     std::vector<std::string>* missing) {
    if (missing) missing->clear();
    const std::optional<Nrbf::ReadResult> result = SaveClasses::ReadRecord(bytes, TypeName, error);
    if (!result) return std::nullopt;
    const Nrbf::ClassObject* root = result->document.Root();
    GameSaveTimeData t;
    // Three outcomes are kept apart: a wrong type fails the read, a missing member keeps the
    // default and is reported, and a null text succeeds without being listed as missing.
    Nrbf::Lookup<const std::string*> v = root->GetString("LastActive");
    if (v.status == Nrbf::LookupStatus::WrongType) {
        error = "Member LastActive of GameSaveTimeData has an unexpected type";
        return std::nullopt;
    }
    // A null text reads as empty, like a missing one.
    if (v.Ok() && v.value) t.LastActive = *v.value;
    if (v.status == Nrbf::LookupStatus::Missing && missing) missing->push_back("LastActive");
    error.clear();
    return t;
}

} // namespace Belmaro
