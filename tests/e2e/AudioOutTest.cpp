// The real program's offline render: a headless autoplayed fight written with --audio-out is a
// 48 kHz stereo WAVE file of the run's length in which the music never stops, the fight's hits
// stand out of it, and nothing clips.
#include "engine/audio/WavFile.h"
#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

namespace {

std::filesystem::path Program() {
    if (const char* given = std::getenv("SB_BINARY")) return given;
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "snackbrawl";
}

int RunGame(const std::string& arguments) {
    std::ostringstream command;
    command << "'" << Program().string() << "' " << arguments << " > /dev/null 2>&1";
    const int status = std::system(command.str().c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double Db(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return 10 * std::log10(std::max(1e-12, sum / static_cast<double>(std::max<size_t>(1, to - from))));
}

TEST(AudioOutTest, AHeadlessFightWritesItsMixWithMusicHitsAndNoClipping) {
    ASSERT_TRUE(std::filesystem::exists(Program())) << "build the program first: " << Program();
    TempFolder data;
    const auto wav = data / "fight.wav";
    ASSERT_EQ(RunGame("--headless --autoplay --frames 1800 --seed 1 --data-dir '" + data.path().string() +
                      "' --audio-out '" + wav.string() + "'"),
              0);
    Engine::WavData mix;
    std::string error;
    ASSERT_TRUE(Engine::Wav::Read(wav, mix, error)) << error;
    EXPECT_EQ(mix.sampleRate, 48000);
    EXPECT_EQ(mix.channels, 2);
    const size_t frames = mix.samples.size() / 2;
    EXPECT_NEAR(static_cast<double>(frames) / 48000, 30.0, 0.05);

    float peak = 0;
    int atFullScale = 0;
    double dc = 0;
    for (float s : mix.samples) {
        peak = std::max(peak, std::fabs(s));
        atFullScale += std::fabs(s) >= 0.999f;
        dc += s;
    }
    EXPECT_LT(peak, 1.0f);
    EXPECT_EQ(atFullScale, 0);
    EXPECT_LT(std::fabs(dc / static_cast<double>(mix.samples.size())), 0.002);

    // The music plays under everything: no second of the run (after the scheduled start) is silent.
    for (size_t second = 1; second < 30; ++second)
        EXPECT_GT(Db(mix.samples, second * 96000, (second + 1) * 96000), -40) << "second " << second;
    // Hits and their shouts: short windows well above the run's typical level.
    std::vector<double> windows;
    const size_t w = 4800 * 2; // 0.1 s
    for (size_t at = 96000; at + w <= mix.samples.size(); at += w)
        windows.push_back(Db(mix.samples, at, at + w));
    std::vector<double> sorted = windows;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const auto loud = std::count_if(windows.begin(), windows.end(), [&](double d) { return d > median + 6; });
    EXPECT_GE(loud, 5) << "median " << median << " dBFS";
}

TEST(AudioOutTest, AWindowedRunRefusesTheOption) {
    ASSERT_TRUE(std::filesystem::exists(Program()));
    TempFolder data;
    EXPECT_EQ(RunGame("--frames 1 --audio-out '" + (data / "x.wav").string() + "'"), 2);
    EXPECT_FALSE(std::filesystem::exists(data / "x.wav"));
}

} // namespace
