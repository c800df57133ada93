// The balance simulator run as a designer runs it: a small simulation writes a table per run with
// the columns designers read, and an index.html whose every picture was drawn; two configurations
// share one report; a mistake on its command line is one line.
#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// SB_BINARY wins whenever it is set. Otherwise the program is looked for two levels above the test
// binary: build/tests/t gives build/snackbrawl.
fs::path Program() {
    if (const char* given = std::getenv("SB_BINARY")) return given;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "snackbrawl";
}

// exitCode stays -1 when the program could not be started or was ended by a signal, so neither
// case passes for success.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::vector<std::string> errors; // standard error, line by line
};

// Standard output comes through the pipe while standard error goes to a file, which keeps the two
// apart with only one pipe to drain. The shell truncates stderr.txt on each call, so the errors
// belong to the latest run even when several share a folder.
ProgramRun RunProgram(const std::string& arguments, const fs::path& folder) {
    const fs::path err = folder / "stderr.txt";
    const std::string command = "'" + Program().string() + "' " + arguments + " 2>'" + err.string() + "'";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        run.out += buffer.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The file is opened only after pclose has waited for the program, so its error output is
    // complete.
    std::ifstream in(err);
    std::string line;
    while (std::getline(in, line)) {
        // The progress bar redraws itself on a terminal only; no line is expected from it here.
        if (!line.empty()) run.errors.push_back(line);
    }
    return run;
}

// A file that cannot be opened gives an empty string, so a missing page or picture fails the
// callers' checks on size and content.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Plain splitting with no notion of quotes. Empty cells in the middle are kept but one after a
// final comma is lost: "a,,b" gives three cells, "a,b," gives two. ReadCsv's count check would
// report the latter.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, ','))
        cells.push_back(cell);
    return cells;
}

// A run's table: header, then rows as column name -> text.
struct Csv {
    std::vector<std::string> header;
    std::vector<std::map<std::string, std::string>> rows;
};

// A missing or empty file gives a table without header or rows, which is why callers assert that
// rows is not empty before they use front().
Csv ReadCsv(const fs::path& path) {
    Csv csv;
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line)) return csv;
    csv.header = Split(line);
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = Split(line);
        // This has to be EXPECT: the ASSERT macros return without a value and so do not compile in
        // a function that returns one.
        EXPECT_EQ(cells.size(), csv.header.size()) << path << ": " << line;
        std::map<std::string, std::string> row;
        // Bounded by both lengths, so a row of the wrong width is reported above without indexing
        // past either vector. Columns it lacks are absent from the map, and row.at then throws.
        for (size_t i = 0; i < cells.size() && i < csv.header.size(); ++i)
            row[csv.header[i]] = cells[i];
        csv.rows.push_back(std::move(row));
    }
    return csv;
}

class SimulatorTest : public ::testing::Test {
protected:
    TempFolder dir;
    // Quoted for the shell, so it belongs in command lines only; checks on the file system build
    // the unquoted path from dir themselves.
    std::string Report() const { return "'" + (dir / "report").string() + "'"; }
};

TEST_F(SimulatorTest, ASmallSimulationWritesItsTablesAndAReport) {
    const ProgramRun run =
        RunProgram("--simulate --seeds 2 --levels 3 --jobs 2 --report " + Report(), dir.path());
    ASSERT_EQ(run.exitCode, 0) << (run.errors.empty() ? run.out : run.errors.front());
    const fs::path report = dir / "report";
    // Every figure the designers asked for has its column.
    const std::vector<std::string> wanted{
        "seed",        "level",         "enemy",          "result",          "player_moves", "chains",
        "chain_cards", "longest_chain", "finishers_made", "finisher_hits",   "damage_dealt", "damage_taken",
        "blocks",      "criticals",     "deaths",         "retries",         "revives",      "coins_earned",
        "coins_spent", "health_level",  "damage_level",   "generator_level", "adaptive",     "play_time_s"};
    // Seeds count from 1, so --seeds 2 means the tables shipped-seed1.csv and shipped-seed2.csv.
    for (int seed = 1; seed <= 2; ++seed) {
        SCOPED_TRACE(seed);
        const Csv csv = ReadCsv(report / ("shipped-seed" + std::to_string(seed) + ".csv"));
        // Only presence is checked, so columns may be reordered or added; config and level_won,
        // read by these tests, are not in the list.
        for (const std::string& column : wanted)
            EXPECT_NE(std::find(csv.header.begin(), csv.header.end(), column), csv.header.end()) << column;
        ASSERT_FALSE(csv.rows.empty());
        // Three levels won, in order, each by its last enemy; fights with moves and time.
        std::vector<int> wonLevels;
        double time = 0;
        int moves = 0, cards = 0;
        for (const auto& row : csv.rows) {
            EXPECT_EQ(row.at("seed"), std::to_string(seed));
            // A level has a row for each fight, and only the row that wins the level counts here.
            // The exact comparison with 1, 2, 3 below therefore also catches a level won twice or
            // out of order.
            if (row.at("level_won") == "1") wonLevels.push_back(std::stoi(row.at("level")));
            time += std::stod(row.at("play_time_s"));
            moves += std::stoi(row.at("player_moves"));
            cards += std::stoi(row.at("chain_cards"));
            EXPECT_TRUE(row.at("result") == "won" || row.at("result") == "lost") << row.at("result");
        }
        EXPECT_EQ(wonLevels, (std::vector<int>{1, 2, 3}));
        EXPECT_GT(moves, 3);
        // A move's chain is at least three cards long, so 10 moves must account for 30 cards or
        // more.
        EXPECT_GE(cards, 3 * moves);
        EXPECT_GT(time, 30.0);
        EXPECT_EQ(csv.rows.front().at("level"), "1");
        EXPECT_EQ(csv.rows.front().at("enemy"), "1");
    }
    // The page: whole, and every picture it shows was drawn.
    const std::string html = Read(report / "index.html");
    // rfind with position 0 can match only at the start, so this is a starts-with test; the
    // closing tag checked next shows the page was written to its end.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("</html>"), std::string::npos);
    const std::regex image("<img src=\"([^\"]+)\"");
    // A set, so a picture shown twice counts once towards the minimum of six and is read once.
    std::set<std::string> images;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), image); it != std::sregex_iterator(); ++it)
        images.insert((*it)[1]);
    EXPECT_GE(images.size(), 6u);
    for (const std::string& name : images) {
        // The image sources are relative to the page, so they resolve against the report folder.
        const std::string png = Read(report / name);
        ASSERT_GT(png.size(), 1000u) << name;
        // The eight bytes are the PNG signature. The size check above ensures there are that many
        // to take.
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << name;
    }
    EXPECT_NE(html.find("shipped-seed2.csv"), std::string::npos);
    // The terminal's summary names the outcome and the report.
    EXPECT_NE(run.out.find("shipped: 2 of 2 seeds won all 3 levels"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("report: "), std::string::npos);
    // The runs' saves were scratch.
    EXPECT_FALSE(fs::exists(report / "saves"));
}

