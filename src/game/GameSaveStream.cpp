/*
 * Converts a GameSaveData to MS-NRBF bytes and back in one forward pass, with record numbers found
 * by counting. Write adds up the stream's size, makes the room and fills it through Out; Read
 * walks the same order through In and gives nothing when a fixed part, an id or the end differs.
 * Both take names and type bytes from the blocks B() builds once. A changed member or order
 * therefore has to be carried through four places together: Blocks, the size sum, Write and Read.
 */
#include "game/GameSaveStream.h"

#include "game/GameSaveData.h"
#include "game/SaveClasses.h"
#include "serialization/LengthPrefix.h"
#include "serialization/Utf8.h"

#include <cstring>
#include <limits>
#include <string_view>

namespace Belmaro::GameSaveStream {

namespace {

using Classes = SaveClasses;
using Bytes = std::vector<std::uint8_t>;

// Record numbers as .NET gives them: the root is 1, its library 2, the date text 3, the
// fighter array 4; then the fighters, their outfit arrays, the outfits, and one number per
// outfit's enum value (written negated), in that order.
// Far inside the general reader's caps (items, expanded values, text): a stream beyond them is
// left to it, so both readers take and refuse the same streams.
constexpr std::int32_t MaxFighters = 1 << 16, MaxSkins = 1 << 18;
// Read alone applies these three caps. Write has wider limits of its own, so a record between the
// two is written here but left to the general reader on the way back.
constexpr size_t MaxText = 1 << 20;

// With two fighters owning 3 and 1 outfits, the fighters are 5 and 6, their arrays 7 and 8, the
// outfits 9 to 12, and the enum values 13 to 16, written as -13 to -16.
constexpr std::int32_t RootId = 1, LibraryId = 2, TextId = 3, FightersId = 4, FirstFighterId = 5;

// The buffer grows before its data pointer is taken, because resize may move the bytes.
void PutLps(Bytes& b, std::string_view text) {
    const size_t at = b.size();
    b.resize(at + Engine::Nrbf::LengthPrefixSize(text.size()));
    Engine::Nrbf::PutLengthPrefix(b.data() + at, static_cast<std::uint32_t>(text.size()));
    b.insert(b.end(), text.begin(), text.end());
}

// Low byte first. The shift is done on the unsigned value, so -1 comes out as ff ff ff ff.
void PutI32(Bytes& b, std::int32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}

// The fixed parts of the stream. A class record is "05 id" then the block; an array record
// "07 id 00 01000000 length" then the block.
struct Blocks {
    // This block holds its own record byte and id, since both are constant; the class blocks start
    // after the id, which their caller writes.
    Bytes library;      // 0c 02000000 name: the game's own library
    Bytes rootClass;    // after "05 01000000"
    Bytes fighterClass; // after "05 id"
    Bytes skinClass;    // after "05 id"
    Bytes outfitClass;  // after "05 -id"
    Bytes fighterArray; // item type, after the length
    Bytes skinArray;    // item type, after the length

