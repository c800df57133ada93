// The sound maker: writes every clip of the game's sound bank, the shouts and the two themes as
// WAVE files into one folder, with a table of what each file is and how it measures (length,
// peak, loudness, DC offset, the first and last sample) for the listening sheet.
//   soundgen --out build/release/sounds
// The build runs it through tools/sound/make_sounds.cmake, which keeps the result in a cache
// keyed by a hash of the maker's sources, so nothing is made twice.
#include "engine/audio/WavFile.h"
#include "sound/Dsp.h"
#include "sound/Effects.h"
#include "sound/Fluid.h"
#include "sound/Music.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

using namespace SoundKit;

// The defaults describe an empty clip: -200 dB is 20 * log10(1e-10), the same floor Measured
// clamps to, so an empty clip and an all-zero one read the same level.
struct Measure {
    double seconds = 0, peakDb = -200, rmsDb = -200, dc = 0, edge = 0;
};

// Length counts frames, while level, peak and DC run over the samples of both channels together: 2
// * Rate interleaved stereo samples last one second but give a single figure for each measure.
// channels must not be zero.
Measure Measured(const std::vector<float>& s, int channels) {
    Measure m;
    size_t frames = s.size() / static_cast<size_t>(channels);
    m.seconds = static_cast<double>(frames) / Rate;
    double sum = 0, dc = 0;
    float peak = 0;
    for (float x : s) {
        sum += static_cast<double>(x) * x;
        dc += x;
        peak = std::max(peak, std::fabs(x));
    }
    if (!s.empty()) {
        m.rmsDb = 20 * std::log10(std::max(1e-10, std::sqrt(sum / static_cast<double>(s.size()))));
        m.dc = dc / static_cast<double>(s.size());
        // The larger size of the first and last sample; well above zero means the clip starts or
        // stops with a step, which can be heard as a click.
        m.edge = std::max(std::fabs(s.front()), std::fabs(s.back()));
    }
    m.peakDb = 20 * std::log10(std::max(1e-10f, peak));
    return m;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Makes the game's sounds: effects, shouts and the two themes."};
    std::string out, soundFont, only;
    cli.add_option("--out", out, "Folder to write the WAVE files into")->required();
    cli.add_option("--soundfont", soundFont, "General MIDI sound font (default: the Debian one installed)");
    cli.add_option("--only", only, "Make only this effect (or music_main, music_boss)");
    CLI11_PARSE(cli, argc, argv);

    std::filesystem::create_directories(out);
    // The option's value goes in as the request and the path found replaces it; an empty result
    // ends the run before the table is opened.
    soundFont = Fluid::FindSoundFont(soundFont);
    if (soundFont.empty()) {
        std::cerr << "soundgen: no General MIDI sound font found; install timgm6mb-soundfont\n";
        return 1;
    }
    Fluid effectsFluid(soundFont, false);
    if (!effectsFluid.ok()) {
        std::cerr << "soundgen: FluidSynth could not load " << soundFont << "\n";
        return 1;
    }
    // Opening truncates the old table, so after a run with --only it lists just the clips made in
    // that run.
    std::ofstream table(std::filesystem::path(out) / "sounds.tsv");
    table << "file\teffect\tsound\tseconds\tpeak_dbfs\trms_dbfs\tdc\tedge\n";
    // Takes interleaved samples and passes on frames, hence the division by channels. The row is
    // added only after the WAVE file was written, so a failed file gets none.
    auto write = [&](const std::string& file, const std::string& effect, const std::string& sound,
                     const std::vector<float>& s, int channels) {
        std::string error;
        if (!Engine::Wav::Write(std::filesystem::path(out) / file, s.data(),
                                s.size() / static_cast<size_t>(channels), channels, Rate, error)) {
            std::cerr << "soundgen: " << error << "\n";
            return false;
        }
        Measure m = Measured(s, channels);
        char line[512];
        std::snprintf(line, sizeof line, "%s\t%s\t%s\t%.3f\t%.1f\t%.1f\t%.6f\t%.6f\n", file.c_str(),
                      effect.c_str(), sound.c_str(), m.seconds, m.peakDb, m.rmsDb, m.dc, m.edge);
        table << line;
        return true;
    };

    Maker maker;
    // The maker keeps only a pointer, so effectsFluid has to stay alive while the recipes run.
    maker.fluid = &effectsFluid;
    int files = 0;
    // The same exact-name filter guards both loops: naming an effect skips the themes, and naming
    // a theme skips the effects.
    for (const EffectRecipe& recipe : Effects()) {
        if (!only.empty() && only != recipe.name) continue;
        std::vector<Buffer> clips = recipe.make(maker);
        // No clips counts as failure and stops the whole run; files already written stay in the
        // folder.
        if (clips.empty()) {
            std::cerr << "soundgen: " << recipe.name << ": "
                      << (maker.error.empty() ? "no clips made" : maker.error) << "\n";
            return 1;
        }
        for (size_t i = 0; i < clips.size(); ++i) {
            Buffer& b = clips[i];
            // Done in place before writing, so the file and its table row both show the finished
            // clip; silent recipes are written as made.
            if (!recipe.silent) {
                Trim(b, 0.0005f);
                Finish(b, -1.0f, 1.0f, 8.0f);
            }
            // Numbers start at 1: three clips from a recipe named "hit" become hit_1.wav to
            // hit_3.wav.
            if (!write(recipe.name + "_" + std::to_string(i + 1) + ".wav", recipe.name, recipe.sound, b, 1))
                return 1;
            ++files;
        }
    }

    Fluid musicFluid(soundFont, true);
    for (const Theme& theme : {MainTheme(), BossTheme()}) {
        if (!only.empty() && only != theme.name) continue;
        std::vector<float> stereo = RenderTheme(musicFluid, theme);
        // Themes come as interleaved stereo, hence two channels, and their file names carry no
        // number.
        if (!write(theme.name + ".wav", theme.name, theme.title, stereo, 2)) return 1;
        ++files;
    }
    std::cout << "soundgen: " << files << " files in " << out << " (sound font " << soundFont << ")\n";
    return 0;
}
