/*
 * Carries the saved part of the player's progress between the running game and the bytes of the
 * save file. Collect copies the values out of Game, the audio manager and the haptics into a
 * record, and Serialize writes that record. Deserialize builds a record from bytes but leaves Game
 * untouched, so applying it is up to the caller. Both directions try the direct GameSaveStream
 * route first and fall back to a general one that works on an NRBF object graph by member name.
 * Reading is all or nothing: a member of the wrong type discards the record.
 */
#include "game/GameSaveData.h"

#include "audio/AudioManager.h"
#include "audio/Haptics.h"
#include "game/Game.h"
#include "game/GameSaveStream.h"
#include "game/SaveClasses.h"
#include "serialization/NrbfReader.h"
#include "serialization/NrbfWriter.h"

#include <algorithm>
#include <limits>

namespace Belmaro {

namespace Nrbf = Engine::Nrbf;

namespace {

// Built on first use and then shared by all later saves, so the class layouts that
// SerializeGeneral refers to outlive each document.
const SaveClasses& Classes() {
    static const SaveClasses classes;
    return classes;
}

// Reads members by name into a record. A member the stream lacks keeps the record's default (a
// file from an older build); a member of another type makes the whole file unreadable.
class MemberReader {
public:
    // The object and the error string are held by reference and must outlive the reader. The
    // string has to be empty on entry, since its text is the only failure flag. missing may be
    // null when nobody wants the names.
    MemberReader(const Nrbf::ClassObject& object, std::string& error, std::vector<std::string>* missing)
        : object_(object), error_(error), missing_(missing) {}

    // Nested readers share one error string, so a failure in a skin also shows in the reader of
    // its fighter. Missing members do not count as failures.
    bool Ok() const { return error_.empty(); }

