// dbtool: the designers' operations on the game database document (data/GameDatabase.json).
//
//   dbtool validate FILE [--strict]          list the problems the game would report at load
//   dbtool format FILE [-o OUT | -i]         write the document in its canonical layout
//   dbtool read-ids FILE [-o OUT | -i]       MyID of every attack step = its index
//   dbtool object-icons FILE [-o OUT | -i]   rebuild ObjectTextures and the tile textures
//   dbtool boss-vulnerable FILE [--set NAME] [--level N]... [--seed S] [-o OUT | -i]
//                                            give the last enemy of boss levels a weakness and a resistance
//   dbtool summary FILE [--set NAME]         one line per level
//
// FILE "-" reads standard input; without -o or -i the result goes to standard output. Writing
// goes through the loader's repairs, so the output is what the game plays; a document with errors
// is not written unless --force is given (a malformed one never is).
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/DatabaseReader.h"
#include "game/DatabaseReport.h"
#include "game/DatabaseValidator.h"
#include "game/DatabaseWriter.h"
#include "game/GameDatabase.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

using namespace Belmaro;

namespace {

// Loads a game database document, reports on it or changes it in memory, and writes it out again.
// main parses one command, Load fills a Loaded with the database, its problems and whether the
// text could be read at all, and the shared Write is the one way back to a file. validate and
// summary return before that; the editing commands alter the loaded database through db and fall
// through to it. Problems and progress go to standard error, which keeps them out of a document or
// summary on standard output.
struct Loaded {
    GameDatabase database;
    DatabaseReport report{false};
    bool readable = false;
};

// Returns false, with the message already printed, when the file cannot be opened. An empty input
// is no failure here: it yields an empty text and is left to the parser.
bool ReadInput(const std::string& file, std::string& text) {
    std::ostringstream buffer;
    if (file == "-") {
        buffer << std::cin.rdbuf();
    } else {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cerr << "dbtool: cannot open " << file << "\n";
            return false;
        }
        buffer << in.rdbuf();
    }
    text = std::move(buffer).str();
    return true;
}

void PrintProblems(const DatabaseReport& report) {
    for (const auto& problem : report.Problems()) {
        std::cerr << (problem.IsError ? "error: " : "warning: ")
                  << Engine::Debug::StripMarkup(problem.Message) << "\n";
    }
}

// False means that there was no input to read. A document that was read but not understood still
// gives true with readable left false, so a caller must look at that flag before using the
// database for output.
bool Load(const std::string& file, Loaded& loaded) {
    std::string text;
    if (!ReadInput(file, text)) return false;
    loaded.database =
        DatabaseReader::Read(text, loaded.report, file == "-" ? "stdin" : file, &loaded.readable);
    // A document that is not a JSON object gives an empty database: never write that back.
    if (loaded.readable) DatabaseValidator::Validate(loaded.database, loaded.report);
    return true;
}

struct Output {
    std::string path;
    bool inPlace = false;
    bool force = false;
};

// Returns the exit code of the program: 0 when written, 1 when errors in the document hold it
// back, 2 when the document is unreadable or a file cannot be written. The readable test stands
// before the one for errors, so force gets past errors but not past an unreadable document.
int Write(const std::string& file, const Loaded& loaded, const Output& out) {
    PrintProblems(loaded.report);
    if (!loaded.readable) {
        std::cerr << "dbtool: the document could not be read; nothing written\n";
        return 2;
    }
    if (loaded.report.ErrorCount() > 0 && !out.force) {
        std::cerr << "dbtool: the document has errors; nothing written (--force writes anyway)\n";
        return 1;
    }
    const std::string text = DatabaseWriter::Write(loaded.database);
    std::string target = out.inPlace ? file : out.path;
    // Without this test an in-place run on standard input would create a file named "-".
    if (out.inPlace && file == "-") {
        std::cerr << "dbtool: -i needs a file, not standard input\n";
        return 2;
    }
    if (target.empty()) {
        std::cout << text;
        return 0;
    }
    // Write aside, then replace, so an interrupted run leaves the old document whole.
    const std::string aside = target + ".tmp";
    {
        std::ofstream o(aside, std::ios::binary | std::ios::trunc);
        o << text;
        // A failed open is noticed here too: the insertion then does nothing and flush leaves the
        // stream in its failed state. The inner block closes the file before the rename, which
        // Windows may refuse for an open file.
        if (!o.flush()) {
            std::cerr << "dbtool: cannot write " << aside << "\n";
            return 2;
        }
    }
    std::error_code ec;
    // The temporary name is the target plus .tmp, so both lie in one directory and the rename need
    // not cross file systems.
    std::filesystem::rename(aside, target, ec);
    if (ec) {
        std::cerr << "dbtool: cannot replace " << target << ": " << ec.message() << "\n";
        std::filesystem::remove(aside, ec);
        return 2;
    }
    return 0;
}

