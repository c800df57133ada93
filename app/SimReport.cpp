/*
 * Turns the simulator's CSV tables into a balance report: a text summary, gnuplot data and script,
 * and an HTML page. For each configuration, Write reads the matching runs with ReadTable and folds
 * each into a ConfigStats with Accumulate; Summarise then reduces the seeds to one Summary per
 * level, which the text, plot and page writers read. Missing values travel as NAN and are printed
 * as "?", which the plot script declares as missing data. The column order in WriteData, the
 * column numbers in PlotScript and the image names in WriteHtml depend on each other and have to
 * change together.
 */
#include "SimReport.h"

#include "sim/BalanceObserver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace SimReport {

namespace fs = std::filesystem;

namespace {

// Enemy numbers are clamped to 1..8, so a ninth enemy's knock-outs are added to the eighth's
// instead of running past the array.
constexpr int MaxEnemies = 8;
// The highest adaptive level with a bucket of its own; with level 0 that makes eleven buckets, and
// higher values fall into the last.
constexpr int MaxAdaptive = 10;
// Taken in turn by configuration index modulo 2, so a third configuration is drawn in the first
// one's colour.
const char* const Colours[] = {"#1f77b4", "#d62728"};

// One run's table, read by column name.
struct Table {
    std::map<std::string, size_t> index;
    std::vector<std::vector<std::string>> rows;

    // The at() call throws on an unknown column name. ReadTable fills the index only after the
    // header has matched the simulator's columns, so names from that list are found.
    const std::string& Text(size_t r, const std::string& column) const { return rows[r][index.at(column)]; }
    // Text that does not start with a number reads as 0, since strtod reports no error here.
    double Number(size_t r, const std::string& column) const {
        return std::strtod(Text(r, column).c_str(), nullptr);
    }
    int Int(size_t r, const std::string& column) const { return static_cast<int>(Number(r, column)); }
};

std::vector<std::string> SplitCsv(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, ','))
        cells.push_back(cell);
    // getline yields nothing after a final comma, so the empty last field is added by hand: "a,b,"
    // gives three cells, not two. Quotes have no special meaning, and a comma ends a field
    // wherever it stands.
    if (!line.empty() && line.back() == ',') cells.emplace_back();
    return cells;
}

bool ReadTable(const fs::path& path, Table& table, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    std::string line;
    if (!std::getline(in, line)) {
        error = path.string() + " is empty";
        return false;
    }
    const std::vector<std::string> header = SplitCsv(line);
    // Names and order both have to match. A table with other columns is refused here, before a
    // lookup by name could throw in Accumulate.
    if (header != Simulation::CsvColumns()) {
        error = path.string() + " does not have the simulator's columns";
        return false;
    }
    for (size_t i = 0; i < header.size(); ++i)
        table.index[header[i]] = i;
    size_t number = 1;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        std::vector<std::string> cells = SplitCsv(line);
        // A short row would make Table::Text index past its end, so the field count is settled
        // before the row is stored.
        if (cells.size() != header.size()) {
            error = path.string() + ":" + std::to_string(number) + ": " + std::to_string(cells.size()) +
                    " fields where the header has " + std::to_string(header.size());
            return false;
        }
        table.rows.push_back(std::move(cells));
    }
    return true;
}

// One seed's record of one level.
struct SeedLevel {
    // present means that at least one row of this level was seen. It separates a level never
    // reached from one that was played with all counts at zero.
    bool present = false, won = false;
    int attempts = 0, moves = 0, deaths = 0, revives = 0, retries = 0, fights = 0;
    // Play time from the start of the run to the winning row, not the time spent in this level
    // alone.
    double endMinutes = 0;
    int coinsEarned = 0, coinsHeld = 0;        // at the end of the level: earned since the start, held
    int health = 0, damage = 0, generator = 0; // upgrade levels at its first fight
    // Summed over the level's fights and divided only in Summarise, so that fights weigh equally
    // across seeds.
    double adaptiveSum = 0;
    std::array<int, MaxEnemies> deathsByEnemy{};
    std::string levelType;
};

// Totals for one adaptive level over all the levels and seeds of a configuration. WriteData turns
// them into shares.
struct Adaptive {
    int fights = 0, wins = 0, hitsDealt = 0, criticals = 0, hitsTaken = 0, blocks = 0;
};

