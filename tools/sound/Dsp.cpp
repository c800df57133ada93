/*
 * Makes sounds as mono sample buffers. Add renders oscillator tones with an envelope into a
 * buffer, Mix lays one buffer over another, and filters, drive and reverb then rework the result
 * in place, while Resample and PitchShift return a new one. Add and Mix grow their target, so a
 * caller can start from an empty buffer. Filter memory lives in a Biquad that lasts for one call,
 * so nothing carries over between clips. Finish belongs at the end, because later processing would
 * undo the peak level and the fades it sets.
 */
#include "sound/Dsp.h"

#include <algorithm>
#include <cmath>

namespace SoundKit {

namespace {
constexpr double Pi = 3.14159265358979323846;

// Band-limited step correction for saw and square edges (polyBLEP).
double Blep(double t, double dt) {
    // t is the phase in cycles from 0 to 1, dt the phase step per sample. Just after the wrap the
    // result climbs from -1 to 0: at t = dt / 2 it is 0.5 + 0.5 - 0.25 - 1 = -0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    // Just before the wrap the scaled t runs from -1 to 0 and the result climbs from 0 to 1.
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
} // namespace

// Key 69 is A at 440 Hz and twelve keys double the pitch: 81 gives 880, 57 gives 220.
float NoteHz(int midi) {
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

// Points must be in time order, since the scan takes the first segment that ends at or after t.
// Outside the first and last point the level is 0.
float Env::At(float t) const {
    if (points.empty() || t < points.front().first || t > points.back().first) return 0;
    for (size_t i = 1; i < points.size(); ++i) {
        if (t <= points[i].first) {
            auto [t0, l0] = points[i - 1];
            auto [t1, l1] = points[i];
            // With an attack of 0, Perc starts with two points at time 0; u = 1 then picks the
            // second one's level instead of dividing 0 by 0.
            float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1;
            return l0 + (l1 - l0) * u;
        }
    }
    // Reached with a single point and t exactly on it, when there is no segment to scan.
    return points.back().second;
}

Env Env::Perc(float attack, float decay, float hold) {
    // A decay drawn as a curve of straight pieces: about -40 dB at its end, then zero.
    Env e;
    e.points.push_back({0, 0});
    e.points.push_back({attack, 1});
    // Without a hold this point would repeat the attack point.
    if (hold > 0) e.points.push_back({attack + hold, 1});
    float start = attack + hold;
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        float u = static_cast<float>(i) / steps;
        // Step 4 of 8 gives exp(-2.3), about 0.1. The last step is set to 0 because exp(-4.6)
        // would still leave 0.01 and end the tone on a small jump.
        float level = i == steps ? 0.0f : std::exp(-4.6f * u);
        e.points.push_back({start + decay * u, level});
    }
    return e;
}

// sustainEnd is a time from the start, not a duration; the points stay in order when it is at
// least attack * 2 + 0.01. AD(0.003, 0.8, 0.13, 0.02) peaks at 3 ms, holds 0.8 from 16 to 130 ms
// and ends at 150 ms.
Env Env::AD(float attack, float sustainLevel, float sustainEnd, float release) {
    Env e;
    e.points = {{0, 0}, {attack, 1}, {attack * 2 + 0.01f, sustainLevel}, {sustainEnd, sustainLevel}};
    const int steps = 6;
    for (int i = 1; i <= steps; ++i) {
        float u = static_cast<float>(i) / steps;
        e.points.push_back(
            {sustainEnd + release * u, i == steps ? 0.0f : sustainLevel * std::exp(-4.0f * u)});
    }
    return e;
}

void Add(Buffer& out, const Tone& tone) {
    const float length = tone.env.Length();
    const size_t start = Samples(tone.delay);
    const size_t n = Samples(length);
    if (out.size() < start + n) out.resize(start + n, 0.0f);
    const float sweep = tone.sweepTime > 0 ? tone.sweepTime : length;
    // The sweep raises a ratio to a power, which needs both ends above 0; otherwise the pitch
    // stays at startHz.
    const double ratio = tone.startHz > 0 && tone.endHz > 0 ? tone.endHz / tone.startHz : 1.0;
    Noise noise(tone.seed);
    const int copies = tone.detuneCents != 0 ? 2 : 1;
    // The detuned copy starts at another point of its cycle, so the two do not begin in step.
    double phase[2] = {0, 0.37};
    float lastNoise = 0;
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / Rate;
        // u stops at 1, so the pitch holds at endHz once the sweep is over. From 400 to 100 Hz the
        // halfway pitch is 400 * 0.25^0.5 = 200 Hz. The floor of 1e-4 avoids a division by zero.
        float u = std::min(1.0f, t / std::max(sweep, 1e-4f));
        double hz = tone.startHz * std::pow(ratio, u);
        if (tone.vibratoSemis > 0)
            hz *= std::pow(2.0, tone.vibratoSemis * std::sin(2 * Pi * tone.vibratoHz * t) / 12.0);
        float s = 0;
        for (int c = 0; c < copies; ++c) {
            double f = c == 0 ? hz : hz * std::pow(2.0, tone.detuneCents / 1200.0);
            // The cap of half a cycle keeps the two ranges in Blep from overlapping.
            double dt = std::min(0.5, f / Rate);
            double p = phase[c];
            double v = 0;
            switch (tone.wave) {
            case Wave::Sine:
                v = std::sin(2 * Pi * p);
                break;
            case Wave::Triangle:
                v = 1.0 - 4.0 * std::fabs(p - 0.5);
                break;
            case Wave::Saw:
                // The saw drops by 2 at the wrap. Subtracting Blep draws both sides to 0: 1 - 1
                // just before it, -1 + 1 just after.
                v = 2.0 * p - 1.0 - Blep(p, dt);
                break;
            case Wave::Square: {
                v = p < 0.5 ? 1.0 : -1.0;
                v += Blep(p, dt);
                // A square has a second edge, falling at p = 0.5. Half a cycle of shift puts that
                // edge at the wrap of q, so the same correction fits with the opposite sign.
                double q = p + 0.5;
                q -= std::floor(q);
                v -= Blep(q, dt);
                break;
            }
            // From half the sample rate up, a new value is drawn for each sample, which is plain
            // white noise. At 1000 Hz a value is held for about 48 samples.
            case Wave::Noise:
                // Noise "pitch" is a sample-and-hold rate: low values give grainy rumble.
                if (p + dt >= 1.0 || hz >= Rate / 2) lastNoise = noise.Next();
                v = lastNoise;
                break;
            }
            // The phase is wrapped back into 0 to 1, the range that the wave formulas and Blep
            // expect.
            phase[c] = p + dt;
            phase[c] -= std::floor(phase[c]);
            s += static_cast<float>(v);
        }
        out[start + i] += s / copies * tone.amp * tone.env.At(t);
    }
}

// `at` must not be negative, and `in` must be another buffer than `out`, whose growth would
// otherwise move the loop's own end.
void Mix(Buffer& out, const Buffer& in, float at, float gain) {
    size_t start = Samples(at);
    if (out.size() < start + in.size()) out.resize(start + in.size(), 0.0f);
    for (size_t i = 0; i < in.size(); ++i)
        out[start + i] += in[i] * gain;
}

// Sets the coefficients and leaves the memory z1 and z2 alone. gainDb matters to Peak and the
// shelves; A is the square root of the linear gain, so 12 dB gives A of about 2 for a gain of
// about 4.
void Biquad::Design(Kind kind, double hz, double q, double gainDb) {
    // Keeps the frequency under half the sample rate, so sw and alpha stay above 0 for a positive
    // q.
    hz = std::clamp(hz, 5.0, Rate * 0.49);
    double w0 = 2 * Pi * hz / Rate, cw = std::cos(w0), sw = std::sin(w0);
    double alpha = sw / (2 * q);
    double A = std::pow(10.0, gainDb / 40.0);
    double a0 = 1;
    switch (kind) {
    case LowPass:
        b0 = (1 - cw) / 2;
        b1 = 1 - cw;
        b2 = b0;
        a0 = 1 + alpha;
        a1 = -2 * cw;
        a2 = 1 - alpha;
        break;
    case HighPass:
        b0 = (1 + cw) / 2;
        b1 = -(1 + cw);
        b2 = b0;
        a0 = 1 + alpha;
        a1 = -2 * cw;
        a2 = 1 - alpha;
        break;
    // The gain at the centre is 1 whatever q is, so a higher q narrows the band and lets less
    // noise through.
    case BandPass:
        b0 = alpha;
        b1 = 0;
        b2 = -alpha;
        a0 = 1 + alpha;
        a1 = -2 * cw;
        a2 = 1 - alpha;
        break;
    case Peak:
        b0 = 1 + alpha * A;
        b1 = -2 * cw;
        b2 = 1 - alpha * A;
        a0 = 1 + alpha / A;
        a1 = -2 * cw;
        a2 = 1 - alpha / A;
        break;
    case LowShelf: {
        double s = 2 * std::sqrt(A) * alpha;
        b0 = A * ((A + 1) - (A - 1) * cw + s);
        b1 = 2 * A * ((A - 1) - (A + 1) * cw);
        b2 = A * ((A + 1) - (A - 1) * cw - s);
        a0 = (A + 1) + (A - 1) * cw + s;
        a1 = -2 * ((A - 1) + (A + 1) * cw);
        a2 = (A + 1) + (A - 1) * cw - s;
        break;
    }
    case HighShelf: {
        double s = 2 * std::sqrt(A) * alpha;
        b0 = A * ((A + 1) + (A - 1) * cw + s);
        b1 = -2 * A * ((A - 1) + (A + 1) * cw);
        b2 = A * ((A + 1) + (A - 1) * cw - s);
        a0 = (A + 1) - (A - 1) * cw + s;
        a1 = 2 * ((A - 1) - (A + 1) * cw);
        a2 = (A + 1) - (A - 1) * cw - s;
        break;
    }
    }
    // Run has no a0 term, so the others are scaled to make it 1.
    b0 /= a0;
    b1 /= a0;
    b2 /= a0;
    a1 /= a0;
    a2 /= a0;
}

void Filter(Buffer& b, Biquad::Kind kind, double hz, double q, double gainDb) {
    Biquad f;
    f.Design(kind, hz, q, gainDb);
    for (float& s : b)
        s = f.Run(s);
}

// Both frequencies must be above 0, as their ratio is raised to a power. From 400 to 6400 Hz the
// cut-off passes 1600 halfway.
void SweepFilter(Buffer& b, Biquad::Kind kind, double fromHz, double toHz, double q) {
    Biquad f;
    const size_t block = 32;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i % block == 0) {
            double u = b.size() > 1 ? static_cast<double>(i) / static_cast<double>(b.size() - 1) : 0;
            // The filter's memory has to carry on across a redesign; starting a block from zero
            // would click. A block of 32 samples is about 0.7 ms, short enough for a smooth sweep.
            double z1 = f.z1, z2 = f.z2;
            f.Design(kind, fromHz * std::pow(toHz / fromHz, u), q);
            f.z1 = z1;
            f.z2 = z2;
        }
        b[i] = f.Run(b[i]);
    }
}

