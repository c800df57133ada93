#pragma once
// The balance simulator's command-line side (./run --simulate): it starts one headless copy of
// this program per seed and configuration, as many at a time as the process has cores, shows a
// progress bar, then reads their tables and writes the report folder (SimReport).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Simulator {

struct Options {
    int seeds = 10;
    int levels = 40;
    std::filesystem::path report;
    std::filesystem::path config;  // empty: the shipped remote configuration
    std::filesystem::path compare; // empty: one configuration only
    std::string bot = "longest";
    std::string ads = "reward";
    int jobs = 0;   // 0: the cores this process may run on
    float step = 0; // frame step of the runs in seconds (0: the default fast step)
};

// The simulated runs step this much game time per frame unless told otherwise: a person's pace
// in seconds, a third of the frames of a 1/60 s step.
inline constexpr float DefaultStep = 1.0f / 20.0f;

// The whole simulation; the process's exit code (a one-line reason on standard error when it
// cannot be done).
int Run(const Options& options, const std::filesystem::path& program);

// The cores this process may run on (its affinity mask), at least 1.
int AvailableCores();

} // namespace Simulator