// The counts start at 0 and the averages at NAN, so a level nobody reached shows gaps in the plots
// and not false zeros.
struct Summary {
    int reached = 0, completed = 0, attempts = 0, deaths = 0, revives = 0;
    double winRate = NAN;
    double movesMean = NAN, movesMin = NAN, movesMax = NAN;
    double timeMean = NAN, timeMin = NAN, timeMax = NAN;
    double coinsEarned = NAN, coinsHeld = NAN;
    double health = NAN, damage = NAN, generator = NAN, adaptive = NAN;
    std::array<int, MaxEnemies> deathsByEnemy{};
    std::string levelType;
};

// Filled in stages: config first, then seeds, adaptive and enemies by Accumulate as each run is
// read, and levels by Summarise once the last run is in. ends gets one entry per run, in the same
// order as seeds.
struct ConfigStats {
    Config config;
    std::vector<std::vector<SeedLevel>> seeds; // [run][level - 1]
    std::vector<std::string> ends;
    std::array<Adaptive, MaxAdaptive + 1> adaptive{};
    std::vector<Summary> levels;
    int enemies = 1; // the most enemies any level had
};

// Adds one run to the configuration. Rows must be in playing order, because minutes and earned are
// running totals and a level's first row supplies its upgrade levels. The levels count has to be
// the one later given to Summarise, which indexes the vectors made here.
void Accumulate(const Table& t, int levels, ConfigStats& stats) {
    std::vector<SeedLevel> seed(static_cast<size_t>(levels));
    double minutes = 0;
    int earned = 0;
    for (size_t r = 0; r < t.rows.size(); ++r) {
        // Added before the level check, so rows outside the reported range still move the clock
        // and the coin total. Rows of 90 and 30 seconds bring minutes to 2.0.
        minutes += t.Number(r, "play_time_s") / 60.0;
        earned += t.Int(r, "coins_earned");
        const int level = t.Int(r, "level");
        if (level < 1 || level > levels) continue;
        SeedLevel& s = seed[static_cast<size_t>(level - 1)];
        // Only the first row sets the upgrade levels, so upgrades bought during later tries of the
        // same level do not change them.
        if (!s.present) {
            s.present = true;
            s.health = t.Int(r, "health_level");
            s.damage = t.Int(r, "damage_level");
            s.generator = t.Int(r, "generator_level");
            s.levelType = t.Text(r, "level_type");
        }
        const int enemy = std::clamp(t.Int(r, "enemy"), 1, MaxEnemies);
        stats.enemies = std::max(stats.enemies, enemy);
        // attempt is a running number, so the largest one is the number of tries; adding it up
        // would count tries 1, 2 and 3 as six.
        s.attempts = std::max(s.attempts, t.Int(r, "attempt"));
        s.moves += t.Int(r, "player_moves");
        s.deaths += t.Int(r, "deaths");
        s.deathsByEnemy[static_cast<size_t>(enemy - 1)] += t.Int(r, "deaths");
        s.revives += t.Int(r, "revives");
        s.retries += t.Int(r, "retries");
        s.adaptiveSum += t.Number(r, "adaptive");
        ++s.fights;
        // The totals already include this row, so the stored time and earned coins are those at
        // the end of the winning fight.
        if (t.Int(r, "level_won")) {
            s.won = true;
            s.endMinutes = minutes;
            s.coinsEarned = earned;
            s.coinsHeld = t.Int(r, "coins");
        }
        const std::string& result = t.Text(r, "result");
        // An open fight stays out of the adaptive shares, as it would count as a fight without a
        // win. Its moves and deaths were already added to the level above.
        if (result != "open") {
            Adaptive& a =
                stats.adaptive[static_cast<size_t>(std::clamp(t.Int(r, "adaptive"), 0, MaxAdaptive))];
            ++a.fights;
            if (result == "won") ++a.wins;
            a.hitsDealt += t.Int(r, "hits_dealt");
            a.criticals += t.Int(r, "criticals");
            a.hitsTaken += t.Int(r, "hits_taken");
            a.blocks += t.Int(r, "blocks");
        }
    }
    // A level won after the last row of its own (the run ended on the next level's start) still
    // counts its time from the rows read.
    stats.seeds.push_back(std::move(seed));
}