    // Member names, type bytes and extra type information are three parallel lists in each class
    // block. They must keep the order in which Write puts the values, because the values
    // themselves carry no names.
    Blocks() {
        library.push_back(0x0c);
        PutI32(library, LibraryId);
        PutLps(library, Classes::DefaultLibrary);

        const char* bools[] = {"MusicEnabled", "SoundsEnabled", "HapticsEnabled"};
        const char* ints[] = {"Coins",
                              "CachedCoins",
                              "CurrentLevel",
                              "LevelHealth",
                              "LevelDamage",
                              "LevelCritical",
                              "CollectedVaultKeys",
                              "NextVaultEnemyInterval",
                              "CurrentlyUnlockedFighterId",
                              "CurrentFighter",
                              "CurrentFighterVisual",
                              "NextToUnlockOutfitId",
                              "NextToUnlockOutfitFighterId"};
        const std::string fighterArrayName = std::string(Classes::FighterInfoName) + "[]";
        const std::string skinArrayName = std::string(Classes::SkinName) + "[]";
        Bytes& r = rootClass;
        PutLps(r, Classes::GameSaveDataName);
        // The member count: 3 switches, the text, 13 integers, 2 floats, RateUsClicked and the
        // fighter array make 21. It must equal the number of names and of type bytes that follow.
        PutI32(r, 21);
        for (const char* n : bools)
            PutLps(r, n);
        PutLps(r, "LastTimeActive");
        for (const char* n : ints)
            PutLps(r, n);
        PutLps(r, "OutfitProgress");
        PutLps(r, "FighterUnlockProgress");
        PutLps(r, "RateUsClicked");
        PutLps(r, "Fighters");
        r.insert(r.end(), {0, 0, 0, 1}); // primitive x3, string
        // The 13 integers, 2 floats and last switch are primitives too, so they share type byte 0;
        // which primitive each one is comes in the next list.
        r.insert(r.end(), 13 + 2 + 1, 0);
        r.push_back(4); // class
        // Extra information is given for primitives and the array's class only. The text has none,
        // so the 13 integer codes follow the three Boolean codes directly.
        r.insert(r.end(), {1, 1, 1});
        r.insert(r.end(), 13, 8);       // Int32
        r.insert(r.end(), {11, 11, 1}); // Single x2, Boolean
        PutLps(r, fighterArrayName);
        // The first library id completes the type of the Fighters member; the second names the
        // library of the root class itself.
        PutI32(r, LibraryId);
        PutI32(r, LibraryId);

        Bytes& f = fighterClass;
        PutLps(f, Classes::FighterInfoName);
        PutI32(f, 3);
        PutLps(f, "Unlocked");
        PutLps(f, "Id");
        PutLps(f, "Skins");
        // Unlocked and Id are primitives and Skins is a class; 1 and 8 then say Boolean and Int32.
        // The array's class name and library complete the third member.
        f.insert(f.end(), {0, 0, 4, 1, 8});
        PutLps(f, skinArrayName);
        PutI32(f, LibraryId);
        PutI32(f, LibraryId);

        Bytes& s = skinClass;
        PutLps(s, Classes::SkinName);
        PutI32(s, 5);
        for (const char* n : {"Unlocked", "Id", "Viewed", "Hidden", "OutfitType"})
            PutLps(s, n);
        // Four primitives and one class, then Boolean, Int32, Boolean, Boolean for the four.
        // OutfitType counts as a class because .NET stores an enum member as an object of its own.
        s.insert(s.end(), {0, 0, 0, 0, 4, 1, 8, 1, 1});
        PutLps(s, Classes::OutfitTypeName);
        PutI32(s, LibraryId);
        PutI32(s, LibraryId);

        Bytes& o = outfitClass;
        PutLps(o, Classes::OutfitTypeName);
        PutI32(o, 1);
        // The enum object has a single Int32 member under the name .NET gives an enum's underlying
        // field.
        PutLps(o, "value__");
        o.insert(o.end(), {0, 8});
        PutI32(o, LibraryId);

        fighterArray.push_back(4);
        PutLps(fighterArray, Classes::FighterInfoName);
        PutI32(fighterArray, LibraryId);
        skinArray.push_back(4);
        PutLps(skinArray, Classes::SkinName);
        PutI32(skinArray, LibraryId);
    }
};

// Built on the first call and constant afterwards, so Write and Read compare against the very same
// bytes.
const Blocks& B() {
    static const Blocks blocks;
    return blocks;
}

// Writes into room made beforehand: the size of the whole stream is known from the record.
class Out {
public:
    // Nothing here checks for room: the caller must supply a buffer that holds everything it is
    // going to write.
    explicit Out(std::uint8_t* p) : p_(p) {}
    std::uint8_t* at() const { return p_; }
    void U8(std::uint8_t v) { *p_++ = v; }
    void Bool(bool v) { *p_++ = v ? 1 : 0; }
    void I32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        p_[0] = static_cast<std::uint8_t>(u);
        p_[1] = static_cast<std::uint8_t>(u >> 8);
        p_[2] = static_cast<std::uint8_t>(u >> 16);
        p_[3] = static_cast<std::uint8_t>(u >> 24);
        p_ += 4;
    }
    // Copies the bit pattern, so negative zero and NaN values survive unchanged.
    void F32(float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        I32(static_cast<std::int32_t>(u));
    }
    void Block(const Bytes& b) {
        std::memcpy(p_, b.data(), b.size());
        p_ += b.size();
    }
    void Lps(std::string_view text) {
        p_ = Engine::Nrbf::PutLengthPrefix(p_, static_cast<std::uint32_t>(text.size()));
        // An empty view may hold a null pointer, which memcpy does not allow even for zero bytes.
        if (!text.empty()) std::memcpy(p_, text.data(), text.size());
        p_ += text.size();
    }
    void Ref(std::int32_t id) {
        U8(0x09);
        I32(id);
    }
    // "07 id 00 01000000 length" and the item type.
    void ArrayHead(std::int32_t id, std::int32_t length, const Bytes& item) {
        U8(0x07);
        I32(id);
        U8(0);
        I32(1);
        I32(length);
        Block(item);
    }
    // A class record the first time, then a reference to that first record's id.
    void ClassHead(std::int32_t id, std::int32_t first, const Bytes& block) {
        // For fighters 5, 6 and 7 the first gets the full description and the others become "01 06
        // 05" and "01 07 05", with each number as four bytes. The full record must come first,
        // since the short ones point back to it.
        if (id == first) {
            U8(0x05);
            I32(id);
            Block(block);
        } else {
            U8(0x01);
            I32(id);
            I32(first);
        }
    }

private:
    std::uint8_t* p_;
};

// Reads the exact layout; any difference makes the read give up (ok() false) without reading
// past the end.
class In {
public:
    explicit In(std::span<const std::uint8_t> b) : p_(b.data()), end_(b.data() + b.size()) {}
    bool ok() const { return ok_; }
    bool AtEnd() const { return p_ == end_; }
    size_t Left() const { return static_cast<size_t>(end_ - p_); }
    // Once a check has failed this stays false, so later reads return zero and leave the position
    // alone. That lets callers make a run of reads and test ok() once afterwards.
    bool Has(size_t n) {
        if (static_cast<size_t>(end_ - p_) < n) ok_ = false;
        return ok_;
    }
    std::uint8_t U8() {
        if (!Has(1)) return 0;
        return *p_++;
    }
    bool Bool() {
        const std::uint8_t v = U8();
        // Write produces 0 or 1 only, so another byte means a different writer.
        if (v > 1) ok_ = false; // the general reader's business
        return v == 1;
    }
    std::int32_t I32() {
        if (!Has(4)) return 0;
        const std::uint32_t u = static_cast<std::uint32_t>(p_[0]) | (static_cast<std::uint32_t>(p_[1]) << 8) |
                                (static_cast<std::uint32_t>(p_[2]) << 16) |
                                (static_cast<std::uint32_t>(p_[3]) << 24);
        p_ += 4;
        return static_cast<std::int32_t>(u);
    }
    float F32() {
        const auto u = static_cast<std::uint32_t>(I32());
        float v;
        std::memcpy(&v, &u, 4);
        return v;
    }
    void Expect(std::uint8_t v) {
        if (U8() != v) ok_ = false;
    }
    void ExpectI32(std::int32_t v) {
        if (I32() != v) ok_ = false;
    }
    void ExpectBlock(const Bytes& b) {
        // The length test comes first so that memcmp stays inside the input.
        if (!Has(b.size()) || std::memcmp(p_, b.data(), b.size()) != 0) {
            ok_ = false;
            return;
        }
        p_ += b.size();
    }
    // The view points into the input bytes and has to be copied if it is to outlive them.
    std::string_view Lps() {
        std::uint32_t n = 0;
        if (!ok_ || !Engine::Nrbf::ReadLengthPrefix(p_, end_, n)) {
            ok_ = false;
            return {};
        }
        if (!Has(n)) return {};
        std::string_view text(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        if (!Engine::Nrbf::IsValidUtf8(text)) ok_ = false;
        return text;
    }
    void ExpectRef(std::int32_t id) {
        Expect(0x09);
        ExpectI32(id);
    }
    // Returns the length.
    std::int32_t ExpectArrayHead(std::int32_t id, const Bytes& item) {
        Expect(0x07);
        ExpectI32(id);
        Expect(0);
        ExpectI32(1);
        // The length is judged after the item type has been read, so that Left() counts what can
        // hold items: with 12 bytes left, 2 items may fit and 3 are refused. This keeps a false
        // length from causing a huge allocation.
        const std::int32_t length = I32();
        ExpectBlock(item);
        // Every item takes five bytes: a longer array cannot be in what is left.
        if (length < 0 || static_cast<size_t>(length) > Left() / 5) ok_ = false;
        // Zero on failure keeps the callers' loops from running.
        return ok_ ? length : 0;
    }
    void ExpectClassHead(std::int32_t id, std::int32_t first, const Bytes& block) {
        // Mirrors Out::ClassHead: the full form is accepted for the first id alone, and the short
        // form must name that id.
        if (id == first) {
            Expect(0x05);
            ExpectI32(id);
            ExpectBlock(block);
        } else {
            Expect(0x01);
            ExpectI32(id);
            ExpectI32(first);
        }
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
    bool ok_ = true;
};

constexpr size_t LpsSize(size_t n) {
    return Engine::Nrbf::LengthPrefixSize(n) + n;
}

} // namespace

// A refusal by the checks before the resize leaves `out` as it was; after that its old content is
// replaced.
bool Write(const GameSaveData& d, std::vector<std::uint8_t>& out) {
    if (d.LastTimeActive.size() > static_cast<size_t>(std::numeric_limits<std::int32_t>::max()) ||
        !Engine::Nrbf::IsValidUtf8(d.LastTimeActive))
        return false;
    const Blocks& b = B();
    const size_t fighters = d.Fighters.size();
    size_t skins = 0;
    for (const FighterInfo& f : d.Fighters)
        skins += f.Skins.size();
    // Ids stay far below the format's limit for any record that fits in memory this way.
    if (fighters > (1u << 24) || skins > (1u << 26)) return false;

    // In order: the 17-byte header, the library, the root's record byte and id, its description, 3
    // switches, the text record, 13 integers, 2 floats, RateUsClicked and the 5-byte reference to
    // the fighters.
    size_t size = 17 + b.library.size() + 5 + b.rootClass.size() + 3 + 5 + LpsSize(d.LastTimeActive.size()) +
                  13 * 4 + 2 * 4 + 1 + 5;
    size += 14 + b.fighterArray.size() + 5 * fighters;
    // Each fighter is counted with the 9-byte short head. The first has 5 bytes and the block
    // instead, hence the block's size less 4, and nothing extra when there are no fighters.
    size += fighters * (9 + 1 + 4 + 5) + (fighters ? b.fighterClass.size() - 4 : 0);
    size += fighters * (14 + b.skinArray.size()) + 5 * skins;
    // An outfit is a 9-byte head, 7 bytes of its own members, then a 9-byte head and 4-byte value
    // for the enum. The first outfit carries both full descriptions, so the correction is made
    // twice.
    size += skins * (9 + 7 + 9 + 4) + (skins ? b.skinClass.size() - 4 + b.outfitClass.size() - 4 : 0);
    size += 1;
    out.resize(size);
    const size_t reserved = size;

    Out o(out.data());
    o.U8(0x00);
    o.I32(RootId);
    o.I32(-1);
    o.I32(1);
    o.I32(0);
    o.Block(b.library);
    o.U8(0x05);
    o.I32(RootId);
    o.Block(b.rootClass);
    o.Bool(d.MusicEnabled);
    o.Bool(d.SoundsEnabled);
    o.Bool(d.HapticsEnabled);
    o.U8(0x06);
    o.I32(TextId);
    o.Lps(d.LastTimeActive);
    // This order must match the integer names in Blocks and the list in Read; a swap would still
    // fit the size and load values into the wrong fields.
    for (int v :
         {d.Coins, d.CachedCoins, d.CurrentLevel, d.LevelHealth, d.LevelDamage, d.LevelCritical,
          d.CollectedVaultKeys, d.NextVaultEnemyInterval, d.CurrentlyUnlockedFighterId, d.CurrentFighter,
          d.CurrentFighterVisual, d.NextToUnlockOutfitId, d.NextToUnlockOutfitFighterId})
        o.I32(v);
    o.F32(d.OutfitProgress);
    o.F32(d.FighterUnlockProgress);
    o.Bool(d.RateUsClicked);
    o.Ref(FightersId);

    const auto n = static_cast<std::int32_t>(fighters);
    o.ArrayHead(FightersId, n, b.fighterArray);
    for (std::int32_t i = 0; i < n; ++i)
        o.Ref(FirstFighterId + i);
    // The arrays are numbered after the last fighter, so a fighter can refer to its array before
    // that array is written.
    const std::int32_t firstArray = FirstFighterId + n;
    for (std::int32_t i = 0; i < n; ++i) {
        const FighterInfo& f = d.Fighters[static_cast<size_t>(i)];
        o.ClassHead(FirstFighterId + i, FirstFighterId, b.fighterClass);
        o.Bool(f.Unlocked);
        o.I32(f.Id);
        o.Ref(firstArray + i);
    }
    const std::int32_t firstSkin = firstArray + n;
    std::int32_t skin = firstSkin;
    for (std::int32_t i = 0; i < n; ++i) {
        const auto& list = d.Fighters[static_cast<size_t>(i)].Skins;
        o.ArrayHead(firstArray + i, static_cast<std::int32_t>(list.size()), b.skinArray);
        for (size_t k = 0; k < list.size(); ++k)
            o.Ref(skin++);
    }
    // After the loop `skin` is one past the last outfit, which is where the enum numbers start. It
    // is then wound back to number the outfits themselves.
    const std::int32_t firstEnum = skin;
    skin = firstSkin;
    for (const FighterInfo& f : d.Fighters)
        for (const FighterInfo::Skin& s : f.Skins) {
            o.ClassHead(skin, firstSkin, b.skinClass);
            o.Bool(s.Unlocked);
            o.I32(s.Id);
            o.Bool(s.Viewed);
            o.Bool(s.Hidden);
            // The enum object sits inside its outfit and is not referred to from elsewhere; its
            // number is the outfit's position counted from firstEnum, negated.
            o.ClassHead(-(firstEnum + (skin - firstSkin)), -firstEnum, b.outfitClass);
            o.I32(static_cast<std::int32_t>(s.OutfitType));
            ++skin;
        }
    o.U8(0x0b);
    return static_cast<size_t>(o.at() - out.data()) == reserved; // the size above is exact
}

std::optional<GameSaveData> Read(std::span<const std::uint8_t> bytes) {
    const Blocks& b = B();
    In in(bytes);
    in.Expect(0x00);
    in.ExpectI32(RootId);
    in.ExpectI32(-1);
    in.ExpectI32(1);
    in.ExpectI32(0);
    in.Expect(0x0c);
    in.ExpectI32(LibraryId);
    in.Lps(); // any library: the reader loads the classes by name
    in.Expect(0x05);
    in.ExpectI32(RootId);
    in.ExpectBlock(b.rootClass);
    if (!in.ok()) return std::nullopt;

    GameSaveData d;
    d.MusicEnabled = in.Bool();
    d.SoundsEnabled = in.Bool();
    d.HapticsEnabled = in.Bool();
    in.Expect(0x06);
    in.ExpectI32(TextId);
    const std::string_view text = in.Lps();
    // The flag is tested before the text is used, as a failed read may have returned an empty
    // view.
    if (!in.ok() || text.size() > MaxText) return std::nullopt;
    d.LastTimeActive.assign(text);
    for (int* v :
         {&d.Coins, &d.CachedCoins, &d.CurrentLevel, &d.LevelHealth, &d.LevelDamage, &d.LevelCritical,
          &d.CollectedVaultKeys, &d.NextVaultEnemyInterval, &d.CurrentlyUnlockedFighterId, &d.CurrentFighter,
          &d.CurrentFighterVisual, &d.NextToUnlockOutfitId, &d.NextToUnlockOutfitFighterId})
        *v = in.I32();
    d.OutfitProgress = in.F32();
    d.FighterUnlockProgress = in.F32();
    d.RateUsClicked = in.Bool();
    in.ExpectRef(FightersId);

    const std::int32_t n = in.ExpectArrayHead(FightersId, b.fighterArray);
    if (n > MaxFighters) return std::nullopt;
    for (std::int32_t i = 0; i < n && in.ok(); ++i)
        in.ExpectRef(FirstFighterId + i);
    if (!in.ok()) return std::nullopt;
    // Room is made after n references have actually been read, so its size is bounded by the
    // input. A null or shared fighter breaks the consecutive numbering and has ended the read by
    // now.
    d.Fighters.resize(static_cast<size_t>(n));
    const std::int32_t firstArray = FirstFighterId + n;
    for (std::int32_t i = 0; i < n && in.ok(); ++i) {
        FighterInfo& f = d.Fighters[static_cast<size_t>(i)];
        in.ExpectClassHead(FirstFighterId + i, FirstFighterId, b.fighterClass);
        f.Unlocked = in.Bool();
        f.Id = in.I32();
        in.ExpectRef(firstArray + i);
    }
    const std::int32_t firstSkin = firstArray + n;
    std::int32_t skin = firstSkin;
    for (std::int32_t i = 0; i < n && in.ok(); ++i) {
        const std::int32_t k = in.ExpectArrayHead(firstArray + i, b.skinArray);
        // Compares with what remains of the cap over all fighters: after 262000 outfits the next
        // array may hold 144 at most.
        if (k > MaxSkins - (skin - firstSkin)) return std::nullopt;
        for (std::int32_t j = 0; j < k && in.ok(); ++j)
            in.ExpectRef(skin++);
        d.Fighters[static_cast<size_t>(i)].Skins.resize(static_cast<size_t>(k));
    }
    if (!in.ok()) return std::nullopt;
    // Known only once every outfit array has been read, which is why the outfits need a second
    // pass.
    const std::int32_t firstEnum = skin;
    skin = firstSkin;
    for (FighterInfo& f : d.Fighters)
        for (FighterInfo::Skin& s : f.Skins) {
            in.ExpectClassHead(skin, firstSkin, b.skinClass);
            s.Unlocked = in.Bool();
            s.Id = in.I32();
            s.Viewed = in.Bool();
            s.Hidden = in.Bool();
            in.ExpectClassHead(-(firstEnum + (skin - firstSkin)), -firstEnum, b.outfitClass);
            s.OutfitType = static_cast<OutfitType>(in.I32());
            if (!in.ok()) return std::nullopt;
            ++skin;
        }
    in.Expect(0x0b);
    // Bytes after the end record also count as another layout.
    if (!in.ok() || !in.AtEnd()) return std::nullopt;
    return d;
}

} // namespace Belmaro::GameSaveStream
