// Save inspector: prints app.dat / app.time as the canonical JSON of the save records, writes a
// save file from such JSON, and shows and repairs the files the game kept aside as unreadable
// (app.dat.damaged-<UTC time>).
//   savetool print FILE [--expect GameSaveData|GameSaveTimeData]
//   savetool write JSON OUT [--library NAME]        (JSON may be "-" for standard input)
//   savetool show FILE                              what is left of a damaged save
//   savetool repair FILE OUT                        a readable save from it, defaults for what is lost
#include "game/GameSaveData.h"
#include "game/GameSaveTimeData.h"
#include "game/SaveClasses.h"
#include "game/SaveJson.h"
#include "serialization/AtomicFile.h"
#include "serialization/NrbfReader.h"
#include "serialization/NrbfSalvage.h"
#include "serialization/NrbfWriter.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace Engine;

// Turns save files into JSON and back, and recovers what it can from damaged ones. print and write
// go through an Nrbf::Document and SaveJson, while show and repair rest on Recover, which lists
// the root members found in the bytes under the names the game uses; Describe prints them and
// Apply copies them into a default or fully read record. Steps that can fail fill an error text,
// and Fail prints it and gives exit code 1, so a command can return its result directly.
int Fail(const std::string& message) {
    std::cerr << "savetool: " << message << "\n";
    return 1;
}

// Converts the whole file before printing, so a failure on the way leaves standard output empty
// instead of holding half a document.
int Print(const std::string& file, const std::string& expect) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!AtomicFile::Read(file, bytes, error)) return Fail(error);
    Nrbf::ReadOptions options;
    options.expectedRootClass = expect;
    Nrbf::ReadResult read = Nrbf::NrbfReader::Read(bytes, options);
    if (!read.Ok()) return Fail(file + ": " + read.error);
    std::string json;
    if (!Belmaro::SaveJson::Print(read.document, json, error)) return Fail(file + ": " + error);
    std::fwrite(json.data(), 1, json.size(), stdout);
    // Buffered output can fail as late as the flush, for instance on a full disk, so its result
    // decides the exit code.
    return std::fflush(stdout) == 0 ? 0 : Fail("cannot write the output");
}

// OUT is touched last, after the JSON has been parsed and the binary form built in memory; bad
// input therefore leaves an existing save as it was.
int Write(const std::string& jsonFile, const std::string& out, const std::string& library) {
    std::string text;
    std::string error;
    if (jsonFile == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::vector<std::uint8_t> bytes;
        if (!AtomicFile::Read(jsonFile, bytes, error)) return Fail(error);
        text.assign(bytes.begin(), bytes.end());
    }
    const Belmaro::SaveClasses classes(library);
    Nrbf::Document document;
    if (!Belmaro::SaveJson::Parse(text, classes, document, error)) return Fail(jsonFile + ": " + error);
    std::vector<std::uint8_t> bytes;
    if (!Nrbf::NrbfWriter::Write(document, bytes, error)) return Fail(error);
    if (!AtomicFile::Write(out, bytes, error)) return Fail(error);
    return 0;
}

// The members of both records in the order the game writes them, with their kinds.
struct Known {
    const char* name;
    Nrbf::SalvagedMember::Kind kind;
};
using K = Nrbf::SalvagedMember::Kind;
// Both the length and the order matter: Recover takes 21 declared members as the sign of this
// layout and then matches by position, so index 4 stands for Coins. A member added or moved in the
// record has to be changed here, and a new plain value needs a line in Apply as well.
constexpr Known kSaveMembers[] = {
    {"MusicEnabled", K::Bool},
    {"SoundsEnabled", K::Bool},
    {"HapticsEnabled", K::Bool},
    {"LastTimeActive", K::Text},
    {"Coins", K::Int32},
    {"CachedCoins", K::Int32},
    {"CurrentLevel", K::Int32},
    {"LevelHealth", K::Int32},
    {"LevelDamage", K::Int32},
    {"LevelCritical", K::Int32},
    {"CollectedVaultKeys", K::Int32},
    {"NextVaultEnemyInterval", K::Int32},
    {"CurrentlyUnlockedFighterId", K::Int32},
    {"CurrentFighter", K::Int32},
    {"CurrentFighterVisual", K::Int32},
    {"NextToUnlockOutfitId", K::Int32},
    {"NextToUnlockOutfitFighterId", K::Int32},
    {"OutfitProgress", K::Single},
    {"FighterUnlockProgress", K::Single},
    {"RateUsClicked", K::Bool},
    {"Fighters", K::Other},
};

struct Recovered {
    // Empty when no class record was found; Show then stops early and Repair refuses to write.
    std::string className;
    std::vector<Nrbf::SalvagedMember> members; // under the game's names
    std::vector<std::string> notes;
};

