#pragma once
// General MIDI rendering through FluidSynth with a sound font from the system's packages:
// timed note events in, stereo samples at the kit's rate out.
#include "sound/Dsp.h"

#include <string>
#include <vector>

namespace SoundKit {

struct MidiEvent {
    double time = 0; // seconds
    enum Type { NoteOn, NoteOff, Program, Control } type = NoteOn;
    int channel = 0; // 9 is the drum kit
    int key = 60;    // the note, the program or the controller
    int value = 100; // the velocity or the controller's value
    bool operator<(const MidiEvent& o) const {
        // At one instant, note-offs come before note-ons so a repeated note sounds again.
        return time != o.time ? time < o.time : (type == NoteOff) > (o.type == NoteOff);
    }
};

class Fluid {
public:
    // The first sound font found among the Debian General MIDI fonts, or `path` when given.
    static std::string FindSoundFont(const std::string& path = {});
    explicit Fluid(const std::string& soundFont, bool reverb = true);
    ~Fluid();
    Fluid(const Fluid&) = delete;
    Fluid& operator=(const Fluid&) = delete;
    bool ok() const { return synth_ != nullptr && font_ >= 0; }
    // Renders `seconds` of audio with the events (sorted here); left and right interleaved.
    std::vector<float> Render(std::vector<MidiEvent> events, double seconds);
    // A mono mix of the same.
    Buffer RenderMono(std::vector<MidiEvent> events, double seconds);

private:
    void* settings_ = nullptr;
    void* synth_ = nullptr;
    int font_ = -1;
};

} // namespace SoundKit