void Drive(Buffer& b, float amount) {
    if (amount <= 0) return;
    float before = Peak(b);
    // An amount of 0.45 gives k = 5.5: quiet parts rise by nearly that much while peaks flatten
    // towards 1, so the clip sounds denser at the same peak.
    float k = 1 + 10 * amount;
    for (float& s : b)
        s = std::tanh(s * k);
    float after = Peak(b);
    if (after > 0) Gain(b, before / after);
}

void Gain(Buffer& b, float g) {
    for (float& s : b)
        s *= g;
}

// Four combs side by side build the echoes and two allpasses in a row thicken them. The buffer
// grows by the tail: size 0.3 adds 0.25 + 0.36 = 0.61 s.
void Room(Buffer& b, float size, float mix, float damp) {
    const float combMs[4] = {29.7f, 37.1f, 41.1f, 43.7f};
    const float allMs[2] = {5.0f, 1.7f};
    // Feedback runs from 0.72 to 0.92; staying below 1 lets the echoes die out.
    const float feedback = 0.72f + 0.2f * std::clamp(size, 0.0f, 1.0f);
    const size_t tail = Samples(0.25f + 1.2f * size);
    Buffer dry = b;
    dry.resize(b.size() + tail, 0.0f);
    Buffer wet(dry.size(), 0.0f);
    for (float ms : combMs) {
        // Delay grows with size: at 0.5 the factor is 1, so 29.7 ms becomes 1426 samples.
        size_t d = Samples(ms * (0.6f + 0.8f * size) / 1000.0f);
        Buffer line(d, 0.0f);
        float lp = 0;
        size_t at = 0;
        for (size_t i = 0; i < dry.size(); ++i) {
            float y = line[at];
            // A low-pass inside the loop takes some treble off at each pass, so the tail gets
            // darker as it fades.
            lp = y * (1 - damp) + lp * damp;
            line[at] = dry[i] + lp * feedback;
            at = (at + 1) % d;
            wet[i] += y * 0.25f;
        }
    }
    for (float ms : allMs) {
        size_t d = Samples(ms / 1000.0f);
        Buffer line(d, 0.0f);
        size_t at = 0;
        for (float& s : wet) {
            float y = line[at];
            // An allpass leaves the level of each frequency alone and spreads it in time.
            float x = s + y * 0.5f;
            line[at] = x;
            s = y - x * 0.5f;
            at = (at + 1) % d;
        }
    }
    for (size_t i = 0; i < dry.size(); ++i)
        dry[i] = dry[i] * (1 - mix) + wet[i] * mix;
    b.swap(dry);
}