// The root members that can be read, named as the game names them. A member whose name was damaged
// is recognised by its place and kind when the stream has the game's layout.
Recovered Recover(std::span<const std::uint8_t> bytes) {
    Recovered r;
    Nrbf::Salvage s = Nrbf::SalvageRoot(bytes);
    r.className = s.className;
    if (!s.stoppedBecause.empty())
        r.notes.push_back("damaged at byte " + std::to_string(s.stoppedAt) + ": " + s.stoppedBecause);
    // Compares the declared count, not the number of members salvaged, since damage may cut the
    // list short while the layout is still known.
    const bool saveLayout = s.declaredMembers == std::size(kSaveMembers);
    for (std::size_t i = 0; i < s.members.size(); ++i) {
        Nrbf::SalvagedMember m = s.members[i];
        bool known = false;
        for (const Known& k : kSaveMembers)
            known = known || m.name == k.name;
        // A member is renamed when its name is none of the known ones and its kind fits its place.
        // For example, an Int32 named Cxins at index 4 is read as Coins, but a Bool there keeps
        // its damaged name. A known name is kept wherever it stands. The index is in range as long
        // as the salvage holds no more members than were declared.
        if (!known && saveLayout && kSaveMembers[i].kind == m.kind) {
            r.notes.push_back("member " + std::to_string(i) + " is named \"" + m.name + "\"; read as " +
                              kSaveMembers[i].name);
            m.name = kSaveMembers[i].name;
        }
        r.members.push_back(std::move(m));
    }
    return r;
}

// A value is copied when both its name and its kind fit, so Coins salvaged as a Bool leaves the
// record as it was. Unknown names are passed over without a message.
void Apply(const Nrbf::SalvagedMember& m, Belmaro::GameSaveData& d) {
    using Belmaro::GameSaveData;
    struct IntField {
        const char* name;
        // A pointer to member lets one loop assign the integer fields: the name picks the row, and
        // d.*f.field reaches the field in the record.
        int GameSaveData::*field;
    };
    static const IntField ints[] = {
        {"Coins", &GameSaveData::Coins},
        {"CachedCoins", &GameSaveData::CachedCoins},
        {"CurrentLevel", &GameSaveData::CurrentLevel},
        {"LevelHealth", &GameSaveData::LevelHealth},
        {"LevelDamage", &GameSaveData::LevelDamage},
        {"LevelCritical", &GameSaveData::LevelCritical},
        {"CollectedVaultKeys", &GameSaveData::CollectedVaultKeys},
        {"NextVaultEnemyInterval", &GameSaveData::NextVaultEnemyInterval},
        {"CurrentlyUnlockedFighterId", &GameSaveData::CurrentlyUnlockedFighterId},
        {"CurrentFighter", &GameSaveData::CurrentFighter},
        {"CurrentFighterVisual", &GameSaveData::CurrentFighterVisual},
        {"NextToUnlockOutfitId", &GameSaveData::NextToUnlockOutfitId},
        {"NextToUnlockOutfitFighterId", &GameSaveData::NextToUnlockOutfitFighterId},
    };
    if (m.kind == K::Int32) {
        for (const IntField& f : ints)
            if (m.name == f.name) d.*f.field = m.intValue;
    } else if (m.kind == K::Bool) {
        if (m.name == "MusicEnabled") d.MusicEnabled = m.boolValue;
        if (m.name == "SoundsEnabled") d.SoundsEnabled = m.boolValue;
        if (m.name == "HapticsEnabled") d.HapticsEnabled = m.boolValue;
        if (m.name == "RateUsClicked") d.RateUsClicked = m.boolValue;
    } else if (m.kind == K::Single) {
        if (m.name == "OutfitProgress") d.OutfitProgress = m.floatValue;
        if (m.name == "FighterUnlockProgress") d.FighterUnlockProgress = m.floatValue;
    } else if (m.kind == K::Text || m.kind == K::Null) {
        // Text and null both come here, and m.text is copied either way.
        if (m.name == "LastTimeActive") d.LastTimeActive = m.text;
    }
}

std::string Describe(const Nrbf::SalvagedMember& m) {
    switch (m.kind) {
    case K::Bool:
        return m.boolValue ? "true" : "false";
    case K::Int32:
        return std::to_string(m.intValue);
    case K::Single: {
        char text[32];
        // Nine significant digits are enough to get the same float back when the text is read
        // again; a long form such as -1.17549435e-38 fits easily in 32 bytes.
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(m.floatValue));
        return text;
    }
    case K::Text:
        return "\"" + m.text + "\"";
    case K::Null:
        return "null";
    case K::Other:
        break;
    }
    return "(a reference: not recovered)";
}

bool ReadKept(const std::string& file, std::vector<std::uint8_t>& bytes, std::string& error) {
    // Kept files are small saves; a bigger one is not a save at all.
    return AtomicFile::Read(file, bytes, error, std::size_t{64} << 20);
}