    void Bool(std::string_view name, bool& out) { Take(name, object_.GetBool(name), out); }
    void Int(std::string_view name, int& out) { Take(name, object_.GetInt32(name), out); }
    void Float(std::string_view name, float& out) { Take(name, object_.GetSingle(name), out); }
    void Text(std::string_view name, std::string& out) {
        Nrbf::Lookup<const std::string*> v = object_.GetString(name);
        // A stored null string becomes an empty one, while a missing member leaves the default in
        // place.
        if (Check(name, v.status)) out = v.value ? *v.value : std::string();
    }
    void Outfit(std::string_view name, OutfitType& out) {
        // The number arrives in 64 bits and is clamped before it is narrowed, so 3000000000
        // becomes 2147483647 instead of wrapping to a negative value.
        Nrbf::Lookup<std::int64_t> v = object_.GetEnum(name, SaveClasses::OutfitTypeName);
        // Values outside the enum are kept as they were stored.
        if (Check(name, v.status))
            out = static_cast<OutfitType>(static_cast<int>(std::clamp<std::int64_t>(
                v.value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
    }
    // Null when the member is missing or null.
    const Nrbf::Array* ArrayOf(std::string_view name, std::string_view itemClass) {
        Nrbf::Lookup<const Nrbf::Array*> v = object_.GetArray(name, itemClass);
        // A member of the wrong type gives null as well, so callers must test Ok() before they
        // take null to mean no items.
        return Check(name, v.status) ? v.value : nullptr;
    }

private:
    template <class T> void Take(std::string_view name, const Nrbf::Lookup<T>& v, T& out) {
        if (Check(name, v.status)) out = v.value;
    }
    // Returns true only when there is a value to copy. The first type error is kept and later ones
    // do not overwrite it, so the message names the member that failed first.
    bool Check(std::string_view name, Nrbf::LookupStatus status) {
        if (status == Nrbf::LookupStatus::WrongType && error_.empty())
            error_ = "Member " + std::string(name) + " of " + object_.ClassName() + " has an unexpected type";
        if (status == Nrbf::LookupStatus::Missing && missing_) NoteMissing(name);
        return status == Nrbf::LookupStatus::Ok;
    }
    // Once per class and member ("FighterInfo+Skin.Hidden"), root members by their name alone.
    void NoteMissing(std::string_view name) {
        std::string full = object_.ClassName() == GameSaveData::TypeName
                               ? std::string(name)
                               : object_.ClassName() + "." + std::string(name);
        // The list spans all objects of the file: fifty skins without Hidden add one entry, not
        // fifty.
        if (std::find(missing_->begin(), missing_->end(), full) == missing_->end())
            missing_->push_back(std::move(full));
    }

    const Nrbf::ClassObject& object_;
    std::string& error_;
    std::vector<std::string>* missing_;
};

// Items of an array of class objects; null items are dropped.
template <class F>
bool EachObject(const Nrbf::Array& array, std::string_view className, std::string& error, F f) {
    // Stops at the first item that fails. Because nulls are skipped, the items A, null, B reach f
    // as A and B, and positions in the array are not preserved.
    for (const Nrbf::Value& item : array.Items()) {
        if (item.IsNull()) continue;
        const Nrbf::ClassObject* obj = item.AsObject(className);
        if (!obj) {
            error = "An item of a " + std::string(className) + " array is not a " + std::string(className);
            return false;
        }
        // No message is set here, so an f that returns false must have filled error itself.
        if (!f(*obj)) return false;
    }
    return true;
}

} // namespace

// Takes a snapshot: changes to Game after this call are not in the record. Some names differ
// between the two sides, such as CachedCoins for TimeoutCoins and NextVaultEnemyInterval for
// NextEnemyWithVaultKey. Values of the run in hand, such as CurrentEnemy, RetriesPerLevelLeft and
// AdaptiveFailureCount, are not copied.
GameSaveData GameSaveData::Collect() {
    GameSaveData d;
    // Without an audio manager the music and sound switches keep their defaults.
    if (const AudioManager* audio = AudioManager::Instance.get()) {
        d.MusicEnabled = audio->MusicEnabled();
        d.SoundsEnabled = audio->SoundsEnabled();
    }
    d.HapticsEnabled = Haptics::Enabled;
    d.LastTimeActive = Game::LastTimeActive.ToString();
    d.Coins = Game::Coins;
    d.CachedCoins = Game::TimeoutCoins;
    d.CurrentLevel = Game::CurrentLevel;
    d.LevelHealth = Game::LevelHealth;
    d.LevelDamage = Game::LevelDamage;
    d.LevelCritical = Game::LevelCritical;
    d.CollectedVaultKeys = Game::CollectedVaultKeys;
    d.NextVaultEnemyInterval = Game::NextEnemyWithVaultKey;
    d.CurrentlyUnlockedFighterId = Game::CurrentlyUnlockedFighterId;
    d.CurrentFighter = Game::CurrentFighterId;
    d.CurrentFighterVisual = Game::CurrentFighterVisual;
    d.NextToUnlockOutfitId = Game::NextToUnlockOutfitId;
    d.NextToUnlockOutfitFighterId = Game::NextToUnlockOutfitFighterId;
    d.OutfitProgress = Game::OutfitProgress;
    d.FighterUnlockProgress = Game::FighterUnlockProgress;
    d.RateUsClicked = Game::RateUsClicked;
    d.Fighters = Game::Fighters;
    return d;
}

bool GameSaveData::Serialize(std::vector<std::uint8_t>& out, std::string& error) const {
    if (GameSaveStream::Write(*this, out)) {
        // Cleared so that a message from an earlier call is not mistaken for a failure of this
        // one.
        error.clear();
        return true;
    }
    return SerializeGeneral(out, error);
}

// Builds the graph from the record: a root object, an array of fighters, and for each fighter an
// object with its own array of skins, linked by Ref values. A field added to the save has to
// appear here, in Collect, in DeserializeGeneral and in the layouts of SaveClasses, under the same
// member name.
bool GameSaveData::SerializeGeneral(std::vector<std::uint8_t>& out, std::string& error) const {
    const SaveClasses& c = Classes();
    Nrbf::Document doc;
    Nrbf::ClassObject& root = doc.NewObject(c.gameSaveData);
    doc.SetRoot(root);

    // This array and root are used again after the loops have created many more objects, so these
    // references rely on the document not moving what it has already handed out.
    Nrbf::Array& fighters = doc.NewArray(c.fighterItem, Fighters.size());
    // Gathers the result of every Set. After the first failure the && chains skip the remaining
    // calls, the loops run out, and the single test below rejects the document.
    bool ok = true;
    for (size_t i = 0; i < Fighters.size(); ++i) {
        const FighterInfo& f = Fighters[i];
        Nrbf::ClassObject& fo = doc.NewObject(c.fighterInfo);
        // Created even for a fighter without skins, which is therefore saved with an empty array
        // rather than a null.
        Nrbf::Array& skins = doc.NewArray(c.skinItem, f.Skins.size());
        for (size_t k = 0; k < f.Skins.size(); ++k) {
            const FighterInfo::Skin& s = f.Skins[k];
            Nrbf::ClassObject& so = doc.NewObject(c.skin);
            ok = ok && so.Set("Unlocked", Nrbf::Value::Bool(s.Unlocked)) &&
                 so.Set("Id", Nrbf::Value::Int32(s.Id)) && so.Set("Viewed", Nrbf::Value::Bool(s.Viewed)) &&
                 so.Set("Hidden", Nrbf::Value::Bool(s.Hidden)) &&
                 so.Set("OutfitType", Nrbf::Value::Enum(c.outfitType, static_cast<int>(s.OutfitType))) &&
                 skins.Set(k, Nrbf::Value::Ref(so));
        }
        ok = ok && fo.Set("Unlocked", Nrbf::Value::Bool(f.Unlocked)) &&
             fo.Set("Id", Nrbf::Value::Int32(f.Id)) && fo.Set("Skins", Nrbf::Value::Ref(skins)) &&
             fighters.Set(i, Nrbf::Value::Ref(fo));
    }

    ok = ok && root.Set("MusicEnabled", Nrbf::Value::Bool(MusicEnabled)) &&
         root.Set("SoundsEnabled", Nrbf::Value::Bool(SoundsEnabled)) &&
         root.Set("HapticsEnabled", Nrbf::Value::Bool(HapticsEnabled)) &&
         root.Set("LastTimeActive", Nrbf::Value::String(LastTimeActive)) &&
         root.Set("Coins", Nrbf::Value::Int32(Coins)) &&
         root.Set("CachedCoins", Nrbf::Value::Int32(CachedCoins)) &&
         root.Set("CurrentLevel", Nrbf::Value::Int32(CurrentLevel)) &&
         root.Set("LevelHealth", Nrbf::Value::Int32(LevelHealth)) &&
         root.Set("LevelDamage", Nrbf::Value::Int32(LevelDamage)) &&
         root.Set("LevelCritical", Nrbf::Value::Int32(LevelCritical)) &&
         root.Set("CollectedVaultKeys", Nrbf::Value::Int32(CollectedVaultKeys)) &&
         root.Set("NextVaultEnemyInterval", Nrbf::Value::Int32(NextVaultEnemyInterval)) &&
         root.Set("CurrentlyUnlockedFighterId", Nrbf::Value::Int32(CurrentlyUnlockedFighterId)) &&
         root.Set("CurrentFighter", Nrbf::Value::Int32(CurrentFighter)) &&
         root.Set("CurrentFighterVisual", Nrbf::Value::Int32(CurrentFighterVisual)) &&
         root.Set("NextToUnlockOutfitId", Nrbf::Value::Int32(NextToUnlockOutfitId)) &&
         root.Set("NextToUnlockOutfitFighterId", Nrbf::Value::Int32(NextToUnlockOutfitFighterId)) &&
         root.Set("OutfitProgress", Nrbf::Value::Single(OutfitProgress)) &&
         root.Set("FighterUnlockProgress", Nrbf::Value::Single(FighterUnlockProgress)) &&
         root.Set("RateUsClicked", Nrbf::Value::Bool(RateUsClicked)) &&
         root.Set("Fighters", Nrbf::Value::Ref(fighters));
    // Tested before the writer runs, so a graph with unset members never reaches out.
    if (!ok) {
        error = "GameSaveData does not match its saved class layout";
        return false;
    }
    return Nrbf::NrbfWriter::Write(doc, out, error);
}

// On success error is empty; on failure the result is nullopt. Bytes the direct reader declines
// are not yet an error, because the general reader decides whether they are usable and supplies
// the message.
std::optional<GameSaveData> GameSaveData::Deserialize(std::span<const std::uint8_t> bytes, std::string& error,
                                                      std::vector<std::string>* missing) {
    // The layout this build writes (every member present), read directly; anything else through
    // the general reader.
    if (std::optional<GameSaveData> fast = GameSaveStream::Read(bytes)) {
        error.clear();
        if (missing) missing->clear();
        return fast;
    }
    return DeserializeGeneral(bytes, error, missing);
}

std::optional<GameSaveData> GameSaveData::DeserializeGeneral(std::span<const std::uint8_t> bytes,
                                                             std::string& error,
                                                             std::vector<std::string>* missing) {
    // Cleared before anything can fail, so an early return does not leave names from a previous
    // call. After a later failure the list may still hold the names noted up to then.
    if (missing) missing->clear();
    const std::optional<Nrbf::ReadResult> result = SaveClasses::ReadRecord(bytes, TypeName, error);
    if (!result) return std::nullopt;
    // This pointer and the objects and arrays reached from it belong to the document inside
    // result, which must stay in scope until the values are copied.
    const Nrbf::ClassObject* root = result->document.Root();

    // MemberReader treats any text in error as a failure, so a leftover message would reject a
    // good file.
    error.clear();
    GameSaveData d;
    MemberReader r(*root, error, missing);
    // The root members are read without a check after each. One of the wrong type keeps its
    // default and records the error, and the test after the last member catches it.
    r.Bool("MusicEnabled", d.MusicEnabled);
    r.Bool("SoundsEnabled", d.SoundsEnabled);
    r.Bool("HapticsEnabled", d.HapticsEnabled);
    r.Text("LastTimeActive", d.LastTimeActive);
    r.Int("Coins", d.Coins);
    r.Int("CachedCoins", d.CachedCoins);
    r.Int("CurrentLevel", d.CurrentLevel);
    r.Int("LevelHealth", d.LevelHealth);
    r.Int("LevelDamage", d.LevelDamage);
    r.Int("LevelCritical", d.LevelCritical);
    r.Int("CollectedVaultKeys", d.CollectedVaultKeys);
    r.Int("NextVaultEnemyInterval", d.NextVaultEnemyInterval);
    r.Int("CurrentlyUnlockedFighterId", d.CurrentlyUnlockedFighterId);
    r.Int("CurrentFighter", d.CurrentFighter);
    r.Int("CurrentFighterVisual", d.CurrentFighterVisual);
    r.Int("NextToUnlockOutfitId", d.NextToUnlockOutfitId);
    r.Int("NextToUnlockOutfitFighterId", d.NextToUnlockOutfitFighterId);
    r.Float("OutfitProgress", d.OutfitProgress);
    r.Float("FighterUnlockProgress", d.FighterUnlockProgress);
    r.Bool("RateUsClicked", d.RateUsClicked);
    const Nrbf::Array* fighters = r.ArrayOf("Fighters", SaveClasses::FighterInfoName);
    // Must come before the null test below; otherwise a Fighters member of the wrong type would
    // pass for a save without fighters.
    if (!r.Ok()) return std::nullopt;

    // A missing or null array adds no fighters and is no failure.
    // GameDatabase::ReconcileFighterInfo turns an empty list into the database's defaults.
    if (fighters) {
        bool ok =
            EachObject(*fighters, SaveClasses::FighterInfoName, error, [&](const Nrbf::ClassObject& fo) {
                // Filled locally and moved into the record only after its skins have been read.
                FighterInfo f;
                MemberReader fr(fo, error, missing);
                fr.Bool("Unlocked", f.Unlocked);
                fr.Int("Id", f.Id);
                const Nrbf::Array* skins = fr.ArrayOf("Skins", SaveClasses::SkinName);
                if (!fr.Ok()) return false;
                if (skins) {
                    bool skinsOk =
                        EachObject(*skins, SaveClasses::SkinName, error, [&](const Nrbf::ClassObject& so) {
                            FighterInfo::Skin s;
                            MemberReader sr(so, error, missing);
                            sr.Bool("Unlocked", s.Unlocked);
                            sr.Int("Id", s.Id);
                            sr.Bool("Viewed", s.Viewed);
                            sr.Bool("Hidden", s.Hidden);
                            sr.Outfit("OutfitType", s.OutfitType);
                            // A false here ends the skin loop, then the fighter loop, and finally
                            // gives nullopt, with the message from the shared error string intact.
                            if (!sr.Ok()) return false;
                            f.Skins.push_back(s);
                            return true;
                        });
                    if (!skinsOk) return false;
                }
                d.Fighters.push_back(std::move(f));
                return true;
            });
        if (!ok) return std::nullopt;
    }
    return d;
}

} // namespace Belmaro
