#pragma once
// The sound maker's signal kit: mono buffers at one rate, oscillators and noise with pitch
// sweeps, envelopes, biquad filters, drive, a small room, resampling, a grain pitch shifter and
// the finishing steps every clip goes through (DC removal, peak normalisation, fades).
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace SoundKit {

constexpr int Rate = 48000;
using Buffer = std::vector<float>;

inline size_t Samples(float seconds) {
    return static_cast<size_t>(seconds * Rate + 0.5f);
}

// xorshift noise: a seed repeats the same clip.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
    float Range(float a, float b) { return a + (b - a) * (Next() * 0.5f + 0.5f); }
};

enum class Wave { Sine, Triangle, Saw, Square, Noise };

// An envelope of straight segments: (time, level) points, levels between them interpolated.
struct Env {
    std::vector<std::pair<float, float>> points;
    float At(float t) const;
    float Length() const { return points.empty() ? 0 : points.back().first; }
    // Attack, hold at 1, exponential-looking decay to 0 over `decay`.
    static Env Perc(float attack, float decay, float hold = 0);
    static Env AD(float attack, float sustainLevel, float sustainEnd, float release);
};

struct Tone {
    Wave wave = Wave::Sine;
    float startHz = 440, endHz = 440; // exponential sweep over `sweepTime` (the tone's length when 0)
    float sweepTime = 0;
    float amp = 1;
    float delay = 0;
    Env env = Env::Perc(0.002f, 0.2f);
    float vibratoHz = 0, vibratoSemis = 0;
    float detuneCents = 0; // a second copy detuned, mixed in equally
    uint32_t seed = 1;
};

// Adds a tone into `out` (grown as needed).
void Add(Buffer& out, const Tone& tone);
// Adds `in` at `at` seconds, times `gain`.
void Mix(Buffer& out, const Buffer& in, float at = 0, float gain = 1);

struct Biquad {
    enum Kind { LowPass, HighPass, BandPass, Peak, LowShelf, HighShelf };
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    void Design(Kind kind, double hz, double q = 0.7071, double gainDb = 0);
    float Run(float x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return static_cast<float>(y);
    }
};
void Filter(Buffer& b, Biquad::Kind kind, double hz, double q = 0.7071, double gainDb = 0);
// A filter whose cut-off sweeps exponentially from `fromHz` to `toHz` over the buffer.
void SweepFilter(Buffer& b, Biquad::Kind kind, double fromHz, double toHz, double q = 0.7071);
void Drive(Buffer& b, float amount); // tanh saturation, level kept
void Gain(Buffer& b, float g);
void Room(Buffer& b, float size, float mix, float damp = 0.4f); // small Schroeder reverb, adds a tail
// Resampled by `ratio` (2: an octave up and half as long).
Buffer Resample(const Buffer& in, double ratio);
// Pitch changed by `ratio` with the length kept (overlapping grains).
Buffer PitchShift(const Buffer& in, double ratio, float grainSeconds = 0.04f);
void Trim(Buffer& b, float threshold = 0.001f); // silence cut at both ends
// The last step of every clip: no DC, peak at `peakDb`, fades of `fadeInMs` and `fadeOutMs`.
void Finish(Buffer& b, float peakDb = -1.0f, float fadeInMs = 1.0f, float fadeOutMs = 8.0f);

float Peak(const Buffer& b);
float Rms(const Buffer& b, size_t from = 0, size_t to = SIZE_MAX);

inline float Semis(float s) {
    return std::pow(2.0f, s / 12.0f);
}
float NoteHz(int midi);

} // namespace SoundKit