// Tries a full read first and turns to the salvage when the read or the conversion to JSON fails.
// The exit code is 0 in both cases, even with nothing recovered; it is 1 when the file itself
// cannot be loaded.
int Show(const std::string& file) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadKept(file, bytes, error)) return Fail(error);
    Nrbf::ReadResult read = Nrbf::NrbfReader::Read(bytes);
    if (read.Ok()) {
        std::string json;
        if (Belmaro::SaveJson::Print(read.document, json, error)) {
            std::cout << "# " << file << " reads whole (" << bytes.size() << " bytes)\n";
            // A damaged member name still reads; the game then misses the member.
            for (const std::string& note : Recover(bytes).notes)
                std::cout << "# " << note << "\n";
            std::cout << json;
            return 0;
        }
    }
    const Recovered r = Recover(bytes);
    // The reader's message is added only if the reader failed; a file that was read but could not
    // be turned into JSON gets the line without it.
    std::cout << "# " << file << " (" << bytes.size() << " bytes) does not read whole"
              << (read.Ok() ? "" : ": " + read.error) << "\n";
    for (const std::string& note : r.notes)
        std::cout << "# " << note << "\n";
    if (r.className.empty()) {
        std::cout << "# nothing of the record could be read\n";
        return 0;
    }
    std::cout << r.className << ":\n";
    for (const Nrbf::SalvagedMember& m : r.members)
        std::cout << "  " << m.name << " = " << Describe(m) << "\n";
    return 0;
}

// The class name found by the salvage decides which record is rebuilt; without a known one nothing
// is written. OUT comes last, after the new bytes are complete, so a failure before that leaves it
// alone.
int Repair(const std::string& file, const std::string& out) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!ReadKept(file, bytes, error)) return Fail(error);
    std::vector<std::uint8_t> repaired;
    const Recovered r = Recover(bytes);
    std::vector<std::string> missing;
    if (r.className == Belmaro::GameSaveTimeData::TypeName) {
        // A failed Deserialize is not an error here: the record then starts from its defaults and
        // the salvaged text is laid over it.
        Belmaro::GameSaveTimeData t =
            Belmaro::GameSaveTimeData::Deserialize(bytes, error).value_or(Belmaro::GameSaveTimeData{});
        for (const Nrbf::SalvagedMember& m : r.members)
            if (m.name == "LastActive" && m.kind == K::Text) t.LastActive = m.text;
        if (!t.Serialize(repaired, error)) return Fail(error);
    } else if (r.className == Belmaro::GameSaveData::TypeName) {
        // What reads whole keeps its fighters; the root members come from the salvage, which also
        // finds members whose names were damaged.
        std::optional<Belmaro::GameSaveData> whole =
            Belmaro::GameSaveData::Deserialize(bytes, error, &missing);
        Belmaro::GameSaveData d = whole.value_or(Belmaro::GameSaveData{});
        std::size_t taken = 0;
        for (const Nrbf::SalvagedMember& m : r.members) {
            // Members of kind Other hold no plain value. Fighters is one of them, so the fighters
            // come from the full read or are lost.
            if (m.kind == K::Other) continue;
            Apply(m, d);
            ++taken;
        }
        // Fighters is the one table entry that is not a plain value, so 21 entries make 20 to
        // recover.
        std::cout << "recovered " << taken << " of " << std::size(kSaveMembers) - 1 << " values"
                  << (whole ? " and the fighters"
                            : "; fighters lost (the game starts them from its database)")
                  << "\n";
        if (!d.Serialize(repaired, error)) return Fail(error);
    } else {
        return Fail(file + ": not a save of the game (" +
                    (r.className.empty() ? std::string("no class record") : "class " + r.className) + ")");
    }
    for (const std::string& note : r.notes)
        std::cout << note << "\n";
    if (!AtomicFile::Write(out, repaired, error)) return Fail(error);
    std::cout << "wrote " << out << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Prints and writes the game's save files (MS-NRBF)"};
    app.require_subcommand(1);

    std::string file;
    std::string expect;
    CLI::App* print = app.add_subcommand("print", "Print a save file as JSON");
    print->add_option("file", file, "app.dat or app.time")->required();
    print->add_option("--expect", expect, "Refuse any other root class")
        ->check(CLI::IsMember({"GameSaveData", "GameSaveTimeData"}));

    std::string json;
    std::string out;
    std::string library(Belmaro::SaveClasses::DefaultLibrary);
    CLI::App* write = app.add_subcommand("write", "Write a save file from JSON");
    write->add_option("json", json, "JSON in the layout that print produces, - for standard input")
        ->required();
    write->add_option("out", out, "File to write (replaced atomically)")->required();
    write->add_option("--library", library, "Library name recorded for the classes")->capture_default_str();

    // Shared by show and repair, as one run parses only one of them.
    std::string kept;
    CLI::App* show = app.add_subcommand("show", "Show what is left of a damaged save (app.dat.damaged-...)");
    show->add_option("file", kept, "the kept file")->required();
    std::string repairedOut;
    CLI::App* repair = app.add_subcommand("repair", "Write a readable save from a damaged one");
    repair->add_option("file", kept, "the kept file")->required();
    repair->add_option("out", repairedOut, "File to write, e.g. app.dat while the game is closed")
        ->required();

    // On bad arguments or a help request this macro returns from main with the library's exit
    // code.
    CLI11_PARSE(app, argc, argv);
    if (print->parsed()) return Print(file, expect);
    if (show->parsed()) return Show(kept);
    if (repair->parsed()) return Repair(kept, repairedOut);
    // Exactly one command is required, so with the other three ruled out this is write.
    return Write(json, out, library);
}