// Reduces the seeds to one Summary per level. Upgrade levels are averaged over the seeds that
// reached the level; moves, times and coins only over those that won it.
void Summarise(ConfigStats& stats, int levels) {
    stats.levels.assign(static_cast<size_t>(levels), Summary{});
    for (int l = 0; l < levels; ++l) {
        Summary& out = stats.levels[static_cast<size_t>(l)];
        std::vector<double> moves, times, earned, held;
        double health = 0, damage = 0, generator = 0, adaptive = 0;
        int fights = 0;
        for (const auto& seed : stats.seeds) {
            const SeedLevel& s = seed[static_cast<size_t>(l)];
            if (!s.present) continue;
            ++out.reached;
            out.attempts += s.attempts;
            out.deaths += s.deaths;
            out.revives += s.revives;
            for (int e = 0; e < MaxEnemies; ++e)
                out.deathsByEnemy[static_cast<size_t>(e)] += s.deathsByEnemy[static_cast<size_t>(e)];
            health += s.health;
            damage += s.damage;
            generator += s.generator;
            adaptive += s.adaptiveSum;
            fights += s.fights;
            if (out.levelType.empty()) out.levelType = s.levelType;
            // The lines above count for a seed that got stuck here, so its tries lower the win
            // rate while its unfinished moves and time stay out of the means.
            if (!s.won) continue;
            ++out.completed;
            moves.push_back(s.moves);
            times.push_back(s.endMinutes);
            earned.push_back(s.coinsEarned);
            held.push_back(s.coinsHeld);
        }
        // Leaves the averages at NAN and avoids dividing by zero below.
        if (out.reached == 0) continue;
        // Wins per try, not per seed. Four seeds with 1, 2, 1 and 2 tries, three of them winning,
        // give 3 / 6 = 0.5.
        out.winRate = out.attempts ? static_cast<double>(out.completed) / out.attempts : NAN;
        out.health = health / out.reached;
        out.damage = damage / out.reached;
        out.generator = generator / out.reached;
        // Weighted by fights. One seed with three fights summing to 3 and another with a single
        // fight at 5 give 8 / 4 = 2, where a mean of the two seeds' means would be 3.
        out.adaptive = fights ? adaptive / fights : NAN;
        auto mean = [](const std::vector<double>& v) {
            double sum = 0;
            for (double x : v)
                sum += x;
            return v.empty() ? NAN : sum / static_cast<double>(v.size());
        };
        // The four vectors grow together, so this one test covers them all; min_element on an
        // empty vector would return an end iterator that must not be read.
        if (!moves.empty()) {
            out.movesMean = mean(moves);
            out.movesMin = *std::min_element(moves.begin(), moves.end());
            out.movesMax = *std::max_element(moves.begin(), moves.end());
            out.timeMean = mean(times);
            out.timeMin = *std::min_element(times.begin(), times.end());
            out.timeMax = *std::max_element(times.begin(), times.end());
            out.coinsEarned = mean(earned);
            out.coinsHeld = mean(held);
        }
    }
}

