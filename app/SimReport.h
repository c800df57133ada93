#pragma once
// The balance simulator's report: reads the runs' tables (one CSV per seed and configuration),
// works out the figures per level, draws the plots with gnuplot and writes index.html beside
// them, and the short summary printed on the terminal.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace SimReport {

struct Config {
    std::string label;
    std::filesystem::path document; // empty: the shipped remote configuration
};

struct Run {
    std::string config;
    std::uint64_t seed = 0;
    std::filesystem::path csv, log;
    std::string end; // reached, gave-up, time-out
};

struct Input {
    std::vector<Config> configs;
    std::vector<Run> runs;
    int seeds = 0, levels = 0;
    std::string bot, ads;
    float step = 0;
    double wallSeconds = 0;
    int cores = 1;
};

// Writes the folder's plots and index.html; `summary` gets the terminal's text. False with a
// one-line reason when a table cannot be read or the plots cannot be drawn.
bool Write(const std::filesystem::path& dir, const Input& input, std::string& summary, std::string& error);

} // namespace SimReport