Buffer Resample(const Buffer& in, double ratio) {
    if (ratio <= 0 || in.empty()) return in;
    size_t n = static_cast<size_t>(static_cast<double>(in.size()) / ratio);
    Buffer out(n);
    // Going up, a low-pass first keeps the new top octave free of folded partials.
    Buffer src = in;
    if (ratio > 1.0) {
        // For ratio 2 the cut-off is 10800 Hz, which lands at 21600 after the shift, under the
        // limit of 24000. Two passes make the slope steeper.
        Filter(src, Biquad::LowPass, 0.45 * Rate / ratio);
        Filter(src, Biquad::LowPass, 0.45 * Rate / ratio);
    }
    for (size_t i = 0; i < n; ++i) {
        double pos = static_cast<double>(i) * ratio;
        size_t i0 = static_cast<size_t>(pos);
        double t = pos - static_cast<double>(i0);
        // Four-point cubic (Catmull-Rom) interpolation.
        auto at = [&](long k) {
            return k < 0 || k >= static_cast<long>(src.size()) ? 0.0f : src[static_cast<size_t>(k)];
        };
        // Signed, because k - 1 is -1 at the first sample; neighbours outside the clip read as 0.
        long k = static_cast<long>(i0);
        float y0 = at(k - 1), y1 = at(k), y2 = at(k + 1), y3 = at(k + 2);
        double a = -0.5 * y0 + 1.5 * y1 - 1.5 * y2 + 0.5 * y3;
        double bb = y0 - 2.5 * y1 + 2 * y2 - 0.5 * y3;
        double c = -0.5 * y0 + 0.5 * y2;
        out[i] = static_cast<float>(((a * t + bb) * t + c) * t + y1);
    }
    return out;
}

