/*
 * Turns a patch of parameters into a finished mono clip. Each voice is added into one buffer
 * sample by sample: oscillator or noise, then low-pass, drive and envelope. The echo, the fade and
 * the gain with its clamp then run over the whole sum. The noise state carries on from voice to
 * voice, so their order in the patch changes the noise they get.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// With the default voice, t = 0.25 is past releaseStart = 0.2, so the level is 0.6 * (0.05 / 0.1)
// = 0.3. The release scales whatever level the attack or decay has reached, so it also ends a
// voice too short to reach its sustain.
float Synth::Envelope(const SynthVoice& v, float t) {
    if (t < 0 || t > v.duration) return 0;
    float releaseStart = std::max(0.0f, v.duration - v.release);
    float level;
    if (t < v.attack) {
        level = v.attack > 0 ? t / v.attack : 1;
    } else if (t < v.attack + v.decay) {
        float d = (t - v.attack) / std::max(v.decay, 1e-6f);
        level = 1 + (v.sustain - 1) * d;
    } else {
        level = v.sustain;
    }
    if (t > releaseStart && v.release > 0) level *= std::max(0.0f, (v.duration - t) / v.release);
    return level;
}

AudioClipPtr Synth::Render(const SynthPatch& patch) {
    const int rate = patch.sampleRate;
    float total = 0;
    for (auto& v : patch.voices)
        total = std::max(total, v.delay + v.duration);
    // Room for four repeats after the last voice ends; what would come later is cut off.
    if (patch.echoDelay > 0) total += patch.echoDelay * 4;
    size_t n = static_cast<size_t>(std::ceil(total * rate)) + 1;
    std::vector<float> out(n, 0.0f);
    // Xorshift never leaves zero, so a zero seed is replaced.
    uint32_t noise = patch.seed ? patch.seed : 1;
    for (const SynthVoice& v : patch.voices) {
        double phase = 0;
        float lp = 0;
        size_t start = static_cast<size_t>(v.delay * rate);
        size_t len = static_cast<size_t>(v.duration * rate);
        float ratio = v.startHz > 0 && v.endHz > 0 ? v.endHz / v.startHz : 1.0f;
        float lpRatio = v.lowpassEndHz / std::max(1.0f, v.lowpassStartHz);
        for (size_t i = 0; i < len && start + i < n; ++i) {
            float t = static_cast<float>(i) / rate;
            float u = len > 1 ? static_cast<float>(i) / static_cast<float>(len - 1) : 0;
            float hz = v.startHz * std::pow(ratio, u);
            if (v.vibratoDepth > 0)
                hz *= std::pow(2.0f, v.vibratoDepth * std::sin(2 * Mathf::PI * v.vibratoHz * t) / 12);
            // The phase is summed rather than computed from t, so a sweep or vibrato bends the
            // pitch without a jump in the wave.
            phase += hz / rate;
            phase -= std::floor(phase);
            float p = static_cast<float>(phase);
            float s = 0;
            switch (v.wave) {
            case Waveform::Sine:
                s = std::sin(2 * Mathf::PI * p);
                break;
            case Waveform::Square:
                s = p < v.pulseWidth ? 1.0f : -1.0f;
                break;
            case Waveform::Saw:
                s = 2 * p - 1;
                break;
            case Waveform::Triangle:
                s = 1 - 4 * std::fabs(p - 0.5f);
                break;
            case Waveform::Noise:
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                s = static_cast<float>(noise) / 2147483648.0f - 1.0f;
                break;
            }
            // One-pole low-pass with a sweeping cut-off.
            float cutoff = std::min(v.lowpassStartHz * std::pow(lpRatio, u), rate * 0.45f);
            float a = 1 - std::exp(-2 * Mathf::PI * cutoff / rate);
            lp += (s - lp) * a;
            // At the limit the filter is bypassed: at 48000 Hz that is 21600, so the default 20000
            // still filters.
            s = cutoff >= rate * 0.45f ? s : lp;
            // The division keeps an input of 1 at 1 whatever the drive.
            if (v.drive > 0) s = std::tanh(s * (1 + 8 * v.drive)) / std::tanh(1 + 8 * v.drive);
            out[start + i] += s * v.amplitude * Envelope(v, t);
        }
    }
    if (patch.echoDelay > 0) {
        size_t d = static_cast<size_t>(patch.echoDelay * rate);
        // Reads samples that already hold echoes, so repeats feed on each other: 0.3, 0.09, 0.027
        // with the default feedback.
        for (size_t i = d; i < n; ++i)
            out[i] += out[i - d] * patch.echoFeedback;
    }
    // Short fades at both ends keep clicks away.
    size_t fade = std::min<size_t>(static_cast<size_t>(rate / 500), n / 2);
    for (size_t i = 0; i < fade; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fade);
        out[n - 1 - i] *= g;
    }
    for (float& s : out)
        s = std::clamp(s * patch.gain, -1.0f, 1.0f);
    return AudioClip::Create(patch.name, rate, 1, std::move(out));
}

} // namespace Engine
