/*
 * Turns timed MIDI events into sample buffers through a FluidSynth synthesizer. The constructor
 * makes the settings, then the synth, then loads the font, and rendering needs both synth and
 * font. Render resets the synth, then alternates between sending the events that are due and
 * writing audio up to the next one. RenderMono averages the two channels of that result.
 */
#include "sound/Fluid.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace SoundKit {

namespace {
// Lower level numbers are more severe, so only panics and errors reach stderr.
void Quiet(int level, const char* message, void*) {
    if (level <= FLUID_ERR) std::fprintf(stderr, "fluidsynth: %s\n", message);
}
fluid_synth_t* S(void* p) {
    return static_cast<fluid_synth_t*>(p);
}
} // namespace

std::string Fluid::FindSoundFont(const std::string& path) {
    if (!path.empty()) return path;
    for (const char* candidate :
         {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
          "/usr/share/sounds/sf3/MuseScore_General.sf3", "/usr/share/sounds/sf3/default-GM.sf3",
          "/usr/share/sounds/sf2/FluidR3_GM.sf2"})
        if (std::filesystem::exists(candidate)) return candidate;
    // With no font found the path stays empty, the constructor loads nothing and ok() stays false.
    return {};
}

Fluid::Fluid(const std::string& soundFont, bool reverb) {
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, Quiet, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    settings_ = settings;
    fluid_settings_setnum(settings, "synth.sample-rate", Rate);
    fluid_settings_setnum(settings, "synth.gain", 0.4);
    fluid_settings_setint(settings, "synth.reverb.active", reverb ? 1 : 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_settings_setint(settings, "synth.polyphony", 256);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    synth_ = new_fluid_synth(settings);
    if (synth_ && !soundFont.empty()) font_ = fluid_synth_sfload(S(synth_), soundFont.c_str(), 1);
    if (synth_ && reverb) {
        fluid_synth_set_reverb_group_roomsize(S(synth_), -1, 0.45);
        fluid_synth_set_reverb_group_damp(S(synth_), -1, 0.4);
        fluid_synth_set_reverb_group_width(S(synth_), -1, 0.9);
        fluid_synth_set_reverb_group_level(S(synth_), -1, 0.35);
    }
}

Fluid::~Fluid() {
    // The synth was built on the settings object, so it has to go first.
    if (synth_) delete_fluid_synth(S(synth_));
    if (settings_) delete_fluid_settings(static_cast<fluid_settings_t*>(settings_));
}

std::vector<float> Fluid::Render(std::vector<MidiEvent> events, double seconds) {
    std::vector<float> out;
    if (!ok()) return out;
    fluid_synth_system_reset(S(synth_));
    // The sort is stable: a program change and a note at the same instant keep the order they were
    // added in, so channel setup must be pushed before the notes.
    std::stable_sort(events.begin(), events.end());
    const size_t total = static_cast<size_t>(seconds * Rate);
    out.assign(total * 2, 0.0f);
    size_t done = 0;
    size_t next = 0;
    while (done < total) {
        while (next < events.size() && static_cast<size_t>(events[next].time * Rate) <= done) {
            const MidiEvent& e = events[next++];
            switch (e.type) {
            case MidiEvent::NoteOn:
                fluid_synth_noteon(S(synth_), e.channel, e.key, e.value);
                break;
            case MidiEvent::NoteOff:
                fluid_synth_noteoff(S(synth_), e.channel, e.key);
                break;
            case MidiEvent::Program:
                fluid_synth_program_change(S(synth_), e.channel, e.key);
                break;
            case MidiEvent::Control:
                fluid_synth_cc(S(synth_), e.channel, e.key, e.value);
                break;
            }
        }
        size_t until = next < events.size() ? static_cast<size_t>(events[next].time * Rate) : total;
        // A write never runs past the next event's frame. With done at 0 and the next event at
        // frame 300, blocks of 256 and 44 frames are written before it is sent. Events at or after
        // `total` are not sent.
        size_t n = std::min<size_t>({until > done ? until - done : 1, total - done, 256});
        // Offsets 0 and 1 with a stride of 2 interleave left and right in one array.
        fluid_synth_write_float(S(synth_), static_cast<int>(n), out.data() + done * 2, 0, 2,
                                out.data() + done * 2, 1, 2);
        done += n;
    }
    return out;
}

Buffer Fluid::RenderMono(std::vector<MidiEvent> events, double seconds) {
    std::vector<float> stereo = Render(std::move(events), seconds);
    Buffer mono(stereo.size() / 2);
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = 0.5f * (stereo[i * 2] + stereo[i * 2 + 1]);
    return mono;
}

} // namespace SoundKit