Buffer PitchShift(const Buffer& in, double ratio, float grainSeconds) {
    if (std::fabs(ratio - 1.0) < 1e-4 || in.empty()) return in;
    // 0.04 s gives grains of 1920 samples, 480 apart. The minimum of 64 keeps hop above 0, without
    // which the loop would not advance.
    const size_t grain = std::max<size_t>(64, Samples(grainSeconds));
    const size_t hop = grain / 4;
    Buffer src = in;
    if (ratio > 1.0) Filter(src, Biquad::LowPass, 0.45 * Rate / ratio);
    Buffer out(in.size() + grain, 0.0f);
    Buffer norm(out.size(), 0.0f);
    for (size_t start = 0; start < in.size(); start += hop) {
        // Each grain is read at the new rate from where it sits in time, so the length stays.
        double centre = static_cast<double>(start) + grain / 2.0;
        // The grain's middle stays in place while its reading span scales. At ratio 2 a grain
        // starting at 4800 has its centre at 5760 and reads from 3840 to 7680.
        double readStart = centre - ratio * grain / 2.0;
        for (size_t i = 0; i < grain; ++i) {
            double w = 0.5 - 0.5 * std::cos(2 * Pi * static_cast<double>(i) / static_cast<double>(grain));
            double pos = readStart + static_cast<double>(i) * ratio;
            float s = 0;
            if (pos >= 0 && pos + 1 < static_cast<double>(src.size())) {
                size_t p0 = static_cast<size_t>(pos);
                float t = static_cast<float>(pos - static_cast<double>(p0));
                s = src[p0] * (1 - t) + src[p0 + 1] * t;
            }
            out[start + i] += static_cast<float>(s * w);
            norm[start + i] += static_cast<float>(w);
        }
    }
    // Inside, the windows add up to 2; at the ends the smaller sum is left as a natural fade.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] /= std::max(norm[i], 1.0f);
    // The extra grain gave the last windows room to write; cutting it restores the input's length.
    out.resize(in.size());
    return out;
}

