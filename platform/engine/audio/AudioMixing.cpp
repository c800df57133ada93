/*
 * Mixes the active voices into stereo output, block by block. Render applies the queued commands,
 * then RenderBlock resamples each voice into its group's buffer, filters and scales the groups
 * from children to Master, and limits the result. The game side changes voices and groups through
 * Send; the mixer answers through the atomics in `shared` and `mixedFrames`. A generation number
 * on voice commands ties each to one play of a slot, so late commands can't touch the play that
 * followed.
 */
#include "engine/audio/AudioMixing.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <cmath>

namespace Engine::Mixing {

Mixer& TheMixer() {
    // Not deleted, so a device thread still calling Render while the process exits finds it
    // intact.
    static Mixer* m = new Mixer();
    return *m;
}

// Doesn't wait for space: when the queue is full the command is lost and the caller isn't told.
void Send(const Command& c) {
    if (!TheMixer().queue.Push(c))
        Debug::LogWarning("Audio command queue is full; a sound change was dropped");
}

void Mixer::Apply(const Command& c) {
    switch (c.type) {
    case Command::Start: {
        VoiceDsp& v = voices[static_cast<size_t>(c.voice)];
        // Clears position, pause and started state left by the slot's previous play.
        v = VoiceDsp{};
        v.clip = c.clip;
        v.loop = c.loop;
        v.rate = c.rate;
        // Gain begins at its target, so the attack of a sound isn't faded in.
        v.gainL = v.targetL = c.gainL;
        v.gainR = v.targetR = c.gainR;
        v.group = c.group;
        v.startFrame = c.startFrame;
        v.gen = c.gen;
        v.active = true;
        break;
    }
    case Command::Stop:
        // If the slot has moved on from generation 4 to 5, a late stop for 4 is ignored; Params,
        // Pause and Resume follow the same rule.
        if (voices[static_cast<size_t>(c.voice)].gen == c.gen) Finish(c.voice);
        break;
    case Command::Params: {
        VoiceDsp& v = voices[static_cast<size_t>(c.voice)];
        if (v.gen != c.gen) break;
        // Only the targets change here; RenderBlock ramps the gains towards them.
        v.targetL = c.gainL;
        v.targetR = c.gainR;
        v.rate = c.rate;
        v.loop = c.loop;
        break;
    }
    case Command::Pause:
    case Command::Resume:
        if (voices[static_cast<size_t>(c.voice)].gen == c.gen)
            voices[static_cast<size_t>(c.voice)].paused = c.type == Command::Pause;
        break;
    case Command::GroupParam: {
        GroupDsp& g = groups[static_cast<size_t>(c.group)];
        // RenderBlock neither clears nor mixes groups without this mark.
        g.used = true;
        switch (static_cast<MixerParam>(c.param)) {
        case MixerParam::VolumeDb:
            g.volumeDb = c.value;
            break;
        case MixerParam::LowpassHz:
            g.lowpassHz = c.value;
            break;
        case MixerParam::HighpassHz:
            g.highpassHz = c.value;
            break;
        case MixerParam::Pitch:
            g.pitch = c.value;
            break;
        }
        break;
    }
    case Command::GroupParent:
        groups[static_cast<size_t>(c.group)].used = true;
        // The index travels in the float `value`; a negative one means no parent.
        groups[static_cast<size_t>(c.group)].parent = c.value >= 0 ? static_cast<int>(c.value) : -1;
        break;
    }
}

void Mixer::Finish(int i) {
    VoiceDsp& v = voices[static_cast<size_t>(i)];
    v.active = false;
    // A voice slot may already belong to a newer play: only that play's owner may be told it ended.
    VoiceShared& sh = shared[static_cast<size_t>(i)];
    if (sh.gen.load(std::memory_order_acquire) == v.gen) sh.active.store(false, std::memory_order_release);
}

// Multiplies the pitch of the group and all its ancestors: 2 under a parent of 0.5 gives 1. The
// walk ends at a negative parent, so the links must not form a cycle.
float Mixer::GroupPitch(int g) const {
    float p = 1;
    for (int i = g; i >= 0; i = groups[static_cast<size_t>(i)].parent)
        p *= groups[static_cast<size_t>(i)].pitch;
    return p;
}

// `frames` must be above zero, as the ramps divide by it, and at most kBlock; Render sees to both.
void Mixer::RenderBlock(float* out, int frames) {
    uint64_t base = mixedFrames.load(std::memory_order_relaxed);
    for (auto& g : groups)
        if (g.used) std::fill(g.buf, g.buf + frames * 2, 0.0f);
    for (size_t vi = 0; vi < voices.size(); ++vi) {
        VoiceDsp& v = voices[vi];
        if (!v.active || v.paused || !v.clip) continue;
        int offset = 0;
        if (!v.started) {
            // A start beyond this block waits for a later one. With base 1024 and 256 frames,
            // start frame 1100 begins at offset 76, which makes scheduled starts exact to the
            // frame.
            if (v.startFrame >= base + static_cast<uint64_t>(frames)) continue;
            offset = v.startFrame > base ? static_cast<int>(v.startFrame - base) : 0;
            v.started = true;
        }
        const AudioClip& c = *v.clip;
        int n = c.frames();
        if (n == 0) {
            Finish(static_cast<int>(vi));
            continue;
        }
        // Clip frames to advance per output frame: a 44100 Hz clip at normal pitch on a 48000 Hz
        // device moves 0.91875.
        double step = static_cast<double>(v.rate) * GroupPitch(v.group) * c.sampleRate / sampleRate;
        float* dst = groups[static_cast<size_t>(std::clamp(v.group, 0, kMaxGroups - 1))].buf;
        // Spreads a gain change over the block, as a jump would click.
        float dl = (v.targetL - v.gainL) / frames, dr = (v.targetR - v.gainR) / frames;
        for (int f = offset; f < frames; ++f) {
            if (v.pos >= n) {
                if (!v.loop) {
                    Finish(static_cast<int>(vi));
                    break;
                }
                // Keeps the fraction so the loop stays in time: position 100.4 in a 100-frame clip
                // becomes 0.4.
                v.pos = std::fmod(v.pos, static_cast<double>(n));
            }
            int i0 = static_cast<int>(v.pos);
            // The last frame blends into the first when looping, and otherwise into itself, so
            // nothing is read past the end.
            int i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
            float t = static_cast<float>(v.pos - i0);
            float l, r;
            if (c.channels == 1) {
                l = r = c.Sample(static_cast<size_t>(i0)) * (1 - t) + c.Sample(static_cast<size_t>(i1)) * t;
            } else {
                l = c.Sample(static_cast<size_t>(i0) * 2) * (1 - t) +
                    c.Sample(static_cast<size_t>(i1) * 2) * t;
                r = c.Sample(static_cast<size_t>(i0) * 2 + 1) * (1 - t) +
                    c.Sample(static_cast<size_t>(i1) * 2 + 1) * t;
            }
            v.gainL += dl;
            v.gainR += dr;
            dst[f * 2] += l * v.gainL;
            dst[f * 2 + 1] += r * v.gainR;
            v.pos += step;
        }
        // Lands exactly on the target, whatever rounding or a shortened loop left over.
        v.gainL = v.targetL;
        v.gainR = v.targetR;
        shared[vi].position.store(v.pos / c.sampleRate, std::memory_order_relaxed);
    }
    // Groups from the leaves up: children were created after their parents.
    for (int gi = kMaxGroups - 1; gi >= 0; --gi) {
        GroupDsp& g = groups[static_cast<size_t>(gi)];
        if (!g.used) continue;
        // -20 dB is a factor of 0.1; -80 dB and below count as silence.
        float target = g.volumeDb <= -80.0f ? 0.0f : std::pow(10.0f, g.volumeDb / 20.0f);
        bool lp = g.lowpassHz<sampleRate * 0.45f, hp = g.highpassHz> 15.0f;
        // Coefficients are worked out again only when the cut-off has changed.
        if (lp && g.lp.designedFor != g.lowpassHz)
            g.lp.Design(true, g.lowpassHz, static_cast<float>(sampleRate));
        if (hp && g.hp.designedFor != g.highpassHz)
            g.hp.Design(false, g.highpassHz, static_cast<float>(sampleRate));
        float dg = (target - g.gain) / frames;
        for (int f = 0; f < frames; ++f) {
            g.gain += dg;
            for (int ch = 0; ch < 2; ++ch) {
                float x = g.buf[f * 2 + ch];
                if (lp) x = g.lp.Process(ch, x);
                if (hp) x = g.hp.Process(ch, x);
                g.buf[f * 2 + ch] = x * g.gain;
            }
        }
        g.gain = target;
        float* into =
            gi == 0 ? out : (g.parent >= 0 ? groups[static_cast<size_t>(g.parent)].buf : groups[0].buf);
        // Master comes last, when its buffer holds all the others. It overwrites `out`, so the
        // caller needn't clear it.
        if (gi == 0) {
            std::copy(g.buf, g.buf + frames * 2, out);
        } else {
            for (int s = 0; s < frames * 2; ++s)
                into[s] += g.buf[s];
        }
    }
    Limit(out, frames);
    // Published after the block is done. The count also grows in silence, so the audio clock keeps
    // running.
    mixedFrames.store(base + static_cast<uint64_t>(frames), std::memory_order_release);
}

void Mixer::Limit(float* out, int frames) {
    const float release = std::exp(-1.0f / (0.12f * static_cast<float>(sampleRate)));
    for (int f = 0; f < frames; ++f) {
        float peak = std::max(std::fabs(out[f * 2]), std::fabs(out[f * 2 + 1]));
        // Rises at once with a peak and decays with a time constant of 0.12 s. It persists between
        // blocks, so the release carries on across them.
        limitEnv = std::max(peak, limitEnv * release);
        if (limitEnv > kLimit) {
            // An envelope of twice kLimit halves the frame. Both channels share the gain, which
            // keeps the stereo image steady.
            float g = kLimit / limitEnv;
            out[f * 2] *= g;
            out[f * 2 + 1] *= g;
        }
        out[f * 2] = std::clamp(out[f * 2], -1.0f, 1.0f);
        out[f * 2 + 1] = std::clamp(out[f * 2 + 1], -1.0f, 1.0f);
    }
}

void Mixer::Render(float* out, int frames) {
    Command c;
    while (frames > 0) {
        // Commands take effect at block boundaries, so smaller blocks make changes heard sooner
        // within a long callback.
        while (queue.Pop(c))
            Apply(c);
        int n = std::min(frames, kBlock);
        RenderBlock(out, n);
        out += n * 2;
        frames -= n;
    }
}

} // namespace Engine::Mixing
