/*
 * Composes two sixteen-bar themes as MIDI events and renders a theme as a seamless loop. Positions
 * are counted in sixteenths, 16 to a bar, and Step turns them into seconds. A theme sets up its
 * channels, then adds a tune from note text, figures and pads from a list of chord roots, and
 * drums from character grids. All of these append to one event vector without regard to time,
 * since Fluid::Render sorts it. RenderTheme then plays the events twice, keeps the second pass and
 * sets its loudness.
 */
#include "sound/Music.h"

#include <cctype>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace SoundKit {

namespace {

// Seconds in one sixteenth, with the beat as a quarter note: 150 bpm gives 60 / 150 / 4 = 0.1.
double Step(double bpm) {
    return 60.0 / bpm / 4.0;
}

// Puts the channel's program, volume (controller 7), pan (10, with 64 as the centre) and reverb
// send (91) at time 0. Call it before adding notes, because events at the same instant are sent in
// the order they were added.
void Setup(std::vector<MidiEvent>& ev, int channel, int program, int volume, int pan, int reverb = 40) {
    ev.push_back({0, MidiEvent::Program, channel, program, 0});
    ev.push_back({0, MidiEvent::Control, channel, 7, volume});
    ev.push_back({0, MidiEvent::Control, channel, 10, pan});
    ev.push_back({0, MidiEvent::Control, channel, 91, reverb});
}

// A bass or comping figure laid over a chord progression: each hit is (step, length, semitones
// above the chord's root, velocity).
struct Hit {
    int step, length, semis, velocity;
};
// Repeats the figure in each bar, once per voicing offset. At 150 bpm a hit {4, 2, 12, 104} in the
// second bar over root 38 starts at (16 + 4) * 0.1 = 2.0 s on key 50, and a gate of 0.7 releases
// it 0.14 s later.
void AddFigure(std::vector<MidiEvent>& ev, int channel, double bpm, const std::vector<int>& roots,
               const std::vector<Hit>& figure, double gate, const std::vector<int>& voicing = {0}) {
    const double step = Step(bpm);
    for (size_t bar = 0; bar < roots.size(); ++bar)
        for (const Hit& h : figure)
            for (int v : voicing) {
                double t = (static_cast<double>(bar) * 16 + h.step) * step;
                int key = roots[bar] + h.semis + v;
                ev.push_back({t, MidiEvent::NoteOn, channel, key, h.velocity});
                ev.push_back({t + h.length * step * gate, MidiEvent::NoteOff, channel, key, 0});
            }
}

// Whole-bar chords; `shape` gives the chord tones per bar above its root.
void AddPads(std::vector<MidiEvent>& ev, int channel, double bpm, const std::vector<int>& roots,
             const std::vector<std::vector<int>>& shapes, int velocity) {
    // `shapes` is indexed by bar, so it needs at least as many entries as `roots`.
    const double bar = Step(bpm) * 16;
    for (size_t i = 0; i < roots.size(); ++i)
        for (int s : shapes[i]) {
            ev.push_back({i * bar, MidiEvent::NoteOn, channel, roots[i] + s, velocity});
            // Releasing 20 ms before the bar line leaves a small gap, so a tone shared with the
            // next chord is struck again.
            ev.push_back({(i + 1) * bar - 0.02, MidiEvent::NoteOff, channel, roots[i] + s, 0});
        }
}

// Semitones above the root. The triads double the root an octave up, while Dom7 has the minor
// seventh there instead.
const std::vector<int> Minor{0, 3, 7, 12}, Major{0, 4, 7, 12}, Dom7{0, 4, 7, 10};

} // namespace