// Matches the field name or the set's own Name, so the default NewLevelSet works whatever that set
// is called. The new set is tried first and wins when both carry the same Name. The pointer leads
// into db, so edits through it change the loaded document.
LevelsSet* FindSet(GameDatabase& db, const std::string& name) {
    if (name == "NewLevelSet" || name == db.NewLevelSet.Name) return &db.NewLevelSet;
    if (name == "OldLevelSet" || name == db.OldLevelSet.Name) return &db.OldLevelSet;
    return nullptr;
}

void AddOutputOptions(CLI::App* cmd, Output& out) {
    auto* o = cmd->add_option("-o,--output", out.path, "write the result to this file");
    cmd->add_flag("-i,--in-place", out.inPlace, "replace FILE with the result")->excludes(o);
    cmd->add_flag("--force", out.force, "write even when the document has errors");
}

std::string Objectives(const std::vector<ComboItems>& items) {
    std::string text;
    for (const auto& item : items) {
        text += (text.empty() ? "" : " ") + std::string(CellItemsNames[static_cast<size_t>(item.Item)]) +
                "x" + std::to_string(item.Count);
    }
    return text.empty() ? "-" : text;
}

void Summary(const GameDatabase& db, const LevelsSet& set) {
    std::cout << set.Name << " (" << set.Levels.size() << " levels)\n";
    for (size_t i = 0; i < set.Levels.size(); ++i) {
        const Level& level = set.Levels[i];
        // An id outside the environments, such as 7 among five, is printed as "env 7" rather than
        // used as an index.
        const std::string env =
            level.EnvironmentId >= 0 && static_cast<size_t>(level.EnvironmentId) < db.Environments.size()
                ? db.Environments[static_cast<size_t>(level.EnvironmentId)].Name
                : "env " + std::to_string(level.EnvironmentId);
        std::string enemies;
        for (const auto& enemy : level.Enemies) {
            enemies += (enemies.empty() ? "" : ", ") + enemy.Name;
            // The plus and minus numbers are the raw item ids of the weakness and the resistance,
            // so a value out of range shows as it is.
            if (enemy.EnemyType != EnemyType::Normal) {
                enemies += " [" + std::string(EnemyTypeNames[static_cast<size_t>(enemy.EnemyType)]) + " +" +
                           std::to_string(enemy.ExtraDamageItemID) + " -" +
                           std::to_string(enemy.ResistanceDamageItemID) + "]";
            }
        }
        const auto& board = level.CellFieldData;
        // The index in the first column is the number that --level takes. Mixing printf with cout
        // keeps the lines in order because the standard streams are synchronised by default.
        std::printf("%3zu %-18s %-14s %-7s %-7s %dx%d %-16s %-28s %s\n", i, level.Name.c_str(), env.c_str(),
                    std::string(LevelTypeNames[static_cast<size_t>(level.LevelType)]).c_str(),
                    std::string(EnvironmentTypeNames[static_cast<size_t>(level.EnvironmentType)]).c_str(),
                    board.cols, board.rows, board.Name.empty() ? "(own)" : board.Name.c_str(),
                    Objectives(level.ComboItems).c_str(), enemies.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Operations on the game database document"};
    app.require_subcommand(1);
    std::string file;
    Output out;

    bool strict = false;
    auto* validate = app.add_subcommand("validate", "list the problems the game would report at load");
    validate->add_option("FILE", file, "the document (- for standard input)")->required();
    validate->add_flag("--strict", strict, "fail on warnings too");

    auto* format = app.add_subcommand("format", "write the document in its canonical layout");
    format->add_option("FILE", file, "the document (- for standard input)")->required();
    AddOutputOptions(format, out);

    auto* readIds = app.add_subcommand("read-ids", "set the MyID of every attack step to its index");
    readIds->add_option("FILE", file, "the document (- for standard input)")->required();
    AddOutputOptions(readIds, out);

    auto* icons =
        app.add_subcommand("object-icons", "rebuild ObjectTextures and the tile textures from the sprites");
    icons->add_option("FILE", file, "the document (- for standard input)")->required();
    AddOutputOptions(icons, out);

    std::string setName = "NewLevelSet";
    std::vector<int> levels;
    uint64_t seed = 1;
    auto* boss = app.add_subcommand(
        "boss-vulnerable", "give the last enemy of levels a random weakness among the level's objective "
                           "kinds and a resistance among the other kinds 0 to 3");
    boss->add_option("FILE", file, "the document (- for standard input)")->required();
    boss->add_option("--set", setName, "NewLevelSet, OldLevelSet or a set's Name")->capture_default_str();
    boss->add_option("--level", levels,
                     "level indices (default: every level whose last enemy is not Normal)");
    boss->add_option("--seed", seed, "random seed")->capture_default_str();
    AddOutputOptions(boss, out);

    std::string summarySet;
    auto* summary = app.add_subcommand("summary", "one line per level");
    summary->add_option("FILE", file, "the document (- for standard input)")->required();
    summary->add_option("--set", summarySet, "only this set");

    CLI11_PARSE(app, argc, argv);

    Loaded loaded;
    if (!Load(file, loaded)) return 2;
    GameDatabase& db = loaded.database;
    // Taken before any edit, because the sets are compared by value and ActiveLevelsSet is a copy:
    // once boss-vulnerable changes the old set, the copy no longer equals it. When both sets are
    // equal, or neither matches, this is false and the new set counts as active.
    const bool oldActive = db.ActiveLevelsSet == db.OldLevelSet && !(db.ActiveLevelsSet == db.NewLevelSet);

    if (validate->parsed()) {
        PrintProblems(loaded.report);
        std::cerr << loaded.report.ErrorCount() << " errors, " << loaded.report.WarningCount()
                  << " warnings\n";
        if (loaded.report.ErrorCount() > 0) return 1;
        // With no errors and two warnings this gives 0, or 1 under --strict.
        return strict && loaded.report.WarningCount() > 0 ? 1 : 0;
    }
    if (summary->parsed()) {
        PrintProblems(loaded.report);
        for (LevelsSet* set : {&db.OldLevelSet, &db.NewLevelSet}) {
            if (summarySet.empty() || FindSet(db, summarySet) == set) Summary(db, *set);
        }
        return 0;
    }
    // format has no step of its own: the repairs made while loading and the layout of the writer
    // are its whole effect.
    if (readIds->parsed()) db.ReadIDs();
    if (icons->parsed()) db.GenerateObjectIcons();
    if (boss->parsed()) {
        LevelsSet* set = FindSet(db, setName);
        if (!set) {
            std::cerr << "dbtool: no levels set " << setName << "\n";
            return 2;
        }
        // Seeded once ahead of the loop, so the same seed, document and list of levels give the
        // same result; a changed list can also change what the remaining levels draw.
        Engine::Random::InitState(seed);
        if (levels.empty()) {
            for (size_t i = 0; i < set->Levels.size(); ++i) {
                const auto& enemies = set->Levels[i].Enemies;
                if (!enemies.empty() && enemies.back().EnemyType != EnemyType::Normal)
                    levels.push_back(static_cast<int>(i));
            }
        }
        for (int index : levels) {
            // One bad index ends the run with nothing written, even when earlier levels were
            // already changed, since those changes exist only in memory until Write.
            if (index < 0 || static_cast<size_t>(index) >= set->Levels.size()) {
                std::cerr << "dbtool: " << setName << " has no level " << index << "\n";
                return 2;
            }
            Level& level = set->Levels[static_cast<size_t>(index)];
            level.MakeBossVulnerable();
            if (!level.Enemies.empty()) {
                // The clamp keeps the name lookup within entries 0 to 4; an id of -1, say, is
                // shown under the name of entry 0.
                std::cerr << index << " " << level.Name << ": " << level.Enemies.back().Name << " +"
                          << CellItemsNames[static_cast<size_t>(
                                 std::clamp(level.Enemies.back().ExtraDamageItemID, 0, 4))]
                          << " -"
                          << CellItemsNames[static_cast<size_t>(
                                 std::clamp(level.Enemies.back().ResistanceDamageItemID, 0, 4))]
                          << "\n";
            }
        }
        // The active set is a copy of one of the two; keep it in step.
        db.SelectActiveLevelsSet(oldActive);
    }
    return Write(file, loaded, out);
}
