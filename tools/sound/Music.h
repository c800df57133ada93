#pragma once
// The game's two themes as note data, rendered through General MIDI instruments into
// loopable stereo clips.
#include "sound/Fluid.h"

#include <string>
#include <vector>

namespace SoundKit {

struct Theme {
    std::string name;  // file name without extension
    std::string title; // for the listening sheet
    double bpm = 120;
    int bars = 16;
    std::vector<MidiEvent> events; // one pass of the loop
    double LoopSeconds() const { return bars * 4 * 60.0 / bpm; }
};

Theme MainTheme();
Theme BossTheme();

// Twice through, keeping the second pass: the clip begins with the tails of its own ending, so
// it loops without a seam. Stereo, interleaved; loudness matched between the themes.
std::vector<float> RenderTheme(Fluid& fluid, const Theme& theme);

// Note data: "A4/2" is A in octave 4 for two sixteenths, "A2+E3/4" a chord, "r/2" a rest; the
// length carries over to the next token when left out; "!" before a note accents it, "~" makes
// it a ghost note; "|" ends a bar, and every bar must add up to sixteen sixteenths (a mistake
// in the note data stops the sound maker with the bar's number).
struct NoteSheet {
    int channel = 0;
    double bpm = 120;
    int velocity = 96;
    double gate = 0.9; // part of each note's length that sounds
    int transpose = 0;
};
void AddNotes(std::vector<MidiEvent>& events, const NoteSheet& sheet, const std::string& notes,
              int startBar = 0);
// A drum line as a grid of sixteenths: "x" a hit, "X" an accent, "o" a ghost, "." nothing.
void AddDrums(std::vector<MidiEvent>& events, double bpm, int key, const std::string& grid, int startBar = 0);
int ParseNote(const std::string& name); // "C#4" -> 61; -1 when not a note

} // namespace SoundKit