TEST_F(SimulatorTest, TwoConfigurationsShareOneReport) {
    // No adaptive difficulty and tiny rewards against the shipped configuration.
    dir.Write("harsh.json", R"({"game_settings": {"MaximumAdaptiveLevel": 0, "EnemyDefeatRewardCoins": 1}})");
    const ProgramRun run = RunProgram("--simulate --seeds 1 --levels 2 --bot random --ads decline --report " +
                                          Report() + " --compare '" + (dir / "harsh.json").string() + "'",
                                      dir.path());
    ASSERT_EQ(run.exitCode, 0) << (run.errors.empty() ? run.out : run.errors.front());
    const fs::path report = dir / "report";
    const Csv shipped = ReadCsv(report / "shipped-seed1.csv");
    const Csv harsh = ReadCsv(report / "harsh-seed1.csv");
    ASSERT_FALSE(shipped.rows.empty());
    ASSERT_FALSE(harsh.rows.empty());
    for (const auto& row : harsh.rows) {
        EXPECT_EQ(row.at("config"), "harsh");
        // With MaximumAdaptiveLevel at 0 the adaptive level can never rise, so every row must show
        // 0.
        EXPECT_EQ(row.at("adaptive"), "0");
    }
    // Sums over the whole run, because the two configurations may fight a different number of
    // fights and their rows do not pair up.
    auto earned = [](const Csv& csv) {
        int coins = 0;
        for (const auto& row : csv.rows)
            coins += std::stoi(row.at("coins_earned"));
        return coins;
    };
    EXPECT_LT(earned(harsh), earned(shipped));
    const std::string html = Read(report / "index.html");
    EXPECT_NE(html.find("deaths-shipped.png"), std::string::npos);
    EXPECT_NE(html.find("deaths-harsh.png"), std::string::npos);
    EXPECT_NE(html.find("random"), std::string::npos);
    EXPECT_NE(run.out.find("harsh: "), std::string::npos) << run.out;
}

TEST_F(SimulatorTest, AMistakeIsOneLine) {
    dir.Write("not-json.json", "{ this is not");
    struct Case {
        // starts is only the beginning of the expected line; what follows, such as the parser's
        // own detail, is left free.
        std::string arguments, starts;
    };
    const Case cases[] = {
        {"--simulate --seeds 2", "snackbrawl: --simulate needs --report DIR"},
        {"--simulate --report " + Report() + " --bot clever", "snackbrawl: --bot: "},
        {"--simulate --report " + Report() + " --seeds 0", "snackbrawl: --seeds: "},
        {"--simulate --report " + Report() + " --config '" + (dir / "not-json.json").string() + "'",
         "snackbrawl: --config: "},
        {"--simulate --report " + Report() + " --compare '" + (dir / "none.json").string() + "'",
         "snackbrawl: --compare: "},
        {"--headless --seeds 3", "snackbrawl: --seeds requires --simulate"},
        {"--headless --levels 3", "snackbrawl: --levels is an option of the simulator"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun run = RunProgram(c.arguments, dir.path());
        EXPECT_NE(run.exitCode, 0);
        std::string all;
        for (const std::string& line : run.errors)
            all += line + "\n";
        // Fatal, because errors[0] is read next; the joined text shows all the lines when there
        // are more than one.
        ASSERT_EQ(run.errors.size(), 1u) << all;
        EXPECT_EQ(run.errors[0].rfind(c.starts, 0), 0u) << run.errors[0];
    }
    // Nothing ran.
    EXPECT_FALSE(fs::exists(dir / "report"));
}

} // namespace
