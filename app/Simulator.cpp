/*
 * Plays the balance runs as child processes of the given program, several at a time, and hands
 * their tables to SimReport. Run turns the options into a list of Jobs, one per configuration and
 * seed; Spawn starts a job with a pipe for its progress, and ReadProgress turns the pipe's text
 * into the counts DrawBar shows. The end of a child's pipe is the signal to collect its exit
 * status and free its slot. The report is written only when all runs have succeeded.
 */
#include "Simulator.h"

#include "SimReport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// POSIX leaves this declaration to the program; Spawn copies the child's environment from it.
extern char** environ;
#endif

namespace Simulator {

namespace fs = std::filesystem;

int AvailableCores() {
#ifndef __EMSCRIPTEN__
    cpu_set_t set;
    CPU_ZERO(&set);
    // The mask can hold fewer cores than the machine has; if it cannot be read, the answer falls
    // through to 1.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return 1;
}

#ifdef __EMSCRIPTEN__

int Run(const Options&, const fs::path&) {
    std::cerr << "snackbrawl: --simulate: the simulator runs on the desktop build only\n";
    return 2;
}

#else

namespace {

// One simulated run: a seed under a configuration, played by a child process.
struct Job {
    SimReport::Run run;
    std::vector<std::string> arguments;
    // -1 until Spawn starts the child, which is how Run's loop tells waiting jobs from running
    // ones.
    pid_t pid = -1;
    // Our reading end of the pipe: -1 before the start and again once the child's end has closed.
    int progressFd = -1;
    std::string pending; // progress text not yet ending in a newline
    int levelsWon = 0;
    bool done = false;
    // The raw value from waitpid, to be decoded with WIFEXITED and the like, and meaningful only
    // once done is set.
    int status = 0;
};

// "configs/tuned.json" gives "tuned". The label becomes part of file names, so two configurations
// must not share one.
std::string Label(const fs::path& document, const std::string& fallback) {
    return document.empty() ? fallback : document.stem().string();
}

// Starts the child with its output in its log and its progress on descriptor 3.
bool Spawn(Job& job, const fs::path& program, std::string& error) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    // Our end stays ours: no child inherits it (a child holding another's pipe would keep it open).
    fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = job.run.log.string();
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
    std::vector<std::string> args;
    args.push_back(program.string());
    args.insert(args.end(), job.arguments.begin(), job.arguments.end());
    // The pointers are taken only after args is complete: a later push_back could move the strings
    // and leave them dangling. envp is built the same way.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The child's environment: ours, with the progress descriptor named.
    std::vector<std::string> env;
    // Drops an inherited setting, so that the variable appears once; 19 is the length of the name
    // with its equals sign.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "SB_SIM_PROGRESS_FD=", 19) != 0) env.emplace_back(*e);
    env.emplace_back("SB_SIM_PROGRESS_FD=3");
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const int rc = posix_spawn(&job.pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The child must hold the only writing end. If ours stayed open, read would never report the
    // end of the pipe and the job would never finish.
    close(pipeFds[1]);
    // posix_spawn returns the error number itself, hence strerror(rc) and not errno.
    if (rc != 0) {
        close(pipeFds[0]);
        error = "cannot start " + program.string() + ": " + std::strerror(rc);
        return false;
    }
    job.progressFd = pipeFds[0];
    // ReadProgress reads until nothing is left; on a blocking pipe it would hang on one quiet
    // child and stall the others.
    fcntl(job.progressFd, F_SETFL, O_NONBLOCK);
    return true;
}

// Lines like "won 3" and "end reached 40".
void ReadProgress(Job& job) {
    char buffer[512];
    for (;;) {
        const ssize_t n = read(job.progressFd, buffer, sizeof buffer);
        if (n <= 0) {
            // Zero means the writing end has closed; a negative result is usually an empty pipe,
            // which stays open for the next pass.
            if (n == 0) {
                close(job.progressFd);
                job.progressFd = -1;
            }
            return;
        }
        job.pending.append(buffer, static_cast<size_t>(n));
        size_t at;
        // A read can stop mid-line: "won 1" stays in pending until "2" and its newline arrive, and
        // is then read as 12. The number is a running total, so it replaces the old one.
        while ((at = job.pending.find('\n')) != std::string::npos) {
            std::istringstream line(job.pending.substr(0, at));
            job.pending.erase(0, at + 1);
            std::string word;
            line >> word;
            if (word == "won") {
                line >> job.levelsWon;
            } else if (word == "end") {
                line >> job.run.end >> job.levelsWon;
            }
        }
    }
}

void DrawBar(const std::vector<Job>& jobs, int levels, bool tty, double seconds) {
    long total = 0, done = 0;
    int finished = 0;
    for (const Job& j : jobs) {
        total += levels;
        // A finished run counts in full even if it gave up early, so the bar can reach 100%. With
        // 40 levels, one run done and another at 10 won, that is 50 of 80: 62% and 18 of the 30
        // marks.
        done += j.done ? levels : std::min(levels, j.levelsWon);
        finished += j.done ? 1 : 0;
    }
    const int width = 30;
    const int filled = total ? static_cast<int>(width * done / total) : width;
    char line[160];
    std::snprintf(line, sizeof line, "[%s%s] %3ld%%  %d/%zu runs  %.0f s", std::string(filled, '#').c_str(),
                  std::string(width - filled, '.').c_str(), total ? 100 * done / total : 100, finished,
                  jobs.size(), seconds);
    // A terminal redraws one line in place; a log file gets a single line, once the last run has
    // finished.
    if (tty) {
        std::cerr << '\r' << line << std::flush;
    } else if (finished == static_cast<int>(jobs.size())) {
        std::cerr << line << '\n';
    }
}

} // namespace

int Run(const Options& o, const fs::path& program) {
    std::error_code ec;
    fs::create_directories(o.report, ec);
    if (ec || !fs::is_directory(o.report)) {
        std::cerr << "snackbrawl: --report: cannot make the folder '" << o.report.string() << "'\n";
        return 2;
    }
    fs::create_directories(o.report / "logs", ec);
    const fs::path saves = o.report / "saves";
    // Saves left by an earlier simulation would let a run start from old progress.
    fs::remove_all(saves, ec);
    fs::create_directories(saves, ec);

    std::vector<SimReport::Config> configs;
    configs.push_back({Label(o.config, "shipped"), o.config});
    if (!o.compare.empty()) {
        std::string label = Label(o.compare, "compare");
        // Two files named tuned.json in different folders become "tuned-a" and "tuned-b";
        // otherwise their tables, logs and saves would overwrite each other.
        if (label == configs[0].label) {
            configs[0].label += "-a";
            label += "-b";
        }
        configs.push_back({label, o.compare});
    }
    const float step = o.step > 0 ? o.step : DefaultStep;
    std::vector<Job> jobs;
    for (const SimReport::Config& c : configs) {
        for (int seed = 1; seed <= o.seeds; ++seed) {
            Job job;
            job.run.config = c.label;
            job.run.seed = static_cast<std::uint64_t>(seed);
            const std::string name = c.label + "-seed" + std::to_string(seed);
            job.run.csv = o.report / (name + ".csv");
            job.run.log = o.report / "logs" / (name + ".log");
            // Success is judged partly by the table's existence, so an old one must not pass for
            // this run's.
            fs::remove(job.run.csv, ec);
            const fs::path data = saves / name;
            fs::create_directories(data, ec);
            char stepText[32];
            std::snprintf(stepText, sizeof stepText, "%.6f", step);
            job.arguments = {"--headless",
                             "--simulate-run",
                             job.run.csv.string(),
                             "--sim-label",
                             c.label,
                             "--seed",
                             std::to_string(seed),
                             "--levels",
                             std::to_string(o.levels),
                             "--bot",
                             o.bot,
                             "--ads",
                             o.ads,
                             "--data-dir",
                             data.string(),
                             "--sim-step",
                             stepText};
            if (!c.document.empty()) {
                job.arguments.push_back("--remote-config");
                job.arguments.push_back(c.document.string());
            }
            jobs.push_back(std::move(job));
        }
    }

    const int jobsAtOnce = std::max(1, o.jobs > 0 ? o.jobs : AvailableCores());
    const bool tty = isatty(2);
    const auto started = std::chrono::steady_clock::now();
    auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    size_t next = 0;
    int running = 0;
    std::string error;
    while (true) {
        while (running < jobsAtOnce && next < jobs.size()) {
            if (!Spawn(jobs[next], program, error)) {
                std::cerr << (tty ? "\n" : "") << "snackbrawl: --simulate: " << error << "\n";
                return 1;
            }
            ++running;
            ++next;
        }
        // The loop above has just filled the free slots, and there is at least one, so nothing
        // running means nothing is left to start.
        if (running == 0) break;
        std::vector<pollfd> fds;
        for (Job& j : jobs)
            if (j.pid > 0 && !j.done && j.progressFd >= 0) fds.push_back({j.progressFd, POLLIN, 0});
        // Wakes on progress or after 200 ms, which keeps the clock in the bar moving. The result
        // is not needed, since every open pipe is tried below.
        if (!fds.empty()) poll(fds.data(), fds.size(), 200);
        for (Job& j : jobs) {
            if (j.pid <= 0 || j.done) continue;
            if (j.progressFd >= 0) ReadProgress(j);
            if (j.progressFd < 0) {
                // The child closed its end: it has ended or is ending.
                if (waitpid(j.pid, &j.status, 0) == j.pid) {
                    j.done = true;
                    --running;
                }
            }
        }
        DrawBar(jobs, o.levels, tty, seconds());
    }
    if (tty) std::cerr << '\n';
    const double wall = seconds();
    fs::remove_all(saves, ec);

    for (Job& j : jobs) {
        // A run counts only if it exited normally, with code 0, and left its table. The first
        // failure in job order ends the simulation without a report.
        const bool ok = WIFEXITED(j.status) && WEXITSTATUS(j.status) == 0 && fs::exists(j.run.csv);
        if (!ok) {
            std::cerr << "snackbrawl: --simulate: the run of " << j.run.config << " seed " << j.run.seed
                      << " failed ("
                      << (WIFSIGNALED(j.status) ? std::string("signal ") + strsignal(WTERMSIG(j.status))
                                                : "exit " + std::to_string(WEXITSTATUS(j.status)))
                      << "); its log is " << j.run.log.string() << "\n";
            return 1;
        }
        // A child that succeeded without sending an "end" line still gets an ending for the
        // report.
        if (j.run.end.empty()) j.run.end = "ended";
    }

    SimReport::Input input;
    input.configs = configs;
    for (const Job& j : jobs)
        input.runs.push_back(j.run);
    input.seeds = o.seeds;
    input.levels = o.levels;
    input.bot = o.bot;
    input.ads = o.ads;
    input.step = step;
    input.wallSeconds = wall;
    // The number of runs allowed at once, not the machine's cores: --jobs 3 gives 3 here.
    input.cores = jobsAtOnce;
    std::string summary;
    if (!SimReport::Write(o.report, input, summary, error)) {
        std::cerr << "snackbrawl: --simulate: " << error << "\n";
        return 1;
    }
    std::cout << summary;
    return 0;
}

#endif

} // namespace Simulator