// A clip that stays below the threshold keeps at most its last 2 ms, and an empty one stays empty.
void Trim(Buffer& b, float threshold) {
    size_t first = 0, last = b.size();
    while (first < b.size() && std::fabs(b[first]) < threshold)
        ++first;
    while (last > first && std::fabs(b[last - 1]) < threshold)
        --last;
    // A few milliseconds are kept before the first sound so the fade-in does not cut into it.
    first = first > Samples(0.002f) ? first - Samples(0.002f) : 0;
    b = Buffer(b.begin() + static_cast<long>(first), b.begin() + static_cast<long>(last));
}

void Finish(Buffer& b, float peakDb, float fadeInMs, float fadeOutMs) {
    if (b.empty()) return;
    // DC blocker: a one-pole high-pass near 10 Hz.
    float x1 = 0, y1 = 0;
    // r is about 0.9987. The offset goes first, since it would otherwise count in the peak
    // measured below.
    const float r = 1.0f - 2.0f * static_cast<float>(Pi) * 10.0f / Rate;
    for (float& s : b) {
        float y = s - x1 + r * y1;
        x1 = s;
        y1 = y;
        s = y;
    }
    float peak = Peak(b);
    // -1 dB gives a peak of 0.891. A silent clip is skipped, as its peak cannot be divided by.
    if (peak > 1e-9f) Gain(b, std::pow(10.0f, peakDb / 20.0f) / peak);
    // Each fade gets at most half the clip, so the two cannot overlap.
    size_t in = std::min(b.size() / 2, Samples(fadeInMs / 1000.0f));
    size_t out = std::min(b.size() / 2, Samples(fadeOutMs / 1000.0f));
    for (size_t i = 0; i < in; ++i)
        b[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i)
        b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

float Peak(const Buffer& b) {
    float p = 0;
    for (float s : b)
        p = std::max(p, std::fabs(s));
    return p;
}

// Covers `from` up to but not including `to`, cut to the buffer's end; an empty range gives 0.
float Rms(const Buffer& b, size_t from, size_t to) {
    to = std::min(to, b.size());
    if (from >= to) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(b[i]) * b[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(to - from)));
}

} // namespace SoundKit
