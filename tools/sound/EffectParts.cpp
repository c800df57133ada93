/*
 * Builds reusable sound shapes from tones, noise and filters. T fills in a Tone and Tones sums
 * tones into a new buffer; the named shapes add sweeps and filters to that, and Layer, Arpeggio
 * and Variants combine finished buffers. Noise shapes take a seed, so equal arguments give equal
 * samples. Shout works differently: its samples come from Speak, and a failure is reported through
 * the Maker's error text.
 */
#include "sound/EffectParts.h"

#include "sound/Voices.h"

#include <algorithm>
#include <cmath>

namespace SoundKit::Parts {

Buffer Tones(std::initializer_list<Tone> tones) {
    Buffer b;
    for (const Tone& t : tones)
        Add(b, t);
    return b;
}

Tone T(Wave w, float f0, float f1, float amp, Env env, float delay, uint32_t seed) {
    Tone t;
    t.wave = w;
    t.startHz = f0;
    t.endHz = f1;
    t.amp = amp;
    t.env = std::move(env);
    t.delay = delay;
    t.seed = seed;
    return t;
}

Buffer Thump(float f0, float f1, float decay, float sweep, float delay) {
    Tone t = T(Wave::Sine, f0, f1, 1, Env::Perc(0.002f, decay), delay);
    t.sweepTime = sweep;
    return Tones({t});
}

Buffer Burst(float decay, uint32_t seed, Biquad::Kind kind, double hz, double q, float attack, float delay) {
    // At 48000 Hz the noise draws a new value for each sample, so the filter below gets the full
    // spectrum to shape.
    Buffer b = Tones({T(Wave::Noise, 48000, 48000, 1, Env::Perc(attack, decay), 0, seed)});
    Filter(b, kind, hz, q);
    // A second pass steepens the band's gentle sides; the gain at its centre stays 1.
    if (kind == Biquad::BandPass) Filter(b, kind, hz, q);
    Buffer out;
    Mix(out, b, delay);
    return out;
}

Buffer Whoosh(float len, double fromHz, double toHz, uint32_t seed, float peakAt, double q) {
    Env e;
    // With len 0.4 and peakAt 0.5 the level is 0.35 at 0.1 s, 1 at 0.2 s, 0.35 at 0.28 s and 0 at
    // 0.4 s. peakAt between 0 and 1 keeps the points in order.
    e.points = {{0, 0},
                {len * peakAt * 0.5f, 0.35f},
                {len * peakAt, 1},
                {len * (peakAt + (1 - peakAt) * 0.4f), 0.35f},
                {len, 0}};
    Buffer b = Tones({T(Wave::Noise, 48000, 48000, 1, e, 0, seed)});
    SweepFilter(b, Biquad::BandPass, fromHz, toHz, q);
    // This low-pass closes while the band rises: for 400 to 2400 Hz it goes from 4800 down to
    // 1200, which softens the end.
    SweepFilter(b, Biquad::LowPass, toHz * 2, fromHz * 3, 0.7);
    return b;
}

Buffer Bell(float hz, float decay, float amp, float delay, bool harmonic) {
    static const float bellRatios[] = {1.0f, 2.76f, 5.40f, 8.93f};
    static const float harmRatios[] = {1.0f, 2.0f, 3.0f, 4.2f};
    static const float levels[] = {1.0f, 0.45f, 0.22f, 0.1f};
    Buffer b;
    for (int i = 0; i < 4; ++i) {
        float f = hz * (harmonic ? harmRatios[i] : bellRatios[i]);
        // Partials near the 24000 Hz limit are left out: a harmonic bell at 5000 Hz loses its
        // fourth, at 21000.
        if (f > 18000) continue;
        // Higher partials die sooner: the decay is divided by 1, 1.7, 2.4 and 3.1.
        Add(b, T(Wave::Sine, f, f, amp * levels[i], Env::Perc(0.001f, decay / (1 + i * 0.7f)), delay));
    }
    return b;
}

Buffer Pop(float f0, float f1, float len, float delay) {
    Tone t = T(Wave::Sine, f0, f1, 1, Env::Perc(0.001f, len), delay);
    // The glide is over halfway through, and the rest of the pop rings at f1.
    t.sweepTime = len * 0.5f;
    return Tones({t});
}

Buffer Marimba(float hz, float decay) {
    Buffer b = Tones({T(Wave::Sine, hz, hz, 1, Env::Perc(0.001f, decay)),
                      T(Wave::Sine, hz * 4, hz * 4, 0.25f, Env::Perc(0.0005f, decay * 0.2f)),
                      T(Wave::Sine, hz * 10, hz * 10, 0.08f, Env::Perc(0.0005f, decay * 0.06f))});
    return b;
}

Buffer Crackle(uint32_t seed, int clicks, float spread, double hz) {
    Noise r(seed);
    Buffer b;
    float at = 0;
    for (int i = 0; i < clicks; ++i) {
        // Multiplying the seed and adding i gives the clicks of one crackle different noise.
        Mix(b, Burst(r.Range(0.004f, 0.012f), seed * 31 + static_cast<uint32_t>(i), Biquad::HighPass, hz), at,
            r.Range(0.5f, 1.0f));
        at += r.Range(spread * 0.4f, spread);
    }
    return b;
}

Buffer Riser(float len, float f0, float f1, uint32_t seed, float fromHz, float toHz) {
    Env e;
    // The swell peaks at 95% of the length and drops in the last 5%, so a hit placed there sounds
    // like its release.
    e.points = {{0, 0}, {len * 0.8f, 0.8f}, {len * 0.95f, 1}, {len, 0}};
    Tone saw = T(Wave::Saw, f0, f1, 0.6f, e);
    saw.detuneCents = 14;
    Buffer b = Tones({saw, T(Wave::Noise, 48000, 48000, 0.35f, e, 0, seed)});
    SweepFilter(b, Biquad::LowPass, fromHz, toHz, 1.4);
    return b;
}

Buffer Creak(float len, uint32_t seed, float f0, float f1) {
    // A slow, rough saw through a resonant band: a hinge under strain.
    Env e;
    // len must be at least 0.1 to keep the point at 0.05 s ahead of the middle one.
    e.points = {{0, 0}, {0.05f, 0.8f}, {len * 0.5f, 1}, {len * 0.9f, 0.6f}, {len, 0}};
    // Dividing by 6 makes a rasp: 280 Hz becomes a saw at about 47 Hz, whose upper partials ring
    // in the band swept from 840 Hz.
    Tone t = T(Wave::Saw, f0 / 6, f1 / 6, 1, e);
    t.vibratoHz = 11;
    t.vibratoSemis = 1.5f;
    Buffer b = Tones({t, T(Wave::Noise, 48000, 48000, 0.2f, e, 0, seed)});
    SweepFilter(b, Biquad::BandPass, f0 * 3, f1 * 3, 4);
    return b;
}

std::vector<Buffer> Variants(int n, const std::function<Buffer(int)>& make) {
    std::vector<Buffer> v;
    for (int i = 0; i < n; ++i)
        v.push_back(make(i));
    return v;
}

// The parts start together, and the result is as long as the longest.
Buffer Layer(std::initializer_list<std::pair<Buffer, float>> parts) {
    Buffer b;
    for (auto& [p, g] : parts)
        Mix(b, p, 0, g);
    return b;
}

std::vector<Buffer> Shout(Maker& m, std::initializer_list<std::string> texts, int variants, bool announcer) {
    std::vector<Buffer> out;
    std::vector<VoiceStyle> styles;
    if (announcer) {
        styles = {{"en-us+m3", 140, 30, 0.82f, 0.72f, 0.3f, 0.6f, 0.22f},
                  {"en+m1", 135, 25, 0.8f, 0.68f, 0.4f, 0.7f, 0.25f}};
    } else {
        styles = {{"en-us+m3", 170, 42, 0.9f, 0.84f, 0.35f, 0.25f, 0.12f},
                  {"en+m1", 180, 50, 0.87f, 0.8f, 0.5f, 0.3f, 0.14f},
                  {"en-us+m7", 160, 34, 0.92f, 0.9f, 0.3f, 0.2f, 0.1f},
                  {"en-us+m2", 175, 46, 0.88f, 0.86f, 0.45f, 0.25f, 0.12f}};
    }
    std::vector<std::string> lines(texts);
    for (int i = 0; i < variants; ++i) {
        Buffer b;
        std::string error;
        // Texts and voices cycle separately: one text with three variants is spoken by the first
        // three voices. texts must not be empty.
        if (!Speak(lines[static_cast<size_t>(i) % lines.size()],
                   styles[static_cast<size_t>(i) % styles.size()], b, error)) {
            // The first error is kept, and one failed take drops the takes already made.
            if (m.error.empty()) m.error = error;
            return {};
        }
        out.push_back(std::move(b));
    }
    return out;
}

Buffer Arpeggio(std::initializer_list<int> keys, float gap, float decay, float amp) {
    Buffer b;
    float at = 0;
    for (int k : keys) {
        Mix(b, Bell(NoteHz(k), decay, amp), at);
        // gap separates the starts, so a note rings on under the next when decay is longer.
        at += gap;
    }
    return b;
}

Buffer Silence(float seconds) {
    return Buffer(Samples(seconds), 0.0f);
}

} // namespace SoundKit::Parts