// Reads a letter of either case, an optional # or b, and an octave, with C4 as key 60. Bb5 is 12 *
// (5 + 1) + 11 - 1 = 82. Text without a valid letter or octave number gives -1.
int ParseNote(const std::string& name) {
    if (name.size() < 2) return -1;
    static const int base[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int n = base[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++n;
        ++i;
    } else if (name[i] == 'b') {
        --n;
        ++i;
    }
    if (i >= name.size()) return -1;
    int octave = 0;
    try {
        octave = std::stoi(name.substr(i));
    } catch (...) {
        return -1;
    }
    return 12 * (octave + 1) + n;
}

// Tokens are notes joined by + or r for a rest, with an optional /length in sixteenths and a
// leading ! (louder) or ~ (softer). A bad note name or a bar that does not add up to 16 throws,
// and events added before that point stay in `ev`.
void AddNotes(std::vector<MidiEvent>& ev, const NoteSheet& sheet, const std::string& notes, int startBar) {
    const double step = Step(sheet.bpm);
    std::string spaced;
    // Bar lines get spaces around them so they split off as their own tokens even when they touch
    // a note, as happens where the themes' string literals join: "|" "r/2" becomes "|r/2".
    for (char c : notes) {
        if (c == '|') {
            spaced += " | ";
        } else {
            spaced += c;
        }
    }
    std::istringstream in(spaced);
    std::string token;
    int bar = startBar, inBar = 0, length = 1;
    // A length that crosses the bar line also fails here, so a held note cannot be written across
    // bars. The message counts bars from 1, while `bar` counts from 0.
    auto endBar = [&] {
        if (inBar != 16)
            throw std::runtime_error("bar " + std::to_string(bar + 1) + " of channel " +
                                     std::to_string(sheet.channel) + " has " + std::to_string(inBar) +
                                     " sixteenths");
        ++bar;
        inBar = 0;
    };
    while (in >> token) {
        if (token == "|") {
            endBar();
            continue;
        }
        if (token.empty()) continue;
        int velocity = sheet.velocity;
        if (token[0] == '!') {
            // The accent is capped at the MIDI maximum: 96 becomes 118, but 110 becomes 127 rather
            // than 132.
            velocity = std::min(127, sheet.velocity + 22);
            token.erase(0, 1);
        } else if (token[0] == '~') {
            velocity = sheet.velocity * 2 / 3;
            token.erase(0, 1);
        }
        size_t slash = token.find('/');
        if (slash != std::string::npos) {
            // `length` lives outside the loop, so a token without a slash takes the length of the
            // one before it; the first defaults to 1.
            length = std::stoi(token.substr(slash + 1));
            token = token.substr(0, slash);
        }
        double t = (bar * 16 + inBar) * step;
        if (token != "r") {
            std::istringstream chord(token);
            std::string name;
            while (std::getline(chord, name, '+')) {
                int key = ParseNote(name);
                if (key < 0)
                    throw std::runtime_error("'" + name + "' is not a note (bar " + std::to_string(bar + 1) +
                                             ")");
                key += sheet.transpose;
                ev.push_back({t, MidiEvent::NoteOn, sheet.channel, key, velocity});
                // The gate shortens only the sounding part. The position below still moves on by
                // the full length, so the rhythm is unaffected.
                ev.push_back({t + length * step * sheet.gate, MidiEvent::NoteOff, sheet.channel, key, 0});
            }
        }
        inBar += length;
    }
    // Checks a last bar that has no closing bar line. After a closing one the count is already 0,
    // and checking again would throw.
    if (inBar != 0) endBar();
}

// Each character is one sixteenth on the drum channel: X, x and o are hits from loud to soft, and
// other characters are silent steps.
void AddDrums(std::vector<MidiEvent>& ev, double bpm, int key, const std::string& grid, int startBar) {
    const double step = Step(bpm);
    int index = startBar * 16;
    for (char c : grid) {
        // Bar lines and spaces take no time and are not checked, so a bar with 15 symbols would
        // shift all later hits one step early.
        if (c == '|' || c == ' ') continue;
        int velocity = c == 'X' ? 120 : c == 'x' ? 96 : c == 'o' ? 55 : 0;
        if (velocity > 0) {
            ev.push_back({index * step, MidiEvent::NoteOn, 9, key, velocity});
            ev.push_back({index * step + step * 0.9, MidiEvent::NoteOff, 9, key, 0});
        }
        ++index;
    }
}

// A minor funk-rock groove at 118 beats a minute: slap bass, crunchy guitar stabs, an organ
// bed and a brass tune; the second half climbs through D minor to an E7 turnaround.
Theme MainTheme() {
    Theme th;
    th.name = "music_main";
    th.title = "Main theme (A minor funk-rock, 118 bpm, 16 bars)";
    th.bpm = 118;
    auto& ev = th.events;
    const double bpm = th.bpm;
    Setup(ev, 0, 61, 100, 70, 50); // brass section: the tune
    Setup(ev, 1, 36, 112, 64, 10); // slap bass
    Setup(ev, 2, 29, 70, 40, 30);  // overdriven guitar
    Setup(ev, 3, 18, 48, 88, 60);  // rock organ
    Setup(ev, 9, 0, 110, 64, 30);  // drums
    ev.push_back({0, MidiEvent::Control, 9, 7, 110});

    NoteSheet tune{0, bpm, 92, 0.85, 0};
    AddNotes(ev, tune,
             "r/2 A4/2 C5/2 E5/2 D5/1 C5/1 A4/2 r/2 G4/2 | A4/3 r/1 C5/2 D5/2 E5/4 r/4 |"
             "r/2 F5/2 E5/2 D5/2 C5/2 A4/2 C5/4 | B4/2 D5/2 G4/4 r/2 G4/1 A4/1 B4/2 D5/2 |"
             "!E5/2 r/1 E5/1 E5/2 D5/2 C5/2 D5/2 E5/4 | !A5/4 G5/2 E5/2 r/2 C5/2 D5/2 E5/2 |"
             "F5/3 E5/3 D5/2 C5/2 A4/2 C5/2 D5/2 | B4/4 G#4/4 E4/2 r/2 E5/1 r/1 E5/2 |"
             "!D5/2 r/2 F5/2 A5/2 r/2 G5/2 F5/2 E5/2 | D5/6 r/2 A4/2 C5/2 D5/4 |"
             "!E5/2 r/2 A5/2 G5/2 r/2 E5/2 D5/2 C5/2 | A4/6 r/2 E4/2 G4/2 A4/4 |"
             "C5/2 F5/2 A5/2 G5/2 F5/2 E5/2 D5/2 C5/2 | D5/2 G5/2 B5/2 A5/2 G5/2 F5/2 E5/2 D5/2 |"
             "!E5/4 G#5/4 B5/4 D6/4 | !E6/2 r/2 B5/1 G#5/1 E5/1 D5/1 B4/2 G#4/2 E4/2 r/2 |");

    // Roots of the sixteen bars, in the bass octave.
    const std::vector<int> roots{33, 33, 29, 31, 33, 33, 29, 28, 38, 38, 33, 33, 29, 31, 28, 28};
    // The offsets are root, fifth, minor seventh and octave. With no third among them, the same
    // line fits both the minor and the major bars.
    AddFigure(ev, 1, bpm, roots,
              {{0, 2, 0, 118},
               {3, 1, 0, 80},
               {4, 1, 12, 100},
               {6, 1, 0, 84},
               {7, 1, 10, 90},
               {8, 2, 0, 112},
               {11, 1, 12, 96},
               {12, 1, 7, 88},
               {13, 1, 10, 84},
               {14, 2, 12, 104}},
              0.8);
    // Root, fifth and octave, again without a third, so the stabs suit each chord. At a gate of
    // 0.55 a two-step hit sounds for just 1.1 steps.
    AddFigure(ev, 2, bpm, roots,
              {{0, 2, 24, 96}, {3, 1, 24, 80}, {6, 2, 24, 92}, {10, 1, 24, 84}, {12, 2, 24, 96}}, 0.55,
              {0, 7, 12});
    std::vector<std::vector<int>> shapes;
    // The root alone picks the chord: E (28) is a dominant seventh, F (29) and G (31) are major,
    // and A and D fall through to minor. A new root in the list needs a look here too.
    for (int r : roots)
        shapes.push_back(r == 28 ? Dom7 : r == 29 || r == 31 ? Major : Minor);
    std::vector<int> padRoots;
    for (int r : roots)
        padRoots.push_back(r + 24);
    AddPads(ev, 3, bpm, padRoots, shapes, 70);

    const std::string groove = "X.....x.x..x....";
    const std::string snare = "....X..o....X..o";
    const std::string hats = "x.x.x.x.x.x.x.o.";
    std::string kick, sn, hh, crash, toms;
    // Builds one row per drum, 16 symbols a bar. The last bar of each half is a fill: the hats
    // stop early and leave room for the toms and a busier snare.
    for (int b = 0; b < 16; ++b) {
        bool fill = b == 7 || b == 15;
        kick += groove + "|";
        sn += (fill ? "....X.......XoXX" : snare) + "|";
        hh += (fill ? "x.x.x.x.x.x....." : hats) + "|";
        crash += (b == 0 || b == 8 ? "X..............." : "................") + std::string("|");
        toms += (fill ? "............x.x." : "................") + std::string("|");
    }
    AddDrums(ev, bpm, 36, kick);
    AddDrums(ev, bpm, 38, sn);
    AddDrums(ev, bpm, 42, hh);
    AddDrums(ev, bpm, 49, crash);
    AddDrums(ev, bpm, 45, toms);
    return th;
}

// D minor at 150 beats a minute: chugging distorted guitar and synth bass, strings and a choir,
// orchestra hits on the downbeats and a brass motif that climbs to E flat before the turn.
Theme BossTheme() {
    Theme th;
    th.name = "music_boss";
    th.title = "Boss theme (D minor, 150 bpm, 16 bars)";
    th.bpm = 150;
    auto& ev = th.events;
    const double bpm = th.bpm;
    Setup(ev, 0, 61, 104, 72, 50); // brass
    Setup(ev, 1, 38, 108, 64, 10); // synth bass
    Setup(ev, 2, 30, 74, 36, 20);  // distortion guitar
    Setup(ev, 3, 48, 70, 92, 70);  // strings
    Setup(ev, 4, 55, 84, 64, 60);  // orchestra hit
    Setup(ev, 5, 52, 56, 50, 80);  // choir
    Setup(ev, 6, 47, 96, 64, 50);  // timpani
    Setup(ev, 9, 0, 112, 64, 30);

    const std::string motif =
        "!D5/3 D5/1 F5/2 D5/2 A5/4 G#5/2 A5/2 | F5/2 E5/2 D5/2 C#5/2 D5/8 | r/2 D5/2 F5/2 Bb5/2 A5/4 F5/4 |"
        "E5/4 C#5/4 A4/4 r/4 | !D5/3 D5/1 F5/2 D5/2 A5/4 G#5/2 A5/2 | F5/2 G5/2 A5/2 C6/2 !D6/8 |"
        "!Eb6/4 D6/2 C6/2 Bb5/4 G5/4 | A5/8 C#5/4 E5/4 |"
        "!G5/6 A5/2 Bb5/4 A5/4 | G5/2 F5/2 D5/4 Bb4/4 D5/4 | !A5/6 G5/2 F5/4 E5/4 | D5/8 r/4 A4/2 D5/2 |"
        "F5/4 D5/4 Bb4/4 D5/4 | E5/4 G5/4 C6/4 G5/4 | !A5/4 G#5/4 A5/4 C#6/4 | !E6/8 r/2 A5/2 E5/2 C#5/2 |";
    AddNotes(ev, NoteSheet{0, bpm, 96, 0.88, 0}, motif);

    // One root per bar. The bass, guitar, pads, orchestra hits and timpani all derive their keys
    // from this list, so it must keep its sixteen entries.
    const std::vector<int> roots{38, 38, 34, 33, 38, 38, 39, 33, 31, 31, 38, 38, 34, 36, 33, 33};
    AddFigure(ev, 1, bpm, roots,
              {{0, 2, 0, 120},
               {2, 2, 0, 90},
               {4, 2, 12, 104},
               {6, 2, 0, 90},
               {8, 2, 0, 112},
               {10, 2, 12, 96},
               {12, 2, 0, 92},
               {14, 2, 10, 100}},
              0.7);
    std::vector<Hit> chug;
    // A hit on each sixteenth, with the four beats accented.
    for (int s = 0; s < 16; ++s)
        chug.push_back({s, 1, 12, s % 4 == 0 ? 104 : 72});
    AddFigure(ev, 2, bpm, roots, chug, 0.45, {0, 7});
    std::vector<std::vector<int>> shapes;
    for (int r : roots)
        shapes.push_back(r == 33 ? Major : r == 34 || r == 39 || r == 36 ? Major : Minor);
    std::vector<int> high, low;
    for (int r : roots) {
        high.push_back(r + 36);
        low.push_back(r + 24);
    }
    AddPads(ev, 3, bpm, high, shapes, 72);
    // The choir sings only in the second half. Its pads are built from bar 0 in a vector of their
    // own, then moved by eight bars (12.8 s), so the shift leaves the other parts alone.
    std::vector<int> choirRoots(low.begin() + 8, low.end());
    std::vector<std::vector<int>> choirShapes(shapes.begin() + 8, shapes.end());
    std::vector<MidiEvent> choir;
    AddPads(choir, 5, bpm, choirRoots, choirShapes, 74);
    const double half = Step(bpm) * 16 * 8;
    for (auto& e : choir)
        e.time += half;
    ev.insert(ev.end(), choir.begin(), choir.end());
    // Hits open each group of four bars, together with the crash below. Over root 38 the keys are
    // 62, 69 and 74.
    for (int b : {0, 4, 8, 12}) {
        double t = b * Step(bpm) * 16;
        for (int s : {0, 7, 12}) {
            ev.push_back({t, MidiEvent::NoteOn, 4, roots[static_cast<size_t>(b)] + 24 + s, 110});
            ev.push_back({t + 0.4, MidiEvent::NoteOff, 4, roots[static_cast<size_t>(b)] + 24 + s, 0});
        }
    }
    // The two short hits on the last steps lead into the next downbeat.
    AddFigure(ev, 6, bpm, roots, {{0, 4, 12, 110}, {8, 4, 12, 84}, {14, 1, 12, 70}, {15, 1, 12, 90}}, 0.9);

    std::string kick, sn, hh, crash, toms, toms2;
    for (int b = 0; b < 16; ++b) {
        // In the fill bars the high tom, the low tom and then the snare take over as the kick and
        // hats drop out after the third beat.
        bool fill = b == 7 || b == 15;
        kick += std::string(fill ? "X.x.X.x.X......." : "X.x.x.x.X.x.xxx.") + "|";
        sn += std::string(fill ? "....X.......XXXX" : "....X.......X...") + "|";
        hh += std::string(fill ? "x.x.x.x.x......." : "x.x.x.x.x.x.x.x.") + "|";
        crash += std::string(b % 4 == 0 ? "X..............." : "................") + "|";
        toms += std::string(fill ? "........x.x....." : "................") + "|";
        toms2 += std::string(fill ? "..........x.x..." : "................") + "|";
    }
    AddDrums(ev, bpm, 36, kick);
    AddDrums(ev, bpm, 38, sn);
    AddDrums(ev, bpm, 42, hh);
    AddDrums(ev, bpm, 49, crash);
    AddDrums(ev, bpm, 48, toms);
    AddDrums(ev, bpm, 43, toms2);
    return th;
}

std::vector<float> RenderTheme(Fluid& fluid, const Theme& theme) {
    const double loop = theme.LoopSeconds();
    std::vector<MidiEvent> twice = theme.events;
    // The second pass begins with the releases and reverb of the first still ringing, so the end
    // of the loop runs into its start without a gap. Programs and the controllers at time 0 still
    // hold from the first pass and are not repeated.
    for (const MidiEvent& e : theme.events) {
        if (e.type == MidiEvent::Program || (e.type == MidiEvent::Control && e.time == 0)) continue;
        MidiEvent copy = e;
        copy.time += loop;
        twice.push_back(copy);
    }
    std::vector<float> all = fluid.Render(twice, loop * 2);
    // Truncating to a whole frame before doubling keeps the cut on a left sample.
    const size_t start = static_cast<size_t>(loop * Rate) * 2;
    std::vector<float> out(all.begin() + static_cast<long>(start), all.end());
    // Loudness: both themes at the same RMS, the peak kept under -1 dBFS.
    double sum = 0, dcL = 0, dcR = 0;
    // The mean of each channel is its constant offset. It is removed before measuring, since it
    // would raise both the RMS and the peak.
    for (size_t i = 0; i < out.size(); i += 2) {
        dcL += out[i];
        dcR += out[i + 1];
    }
    dcL /= static_cast<double>(out.size() / 2);
    dcR /= static_cast<double>(out.size() / 2);
    float peak = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] -= static_cast<float>(i % 2 ? dcR : dcL);
        sum += static_cast<double>(out[i]) * out[i];
        peak = std::max(peak, std::fabs(out[i]));
    }
    const double rms = std::sqrt(sum / static_cast<double>(out.size()));
    double gain = rms > 0 ? std::pow(10.0, -16.0 / 20.0) / rms : 1.0;
    // The smaller gain wins. An RMS of 0.1 asks for 0.158 / 0.1 = 1.58, but a peak of 0.7 allows
    // only 0.891 / 0.7 = 1.27, so a mix with high peaks ends below the RMS target. Pure silence
    // keeps a gain of 1.
    gain = std::min(gain, peak > 0 ? std::pow(10.0, -1.0 / 20.0) / peak : 1.0);
    for (float& s : out)
        s = static_cast<float>(s * gain);
    return out;
}

} // namespace SoundKit