// The "?" for NAN has to stay the same as the missing marker set in PlotScript, or gnuplot would
// no longer recognise the gaps.
std::string Num(double v, int decimals = 2) {
    if (std::isnan(v)) return "?";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// Works character by character on the input, so the ampersands it adds are not escaped again.
// Apostrophes pass unchanged; the page puts its attributes in double quotes.
std::string Html(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A label as gnuplot reads it inside double quotes.
std::string Gp(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// Nothing is special inside single quotes except the quote itself. That one is written by closing
// the string, adding an escaped quote and opening it again, so it's becomes 'it'\''s'.
std::string Shell(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

// Writes three data files per configuration. The label becomes part of their names, so labels have
// to differ between configurations and suit a file name.
bool WriteData(const fs::path& dir, const ConfigStats& s, std::string& error) {
    const std::string label = s.config.label;
    std::ofstream levels(dir / ("levels-" + label + ".dat"));
    // PlotScript picks these columns by number: 2 is the win rate, 3 to 5 the moves, 6 to 8 the
    // minutes, 9 and 10 the coins, 11 to 13 the upgrades and 14 the adaptive mean. Columns 15 to
    // 18 are not plotted, so new ones are best added at the end.
    levels << "# level win_rate moves_mean moves_min moves_max minutes_mean minutes_min minutes_max "
              "coins_earned "
              "coins_held health damage generator adaptive reached completed attempts deaths\n";
    for (size_t l = 0; l < s.levels.size(); ++l) {
        const Summary& v = s.levels[l];
        levels << l + 1 << ' ' << Num(v.winRate, 4) << ' ' << Num(v.movesMean) << ' ' << Num(v.movesMin)
               << ' ' << Num(v.movesMax) << ' ' << Num(v.timeMean) << ' ' << Num(v.timeMin) << ' '
               << Num(v.timeMax) << ' ' << Num(v.coinsEarned) << ' ' << Num(v.coinsHeld) << ' '
               << Num(v.health) << ' ' << Num(v.damage) << ' ' << Num(v.generator) << ' ' << Num(v.adaptive)
               << ' ' << v.reached << ' ' << v.completed << ' ' << v.attempts << ' ' << v.deaths << '\n';
    }
    std::ofstream deaths(dir / ("deaths-" + label + ".dat"));
    deaths << "# level deaths_by_enemy_1..\n";
    for (size_t l = 0; l < s.levels.size(); ++l) {
        deaths << l + 1;
        // Writes as many columns as the highest enemy number seen in this configuration. The
        // histogram in PlotScript loops over the same count.
        for (int e = 0; e < s.enemies; ++e)
            deaths << ' ' << s.levels[l].deathsByEnemy[static_cast<size_t>(e)];
        deaths << '\n';
    }
    std::ofstream adaptive(dir / ("adaptive-" + label + ".dat"));
    adaptive << "# adaptive fights win_rate critical_rate block_rate\n";
    for (int a = 0; a <= MaxAdaptive; ++a) {
        const Adaptive& v = s.adaptive[static_cast<size_t>(a)];
        // An adaptive level without fights gets no row, which also keeps the division by fights
        // below away from zero.
        if (v.fights == 0) continue;
        adaptive << a << ' ' << v.fights << ' ' << Num(static_cast<double>(v.wins) / v.fights, 4) << ' '
                 << Num(v.hitsDealt ? static_cast<double>(v.criticals) / v.hitsDealt : NAN, 4) << ' '
                 << Num(v.hitsTaken ? static_cast<double>(v.blocks) / v.hitsTaken : NAN, 4) << '\n';
    }
    // A stream that failed to open stays failed through its writes, so one test here covers the
    // opening of all three files.
    if (!levels || !deaths || !adaptive) {
        error = "cannot write the plot data in " + dir.string();
        return false;
    }
    return true;
}

// Builds the gnuplot script as text. Settings persist from one plot to the next, so the order of
// the blocks matters: the time plot, for instance, relies on the ranges set for the two plots
// before it.
std::string PlotScript(const std::vector<ConfigStats>& stats, int levels) {
    std::ostringstream g;
    // Half a level of margin on both sides; 20 levels give [0.5:20.5].
    const std::string range = "set xrange [0.5:" + std::to_string(levels) + ".5]\n";
    g << "set datafile missing \"?\"\n"
         "set terminal pngcairo size 960,440 font \"DejaVu Sans,10\"\n"
         "set grid ytics lc rgb \"#dddddd\"\n"
         "set key top left\n"
         "set xlabel \"level\"\n"
         "set xtics 5\nset mxtics 5\n";
    // Joins one curve per configuration into a list for a single plot command. With the file
    // "levels" and the label "base", a curve reads from "levels-base.dat" and is titled "base"
    // plus the suffix.
    auto each = [&](const std::string& file, const std::string& using_, const std::string& style,
                    const std::string& suffix) {
        std::string s;
        for (size_t i = 0; i < stats.size(); ++i) {
            if (i) s += ", \\\n     ";
            s += "\"" + Gp(file) + "-" + Gp(stats[i].config.label) + ".dat\" using " + using_ + " with " +
                 style + " lc rgb \"" + Colours[i % 2] + "\" title \"" + Gp(stats[i].config.label + suffix) +
                 "\"";
        }
        return s;
    };
    g << "set output \"winrate.png\"\n"
      << range
      << "set title \"Win rate per try of a level (levels won / tries, all seeds)\"\n"
         "set ylabel \"win rate\"\nset yrange [0:1.05]\nset key bottom left\n"
      << "plot " << each("levels", "1:2", "linespoints lw 2 pt 7 ps 0.8", "") << "\n";
    // Drops the fixed 0 to 1.05 scale of the win rate; the lower end stays at 0 and the upper end
    // follows the data. The columns 1:3:4:5 are level, mean, lowest and highest, in the order
    // yerrorlines expects.
    g << "set output \"moves.png\"\nset autoscale y\nset yrange [0:*]\nset key top left\n"
         "set title \"Player moves to win each level (mean; bars: fewest and most over the seeds)\"\n"
         "set ylabel \"moves\"\n"
      << "plot " << each("levels", "1:3:4:5", "yerrorlines lw 2 pt 7 ps 0.8", "") << "\n";
    g << "set output \"time.png\"\n"
         "set title \"Play time from the start to the end of each level (mean; bars: fastest and slowest "
         "seed)\"\n"
         "set ylabel \"minutes\"\n"
      << "plot " << each("levels", "1:6:7:8", "yerrorlines lw 2 pt 7 ps 0.6", "") << "\n";
    // Two plots share this image. The multiplot has to be closed before the next output is set,
    // and the terminal then goes back to the lower height.
    g << "set output \"progression.png\"\nset terminal pngcairo size 960,720 font \"DejaVu Sans,10\"\n"
         "set multiplot layout 2,1\n"
         "set title \"Coins along the progression (mean over the seeds, at the end of each level)\"\n"
         "set ylabel \"coins\"\n"
      << "plot " << each("levels", "1:9", "lines lw 2", ": earned since the start") << ", \\\n     "
      << each("levels", "1:10", "lines lw 2 dt 2", ": held") << "\n"
      << "set title \"Upgrade levels at the first fight of each level (mean over the seeds)\"\n"
         "set ylabel \"upgrade level\"\n"
      << "plot " << each("levels", "1:11", "lines lw 2", ": health") << ", \\\n     "
      << each("levels", "1:12", "lines lw 2 dt 2", ": damage") << ", \\\n     "
      << each("levels", "1:13", "lines lw 2 dt 3", ": coin generator") << "\n"
      << "unset multiplot\nset terminal pngcairo size 960,440 font \"DejaVu Sans,10\"\n";
    // Histogram rows are placed from 0 and not by level number, so the range for 20 levels is
    // [-0.5:19.5] and the labels come from column 1, shown for every fifth level. Data column e
    // holds enemy e - 1, because column 1 is the level.
    for (const ConfigStats& s : stats) {
        g << "set output \"deaths-" << Gp(s.config.label) << ".png\"\n"
          << "set title \"Where the bot dies: knock-outs per level and enemy, all seeds ("
          << Gp(s.config.label)
          << ")\"\n"
             "set ylabel \"knock-outs\"\nset style data histograms\nset style histogram rowstacked\n"
             "set style fill solid 0.85 border -1\nset boxwidth 0.8\nset xtics 5\n"
             "set key top left\nset xrange [-0.5:"
          << levels - 0.5 << "]\n"
          << "plot for [e=2:" << s.enemies + 1 << "] \"deaths-" << Gp(s.config.label)
          << ".dat\" using e:xtic(int($1)%5==0 ? stringcolumn(1) : \"\") title sprintf(\"enemy %d\", e-1)\n"
          << "set style data linespoints\nset xtics 5\n";
    }
    // The left plot replaces the x range with one for adaptive levels 0 to 5, so higher levels in
    // the data file fall outside it. The right plot is by level again and therefore sets the level
    // range once more.
    g << "set output \"adaptive.png\"\nset terminal pngcairo size 960,440 font \"DejaVu Sans,10\"\n"
         "set multiplot layout 1,2\n"
         "set title \"Fights by adaptive difficulty level\"\nset xlabel \"adaptive difficulty level\"\n"
         "set xrange [-0.5:5.5]\nset xtics 1\nset yrange [0:1.05]\nset ylabel \"share\"\nset key center "
         "left\n"
      << "plot " << each("adaptive", "1:3", "linespoints lw 2 pt 7", ": fights won") << ", \\\n     "
      << each("adaptive", "1:4", "linespoints lw 2 pt 5 dt 2", ": player hits critical") << ", \\\n     "
      << each("adaptive", "1:5", "linespoints lw 2 pt 9 dt 3", ": enemy hits blocked") << "\n"
      << "set title \"Mean adaptive difficulty in the fights of each level\"\nset xlabel \"level\"\n"
         "set xtics 5\nset yrange [0:*]\nset ylabel \"adaptive level\"\nset key top left\n"
      << range << "plot " << each("levels", "1:14", "linespoints lw 2 pt 7 ps 0.6", "") << "\n"
      << "unset multiplot\n";
    return g.str();
}

// Levels won in fewer than `share` of their tries, hardest first.
std::vector<int> LevelsBelow(const ConfigStats& s, double share) {
    std::vector<int> out;
    for (size_t l = 0; l < s.levels.size(); ++l)
        if (!std::isnan(s.levels[l].winRate) && s.levels[l].winRate < share)
            out.push_back(static_cast<int>(l));
    // Levels without a win rate were left out above; a NAN here would break the ordering that the
    // sort depends on. Ties keep the order of the levels.
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
        return s.levels[static_cast<size_t>(a)].winRate < s.levels[static_cast<size_t>(b)].winRate;
    });
    return out;
}

// A wall: a level a player is likely to give up on, fewer than one win in three tries.
constexpr double WallShare = 1.0 / 3.0;
// Each wall also lies below this share, so SummaryText removes the walls from its second list and
// LevelTable tests for a wall first.
constexpr double HardShare = 0.5;

// Names at most six levels, so nine entries end in ", and 3 more". The text begins with a space,
// which lets callers put it straight after a colon.
std::string LevelList(const ConfigStats& s, const std::vector<int>& levels) {
    std::ostringstream t;
    for (size_t i = 0; i < levels.size() && i < 6; ++i)
        t << (i ? "," : "") << " level " << levels[i] + 1 << " ("
          << Num(100 * s.levels[static_cast<size_t>(levels[i])].winRate, 0) << "%)";
    if (levels.size() > 6) t << ", and " << levels.size() - 6 << " more";
    return t.str();
}

std::string SummaryText(const ConfigStats& s, const Input& in) {
    std::ostringstream t;
    int reachedAll = 0, deaths = 0, revives = 0;
    std::map<std::string, int> ends;
    for (const std::string& e : s.ends)
        ++ends[e];
    for (const Summary& v : s.levels) {
        deaths += v.deaths;
        revives += v.revives;
    }
    // Winning the last reported level stands for winning them all, so its completed count is the
    // number used.
    if (!s.levels.empty()) reachedAll = s.levels.back().completed;
    t << s.config.label << ": " << reachedAll << " of " << in.seeds << " seeds won all " << in.levels
      << " levels";
    // Tested with count first, because reading through [] would add an entry for an ending that
    // did not occur.
    if (ends.count("gave-up")) t << ", " << ends["gave-up"] << " gave up";
    if (ends.count("time-out")) t << ", " << ends["time-out"] << " ran out of time";
    t << "; " << deaths << " knock-outs, " << revives << " revived\n";
    // The time is NAN when no seed won the last level; the line is then left out.
    if (!s.levels.empty() && !std::isnan(s.levels.back().timeMean))
        t << "  the first " << in.levels << " levels take " << Num(s.levels.back().timeMean, 1)
          << " min of play (from " << Num(s.levels.back().timeMin, 1) << " to "
          << Num(s.levels.back().timeMax, 1) << ")\n";
    const std::vector<int> walls = LevelsBelow(s, WallShare);
    std::vector<int> hard = LevelsBelow(s, HardShare);
    // Keeps the two lists apart, so a level at 25% is named as a wall and not repeated as merely
    // hard.
    std::erase_if(hard, [&](int l) { return std::find(walls.begin(), walls.end(), l) != walls.end(); });
    if (walls.empty())
        t << "  no wall: every level is won at least once in three tries\n";
    else
        t << "  walls (fewer than one win in three tries):" << LevelList(s, walls) << "\n";
    if (!hard.empty()) t << "  also won in fewer than half the tries:" << LevelList(s, hard) << "\n";
    return t.str();
}

std::string LevelTable(const ConfigStats& s) {
    std::ostringstream h;
    h << "<p>Red rows: walls, levels won in fewer than one in three tries; pale rows: won in fewer than "
         "half the tries.</p>\n<table><tr><th>level</th><th>type</th><th>seeds "
         "in</th><th>won</th><th>tries</th><th>win rate</th>"
         "<th>moves</th><th>knock-outs</th><th>revived</th><th>minutes (end)</th><th>coins held</th>"
         "<th>health / damage / generator</th><th>adaptive</th></tr>\n";
    for (size_t l = 0; l < s.levels.size(); ++l) {
        const Summary& v = s.levels[l];
        // A level without tries has a NAN win rate and gets neither colour; its rate appears as a
        // dash, while the other missing values show the "?" from Num.
        const bool wall = !std::isnan(v.winRate) && v.winRate < WallShare;
        const bool hardLevel = !std::isnan(v.winRate) && v.winRate < HardShare;
        h << "<tr"
          << (wall        ? " class=\"wall\""
              : hardLevel ? " class=\"hard\""
                          : "")
          << "><td>" << l + 1 << "</td><td>" << Html(v.levelType) << "</td><td>" << v.reached << "</td><td>"
          << v.completed << "</td><td>" << v.attempts << "</td><td>"
          << (std::isnan(v.winRate) ? "–" : Num(100 * v.winRate, 0) + "%") << "</td><td>"
          << Num(v.movesMean, 1) << "</td><td>" << v.deaths << "</td><td>" << v.revives << "</td><td>"
          << Num(v.timeMean, 1) << "</td><td>" << Num(v.coinsHeld, 0) << "</td><td>" << Num(v.health, 1)
          << " / " << Num(v.damage, 1) << " / " << Num(v.generator, 1) << "</td><td>" << Num(v.adaptive, 2)
          << "</td></tr>\n";
    }
    h << "</table>\n";
    return h.str();
}

// Builds the whole page in memory and writes it in one go. Labels, paths and the summary pass
// through Html, so characters such as < in them show as text.
bool WriteHtml(const fs::path& dir, const std::vector<ConfigStats>& stats, const Input& in,
               const std::string& summary, std::string& error) {
    std::ostringstream h;
    h << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n<title>Snack Brawl balance "
         "report</title>\n"
         "<style>body{font-family:sans-serif;margin:2em;max-width:1000px;color:#222}"
         "img{max-width:100%;border:1px solid #ccc;margin:.5em 0}"
         "table{border-collapse:collapse;font-size:90%}td,th{border:1px solid #ccc;padding:2px "
         "6px;text-align:right}"
         "tr.wall td{background:#f9c4c4}tr.hard "
         "td{background:#fdeede}pre{background:#f4f4f4;padding:1em;white-space:pre-wrap}</style></"
         "head><body>\n"
         "<h1>Balance report</h1>\n<p>"
      << in.seeds << " seeds &times; the first " << in.levels << " levels, bot <b>" << Html(in.bot)
      << "</b>, ads <b>" << Html(in.ads) << "</b>, frame step " << Num(in.step, 4) << " s; "
      << Num(in.wallSeconds, 1) << " s on " << in.cores << " cores.</p>\n<p>Configurations:";
    for (const ConfigStats& s : stats)
        h << " <b>" << Html(s.config.label) << "</b> ("
          << Html(s.config.document.empty() ? "the shipped remote configuration" : s.config.document.string())
          << ")";
    h << "</p>\n<pre>" << Html(summary) << "</pre>\n";
    // The file names have to match the "set output" names in PlotScript, so a new plot needs an
    // entry in both places.
    const char* const plots[][2] = {
        {"winrate.png", "Win rate per level"},
        {"moves.png", "Moves per level"},
        {"time.png", "Play time along the levels"},
        {"progression.png", "Coins and upgrades along the progression"},
    };
    for (const auto& p : plots)
        h << "<h2>" << p[1] << "</h2>\n<img src=\"" << p[0] << "\" alt=\"" << p[1] << "\">\n";
    h << "<h2>Where the bot dies</h2>\n";
    for (const ConfigStats& s : stats)
        h << "<img src=\"deaths-" << Html(s.config.label) << ".png\" alt=\"knock-outs of "
          << Html(s.config.label) << "\">\n";
    // This paragraph is fixed text, not derived from the tables, so it needs editing by hand when
    // the adaptive rules change.
    h << "<h2>The adaptive difficulty</h2>\n<img src=\"adaptive.png\" alt=\"adaptive difficulty\">\n"
         "<p>After each lost fight the adaptive level rises by one (at most five), after each won level it "
         "falls "
         "by one; each level adds to the player's critical and block chances and shortens the enemy's combos "
         "from level three.</p>\n";
    for (const ConfigStats& s : stats)
        h << "<h2>Levels: " << Html(s.config.label) << "</h2>\n" << LevelTable(s);
    h << "<h2>Tables</h2>\n<p>One row per fight; a fight's row holds what followed it until the next fight "
         "(level bonus, vault, upgrades).</p><ul>\n";
    // Links use bare file names: the page expects the tables in its own folder and the logs in
    // logs/ beneath it.
    for (const Run& r : in.runs)
        h << "<li><a href=\"" << Html(r.csv.filename().string()) << "\">" << Html(r.csv.filename().string())
          << "</a> (" << Html(r.end) << ", <a href=\"logs/" << Html(r.log.filename().string())
          << "\">log</a>)</li>\n";
    h << "</ul>\n</body></html>\n";
    std::ofstream out(dir / "index.html", std::ios::trunc);
    out << h.str();
    if (!out) {
        error = "cannot write " + (dir / "index.html").string();
        return false;
    }
    return true;
}

} // namespace

// The folder has to exist already, as the streams do not create it. The tables are all read before
// the first file is written, so a bad table ends the call without touching the report.
bool Write(const fs::path& dir, const Input& in, std::string& summary, std::string& error) {
    std::vector<ConfigStats> stats;
    for (const Config& c : in.configs) {
        ConfigStats s;
        s.config = c;
        for (const Run& r : in.runs) {
            // Runs are matched to configurations by label; a run whose label fits none is not
            // counted.
            if (r.config != c.label) continue;
            Table t;
            if (!ReadTable(r.csv, t, error)) return false;
            Accumulate(t, in.levels, s);
            s.ends.push_back(r.end);
        }
        // Only after the last run of the configuration, because the means need all of its seeds.
        Summarise(s, in.levels);
        stats.push_back(std::move(s));
    }
    summary.clear();
    for (const ConfigStats& s : stats)
        summary += SummaryText(s, in);

    const fs::path plots = dir;
    for (const ConfigStats& s : stats)
        if (!WriteData(plots, s, error)) return false;
    {
        // The block closes the script before gnuplot is started; otherwise part of the text could
        // still be sitting in the stream's buffer.
        std::ofstream script(plots / "report.gp", std::ios::trunc);
        script << PlotScript(stats, in.levels);
        if (!script) {
            error = "cannot write " + (plots / "report.gp").string();
            return false;
        }
    }
    // The script names its data and images without a folder, so gnuplot has to run inside the
    // report's own. Its messages go to gnuplot.log there.
    const std::string command = "cd " + Shell(plots.string()) + " && gnuplot report.gp 2> gnuplot.log";
    const int rc = std::system(command.c_str());
    // The page is written before the gnuplot result is judged, so the summary and tables are there
    // to read even when the plots could not be drawn.
    if (!WriteHtml(dir, stats, in, summary, error)) return false;
    if (rc != 0) {
        error = "gnuplot could not draw the plots (is the package gnuplot-nox installed? see " +
                (plots / "gnuplot.log").string() + ")";
        return false;
    }
    // Added after the page was written, so this line reaches the caller's summary but not the copy
    // inside index.html.
    summary += "report: " + (dir / "index.html").string() + " (" + Num(in.wallSeconds, 1) + " s on " +
               std::to_string(in.cores) + " cores)\n";
    return true;
}

} // namespace SimReport
