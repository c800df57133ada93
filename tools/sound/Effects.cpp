/*
 * Holds the list of sound effects, where an entry pairs a name and a description with a function
 * that returns one or more takes. Build fills the list and Effects hands it out; no sound is
 * rendered until an entry's function is called with a Maker. Most entries use just the shapes from
 * Parts, while some take instrument notes from Maker::Gm or voices from Shout. Noise seeds are
 * fixed, so these clips repeat from run to run, and takes differ through the index that Variants
 * passes in.
 */
#include "sound/Effects.h"

#include "sound/EffectParts.h"
#include "sound/Voices.h"

#include <algorithm>
#include <cmath>

namespace SoundKit {

Buffer Maker::Gm(int program, const std::vector<Note>& notes, float seconds, bool drums) {
    // Without a synth the result is silence of the same length, so an effect that layers it still
    // comes out, minus the instrument.
    if (!fluid) return Buffer(Samples(seconds), 0.0f);
    std::vector<MidiEvent> ev;
    // Channel 9, counted from 0, is the General MIDI drum channel. There the key picks the drum,
    // so `program` is ignored and no program change is sent.
    const int ch = drums ? 9 : 0;
    if (!drums) ev.push_back({0, MidiEvent::Program, 0, program, 0});
    // Controller 7 is the channel volume, here at its top; 91 is the reverb send.
    ev.push_back({0, MidiEvent::Control, ch, 7, 127});
    ev.push_back({0, MidiEvent::Control, ch, 91, 0}); // the effects get their own room, or none
    for (const Note& n : notes) {
        // On and off are added note by note, so for a chord the first note's off stands before the
        // second note's on, though it is later in time.
        ev.push_back({n.at, MidiEvent::NoteOn, ch, n.key, n.velocity});
        ev.push_back({n.at + n.length, MidiEvent::NoteOff, ch, n.key, 0});
    }
    return fluid->RenderMono(ev, seconds);
}

namespace {

using namespace Parts;

std::vector<EffectRecipe> Build() {
    std::vector<EffectRecipe> r;
    // Entries added this way get false in the last field; voNone needs true and is pushed by hand
    // further down.
    auto add = [&](std::string name, std::string sound, std::function<std::vector<Buffer>(Maker&)> make) {
        r.push_back({std::move(name), std::move(sound), std::move(make), false});
    };

    add("testSound", "a soft two-note blip", [](Maker&) {
        // The second bell enters 60 ms after the first, and 1760 / 1318 is about 4:3, a fourth up.
        return std::vector<Buffer>{Layer({{Bell(1318, 0.14f), 0.7f}, {Bell(1760, 0.16f, 1, 0.06f), 0.7f}})};
    });
    add("debugBeep", "a plain square beep at 1 kHz", [](Maker&) {
        Buffer b = Tones({T(Wave::Square, 1000, 1000, 0.5f, Env::AD(0.003f, 0.8f, 0.13f, 0.02f))});
        // A square holds odd partials; the low-pass thins those from 7 kHz up and takes the edge
        // off the beep.
        Filter(b, Biquad::LowPass, 5000);
        return std::vector<Buffer>{b};
    });
    add("chainAddCell",
        "a marimba tick; twelve clips climbing a pentatonic scale, played in turn as the chain grows",
        [](Maker&) {
            // The keys repeat the steps C, D, E, G, A from 72 upwards. i indexes the array
            // directly, so the count given to Variants must not exceed its length. Capturing the
            // array by reference works because Variants makes the calls before it returns.
            const int keys[] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 96, 98};
            return Variants(12, [&](int i) { return Marimba(NoteHz(keys[i]), 0.22f); });
        });
    add("chainStart", "a rising bubble pop with a light ping", [](Maker&) {
        return std::vector<Buffer>{Layer({{Pop(300, 900, 0.09f), 1}, {Bell(1175, 0.12f, 1, 0.02f), 0.3f}})};
    });
    add("chainEnd", "a falling soft pop", [](Maker&) { return std::vector<Buffer>{Pop(700, 330, 0.12f)}; });
    add("chainRemoveCell", "a short downward pluck", [](Maker&) {
        return Variants(2, [](int i) {
            // The second take starts lower, 820 to 510 Hz against 900 to 560. The glide ends at 50
            // ms, about halfway through the envelope.
            Tone t = T(Wave::Triangle, 900.0f - i * 80, 560.0f - i * 50, 1, Env::Perc(0.001f, 0.1f));
            t.sweepTime = 0.05f;
            return Tones({t});
        });
    });
    add("chainSuccess", "a bright pop with a sparkle on top (three pitches)", [](Maker&) {
        return Variants(3, [](int i) {
            // Takes lie two semitones apart, so s is 1, 1.122 and 1.26. Scaling the parts by the
            // same s keeps the intervals between them.
            float s = Semis(static_cast<float>(i * 2));
            return Layer({{Pop(500 * s, 1400 * s, 0.07f), 0.8f},
                          {Bell(1568 * s, 0.18f, 1, 0.015f), 0.35f},
                          {Bell(2093 * s, 0.14f, 1, 0.04f), 0.25f}});
        });
    });
    add("cellDown", "a soft wooden tap as a card lands", [](Maker&) {
        return Variants(3, [](int i) {
            // The takes start at 210, 235 and 260 Hz but land on the same 110 Hz within 20 ms, so
            // they differ in the knock and share the body.
            return Layer({{Thump(210.0f + i * 25, 110, 0.06f, 0.02f), 1},
                          {Burst(0.015f, 11 + i, Biquad::BandPass, 1400, 1.5), 0.25f}});
        });
    });
    add("itemSpawn", "a bubbly pop as a collected card jumps", [](Maker&) {
        // The three glides are 380 to 1250, 440 to 1370 and 500 to 1490 Hz.
        return Variants(3, [](int i) { return Pop(380.0f + i * 60, 1250.0f + i * 120, 0.07f); });
    });
    add("itemFly", "a quick airy swish", [](Maker&) {
        return Variants(
            3, [](int i) { return Whoosh(0.22f, 600 + i * 100, 3200 + i * 300, 20 + i, 0.5f, 1.5); });
    });
    add("itemReachPlayer", "a soft body thump with a zing as a card reaches the fighter", [](Maker&) {
        return Variants(3, [](int i) {
            float s = Semis(static_cast<float>(i));
            // The thud falls to 60 Hz in each take; s moves its start and the bell up by a
            // semitone at a time.
            return Layer({{Thump(150 * s, 60, 0.14f), 1},
                          {Bell(880 * s, 0.12f, 1, 0.005f), 0.3f},
                          {Burst(0.03f, 30 + i, Biquad::BandPass, 2500, 1.0), 0.3f}});
        });
    });
    add("itemReachAddon", "a small three-note sparkle", [](Maker&) {
        return Variants(2, [](int i) {
            // The first take spells a C major chord, the second a D minor chord a step higher and
            // a little faster.
            return i == 0 ? Arpeggio({96, 100, 103}, 0.035f, 0.16f) : Arpeggio({98, 101, 105}, 0.03f, 0.15f);
        });
    });
    add("breakableBreak", "a crate breaking: crack, crunch and scattering bits", [](Maker&) {
        return Variants(2, [](int i) {
            Buffer b = Layer({{Crackle(40 + i, 5, 0.012f, 2500), 0.9f},
                              {Burst(0.28f, 41 + i, Biquad::BandPass, 1800 + i * 300, 0.8), 0.7f},
                              {Thump(140, 55, 0.16f), 0.8f}});
            // This generator scatters the bits: seven of them between 0.08 and 0.38 s. Its seed
            // changes with i, so the two takes scatter differently although the bits share their
            // noise seeds.
            Noise rnd(42 + i);
            for (int k = 0; k < 7; ++k)
                Mix(b, Burst(0.02f, 50 + k, Biquad::BandPass, rnd.Range(2000, 5000), 2),
                    0.08f + rnd.Range(0, 0.3f), rnd.Range(0.15f, 0.35f));
            return b;
        });
    });
    add("breakablePreBreak", "a single dry crack", [](Maker&) {
        return Variants(2, [](int i) {
            return Layer({{Crackle(60 + i, 2, 0.01f, 2800), 1},
                          {Burst(0.05f, 61 + i, Biquad::BandPass, 1500, 2), 0.5f}});
        });
    });
    add("finisherPowerUpMerge", "a charging sweep that lands on a shining chord", [](Maker&) {
        Buffer b = Riser(0.35f, 300, 1200, 70, 400, 6000);
        // The riser peaks at 95% of 0.35 s, about 0.33 s, and the chord enters right there.
        Mix(b, Arpeggio({84, 88, 91, 96}, 0.02f, 0.5f), 0.33f, 0.6f);
        // The room comes after the mix, so sweep and chord share one tail, 0.61 s long at this
        // size.
        Room(b, 0.3f, 0.2f);
        return std::vector<Buffer>{b};
    });
    add("finisherPowerUpCellAdd", "a clear bell ding", [](Maker&) {
        // Key 98 is a fifth above 91; at 0.3 it colours the ding and is barely heard as a note of
        // its own.
        return std::vector<Buffer>{
            Layer({{Bell(NoteHz(91), 0.35f), 1}, {Bell(NoteHz(98), 0.2f, 1, 0.01f), 0.3f}})};
    });
    add("finisherHitAddon", "a deep boom with a crash cymbal", [](Maker& m) {
        // Drum keys 49 and 57 are the two crash cymbals of General MIDI. The boom and burst below
        // need no synth and sound without it.
        Buffer crash = m.Gm(0, {{0, 49, 127, 0.8f}, {0, 57, 100, 0.8f}}, 1.2f, true);
        return std::vector<Buffer>{Layer({{Thump(85, 32, 0.55f, 0.12f), 1.0f},
                                          {Burst(0.12f, 80, Biquad::LowPass, 2500), 0.6f},
                                          {crash, 1.2f}})};
    });
    add("hitPunch", "a fist landing: low thud, slap and crunch (four takes)", [](Maker&) {
        return Variants(4, [](int i) {
            // Subtracting 1.5 spreads the four takes evenly around the written pitch: -1.5, -0.5,
            // 0.5 and 1.5 semitones.
            float s = Semis(static_cast<float>(i) - 1.5f);
            Buffer b = Layer({{Thump(170 * s, 55 * s, 0.13f, 0.04f), 1},
                              {Burst(0.045f, 100 + i, Biquad::BandPass, 1700 * s, 0.9), 0.8f},
                              {Burst(0.008f, 110 + i, Biquad::HighPass, 3500), 0.6f}});
            // Drive follows the layering, so thud, slap and click are squeezed together and heard
            // as one blow.
            Drive(b, 0.45f);
            return b;
        });
    });
    add("hitKick", "a heavy kick landing: deeper thud and a broad slap (three takes)", [](Maker&) {
        return Variants(3, [](int i) {
            // With three takes, subtracting 1 leaves the middle one at the written pitch and puts
            // the others a semitone either side.
            float s = Semis(static_cast<float>(i) - 1.0f);
            Buffer b = Layer({{Thump(120 * s, 40 * s, 0.2f, 0.06f), 1},
                              {Burst(0.09f, 120 + i, Biquad::LowPass, 1300), 0.7f},
                              {Burst(0.02f, 130 + i, Biquad::HighPass, 2500), 0.55f}});
            Drive(b, 0.5f);
            return b;
        });
    });
    add("hitDefault", "a solid body hit (three takes)", [](Maker&) {
        return Variants(3, [](int i) {
            float s = Semis(static_cast<float>(i) - 1.0f);
            // The thud starts at 145 Hz, between the kick's 120 and the punch's 170, and its decay
            // of 0.15 s also lies between theirs.
            Buffer b = Layer({{Thump(145 * s, 50 * s, 0.15f, 0.05f), 1},
                              {Burst(0.06f, 140 + i, Biquad::BandPass, 1300 * s, 0.8), 0.7f},
                              {Burst(0.01f, 150 + i, Biquad::HighPass, 3000), 0.5f}});
            Drive(b, 0.4f);
            return b;
        });
    });
    add("combatWhooshDefault", "a swing through the air", [](Maker&) {
        // Length and pitch tell the three swings apart: 0.17 s up to 3600 Hz for the punch, 0.28 s
        // up to 2400 here and 0.36 s up to 1500 for the kick, taking the first take of each.
        return Variants(3, [](int i) { return Whoosh(0.28f, 400 + i * 60, 2400 + i * 200, 160 + i); });
    });
    add("combatWhooshPunch", "a fast, tight swish of a jab", [](Maker&) {
        return Variants(
            3, [](int i) { return Whoosh(0.17f, 800 + i * 100, 3600 + i * 300, 170 + i, 0.6f, 1.6); });
    });
    add("combatWhooshKick", "a longer, lower swoosh of a leg", [](Maker&) {
        return Variants(
            3, [](int i) { return Whoosh(0.36f, 250 + i * 40, 1500 + i * 150, 180 + i, 0.6f, 1.0); });
    });
    add("hurtVoiceSfx", "a fighter's grunt of pain (four voices: ugh, oof, argh, ack)", [](Maker& m) {
        // Four texts meet four voices, so each take has its own word and its own voice.
        return Shout(m, {"Ugh!", "Oof!", "Argh!", "Ack!"}, 4);
    });
    add("boneCrack", "a nasty crack of bone: tight clicks with a woody knock", [](Maker&) {
        return Variants(3, [](int i) {
            // The number of clicks grows with the take: 4, 5, then 6.
            return Layer({{Crackle(200 + i, 4 + i, 0.014f, 3000), 1},
                          {Burst(0.04f, 210 + i, Biquad::BandPass, 1100 + i * 150, 3), 0.6f}});
        });
    });
    add("runToNext", "quick footsteps of a run with a rush of air", [](Maker&) {
        return Variants(2, [](int i) {
            Buffer b;
            for (int k = 0; k < 6; ++k) {
                // Alternate steps are pitched 12% apart, so the two feet sound different.
                float s = k % 2 ? 1.0f : 1.12f;
                // Steps come every 0.15 s in the first take and 0.16 s in the second, while the
                // gain falls from 1.0 to 0.7 as the runner moves off.
                Mix(b,
                    Layer({{Thump(130 * s, 70, 0.06f, 0.02f), 1},
                           {Burst(0.03f, 220 + k + i * 10, Biquad::BandPass, 900, 1.2), 0.5f}}),
                    0.02f + k * (0.15f + i * 0.01f), 1.0f - k * 0.06f);
            }
            Mix(b, Whoosh(0.8f, 300, 1200, 230 + i, 0.4f, 0.8), 0, 0.25f);
            return b;
        });
    });
    add("voiceBossFight", "an announcer's deep \"Boss fight!\"",
        [](Maker& m) { return Shout(m, {"Boss fight!"}, 2, true); });
    // With one text, three variants mean three voices. If speech fails, the list comes back empty
    // and m.error holds the reason.
    add("voDamn", "a fighter shouting \"Damn!\"", [](Maker& m) { return Shout(m, {"Damn!"}, 3); });
    add("voWow", "a fighter shouting \"Wow!\"", [](Maker& m) { return Shout(m, {"Wow!"}, 3); });
    add("voThatHurt", "a fighter shouting \"That hurt!\"",
        [](Maker& m) { return Shout(m, {"That hurt!"}, 3); });
    add("voNoWay", "a fighter shouting \"No way!\"", [](Maker& m) { return Shout(m, {"No way!"}, 3); });
    add("voYeah", "a fighter shouting \"Yeah!\"", [](Maker& m) { return Shout(m, {"Yeah!"}, 3); });
    add("voGetSmacked", "a fighter shouting \"Get smacked!\"",
        [](Maker& m) { return Shout(m, {"Get smacked!"}, 3); });
    add("voGetOut", "a fighter shouting \"Get out!\"", [](Maker& m) { return Shout(m, {"Get out!"}, 3); });
    add("voBrutal", "a fighter shouting \"Brutal!\"", [](Maker& m) { return Shout(m, {"Brutal!"}, 3); });
    add("voMarked", "a fighter shouting \"Marked!\"", [](Maker& m) { return Shout(m, {"Marked!"}, 3); });
    add("voOw", "a fighter shouting \"Ow!\"", [](Maker& m) { return Shout(m, {"Ow!"}, 3); });
    // A real but silent clip of 0.05 s, 2400 samples, so this entry yields a buffer like the
    // others.
    r.push_back({"voNone", "silence: the shout for no shout",
                 [](Maker&) { return std::vector<Buffer>{Silence(0.05f)}; }, true});
    add("damageLow", "a small tink",
        [](Maker&) { return Variants(2, [](int i) { return Bell(1200.0f + i * 90, 0.12f); }); });
    add("damageMedium", "a two-tone ting", [](Maker&) {
        return Variants(2, [](int i) {
            float s = Semis(static_cast<float>(i));
            // 1350 is 1.5 times 900, a fifth; the upper bell follows 10 ms later, and the second
            // take is a semitone higher.
            return Layer({{Bell(900 * s, 0.2f), 0.8f}, {Bell(1350 * s, 0.18f, 1, 0.01f), 0.6f}});
        });
    });
    add("damageHigh", "a heavy punch of a chord with a thud", [](Maker&) {
        return Variants(2, [](int i) {
            float s = Semis(static_cast<float>(i));
            // The bells stand at 2:3:4, root, fifth and octave, and the higher ones are quieter
            // and shorter. The thud ignores s, so the weight is the same in both takes.
            return Layer({{Thump(160, 60, 0.12f), 0.8f},
                          {Bell(660 * s, 0.35f), 0.5f},
                          {Bell(990 * s, 0.3f), 0.4f},
                          {Bell(1320 * s, 0.25f), 0.35f}});
        });
    });
    add("textMajorDamage", "an orchestra stab over a boom", [](Maker& m) {
        // Program 55, counted from 0, is the General MIDI orchestra hit. Keys 57, 64 and 69 are
        // root, fifth and octave, a chord that is neither major nor minor.
        Buffer hit = m.Gm(55, {{0, 57, 120, 0.5f}, {0, 64, 120, 0.5f}, {0, 69, 120, 0.5f}}, 0.9f);
        return std::vector<Buffer>{Layer({{hit, 1.2f}, {Thump(90, 40, 0.4f, 0.1f), 0.7f}})};
    });
    add("textOverkill", "a bigger orchestra stab with a crash and a boom", [](Maker& m) {
        // The same chord shape a fifth lower, with its top note struck again at 0.18 s for a
        // second accent.
        Buffer hit = m.Gm(
            55, {{0, 50, 127, 0.6f}, {0, 57, 127, 0.6f}, {0, 62, 127, 0.6f}, {0.18f, 62, 120, 0.6f}}, 1.2f);
        Buffer crash = m.Gm(0, {{0, 49, 127, 1.0f}}, 1.2f, true);
        Buffer b = Layer({{hit, 1.1f}, {crash, 0.8f}, {Thump(80, 30, 0.6f, 0.15f), 0.9f}});
        return std::vector<Buffer>{b};
    });
    add("textCritical", "a sharp metallic ting on a quick swish", [](Maker&) {
        // The whoosh peaks at 80% of 0.15 s, which is 0.12 s; the bell and the thump carry that
        // same delay, so the ting falls on the peak.
        Buffer b = Layer({{Whoosh(0.15f, 1000, 5000, 300, 0.8f), 0.5f},
                          {Bell(2400, 0.5f, 1, 0.12f, false), 0.8f},
                          {Thump(200, 80, 0.08f, 0.03f, 0.12f), 0.6f}});
        Room(b, 0.3f, 0.15f);
        return std::vector<Buffer>{b};
    });
    add("textBossFight", "a deep gong under a boom", [](Maker& m) {
        // Passing false picks the bell ratios, which are not whole multiples; at 58 Hz they give a
        // gong's clangour. The bell an octave higher adds body at half the level.
        Buffer gong = Bell(58, 2.6f, 1, 0, false);
        Mix(gong, Bell(116, 1.8f, 0.5f, 0.01f, false));
        // Filtered before the timpani and the boom join, so the darkening touches the gong alone.
        Filter(gong, Biquad::LowPass, 3000);
        // Program 47, counted from 0, is the timpani. The render lasts 2.0 s so that the 1.5 s
        // note has time to ring out.
        Buffer timp = m.Gm(47, {{0, 38, 127, 1.5f}}, 2.0f);
        Buffer b = Layer({{gong, 1}, {Thump(70, 30, 0.8f, 0.2f), 0.9f}, {timp, 0.8f}});
        Room(b, 0.7f, 0.25f);
        return std::vector<Buffer>{b};
    });
    add("finisherChainLow", "a three-chime rise: a finisher is in reach", [](Maker&) {
        // The three finisherChain sounds form a ladder: 3, 4, then 5 chimes, with gaps of 60, 50
        // and 45 ms and a larger room each time. A change to one should keep that order audible.
        Buffer b = Arpeggio({72, 76, 79}, 0.06f, 0.35f);
        Room(b, 0.3f, 0.2f);
        return std::vector<Buffer>{b};
    });
    add("finisherChainMed", "a brighter four-chime rise over a swell", [](Maker&) {
        Buffer b = Arpeggio({76, 79, 84, 88}, 0.05f, 0.4f);
        // The swell is mixed in at a quarter of its level, so the chimes stay in front; the High
        // version raises this to 0.35 and opens its filter further.
        Mix(b, Riser(0.3f, 220, 440, 310, 300, 2500), 0, 0.25f);
        Room(b, 0.35f, 0.2f);
        return std::vector<Buffer>{b};
    });
    add("finisherChainHigh", "a five-chime climb with a charging swell: the strongest finisher", [](Maker&) {
        Buffer b = Arpeggio({79, 84, 88, 91, 96}, 0.045f, 0.5f);
        Mix(b, Riser(0.35f, 220, 880, 320, 300, 5000), 0, 0.35f);
        Room(b, 0.45f, 0.22f);
        return std::vector<Buffer>{b};
    });
    add("finisherInit", "a charging roar that bursts into a hit", [](Maker&) {
        Buffer b = Riser(0.65f, 110, 440, 330, 250, 8000);
        // The riser of 0.65 s peaks at about 0.62 s; thump and burst start there and cover its
        // sudden drop.
        Mix(b, Thump(140, 45, 0.2f), 0.62f, 1.0f);
        Mix(b, Burst(0.1f, 331, Biquad::LowPass, 4000), 0.62f, 0.5f);
        return std::vector<Buffer>{b};
    });
    add("uiWhoosh", "an airy sweep of a screen sliding", [](Maker&) {
        return Variants(2, [](int i) { return Whoosh(0.42f, 500 + i * 100, 5000, 340 + i, 0.45f, 0.9); });
    });
    add("gameWonUiShow", "a brass fanfare (not played by the game)", [](Maker& m) {
        // Program 61, counted from 0, is the brass section. Three short notes climb C, E, G, then
        // a C major chord is held from 0.45 to 1.25 s, inside the 1.6 s render.
        Buffer b = m.Gm(61,
                        {{0, 72, 110, 0.15f},
                         {0.15f, 76, 110, 0.15f},
                         {0.3f, 79, 115, 0.15f},
                         {0.45f, 84, 120, 0.8f},
                         {0.45f, 76, 100, 0.8f},
                         {0.45f, 79, 100, 0.8f}},
                        1.6f);
        Room(b, 0.5f, 0.2f);
        return std::vector<Buffer>{b};
    });
    add("comboSfx", "the finisher's burst: an explosion that sparkles", [](Maker&) {
        Buffer blast = Tones({T(Wave::Noise, 48000, 48000, 1, Env::Perc(0.003f, 0.9f), 0, 360)});
        // The cut-off falls from 7000 to 180 Hz across the blast, so a bright burst sinks into a
        // rumble. This is done before layering, or the sparkle would be swallowed too.
        SweepFilter(blast, Biquad::LowPass, 7000, 180, 0.9);
        Buffer b = Layer({{blast, 1}, {Thump(75, 28, 0.7f, 0.2f), 1}});
        Mix(b, Arpeggio({96, 100, 103, 108}, 0.04f, 0.4f), 0.08f, 0.25f);
        // Drive comes last and brings the peak back to its value before it, so the blast gets
        // denser without a higher peak.
        Drive(b, 0.3f);
        return std::vector<Buffer>{b};
    });
    add("heal", "a warm shimmering rise", [](Maker&) {
        Buffer b;
        const int keys[] = {72, 76, 79, 84, 88};
        for (int i = 0; i < 5; ++i) {
            // Notes start 80 ms apart but each sustain ends 60 ms earlier, so they fade nearly
            // together: the first ends at 0.85 s, the fifth at 0.32 + 0.26 + 0.35 = 0.93 s.
            Tone t = T(Wave::Triangle, NoteHz(keys[i]), NoteHz(keys[i]), 0.6f,
                       Env::AD(0.02f, 0.6f, 0.5f - i * 0.06f, 0.35f), i * 0.08f);
            // A sway of 0.15 semitones six times a second is too small to hear as a change of
            // note; it gives the shimmer.
            t.vibratoHz = 6;
            t.vibratoSemis = 0.15f;
            Add(b, t);
        }
        Filter(b, Biquad::LowPass, 6000);
        Room(b, 0.5f, 0.3f);
        return std::vector<Buffer>{b};
    });
    add("uiUpgrade", "a happy ding-ding with a pop", [](Maker&) {
        // The two dings, keys 88 and 95, lie a fifth apart and start 0.1 s apart, the second
        // ringing longer.
        return std::vector<Buffer>{Layer({{Pop(400, 1000, 0.06f), 0.6f},
                                          {Bell(NoteHz(88), 0.3f, 1, 0.02f), 0.8f},
                                          {Bell(NoteHz(95), 0.45f, 1, 0.12f), 0.8f}})};
    });
    add("uiUpgradeNotEnough", "a low double buzz: not enough coins (not played by the game)", [](Maker&) {
        // The first buzz ends at 0.13 s and the second starts at 0.17, leaving a gap of 40 ms. The
        // second sinks further, to 98 Hz instead of 104.
        Buffer b = Tones({T(Wave::Square, 110, 104, 0.6f, Env::AD(0.005f, 0.8f, 0.1f, 0.03f)),
                          T(Wave::Square, 110, 98, 0.6f, Env::AD(0.005f, 0.8f, 0.14f, 0.04f), 0.17f)});
        Filter(b, Biquad::LowPass, 1800);
        return std::vector<Buffer>{b};
    });
    add("upgradeHealth", "a heartbeat under a warm rising chord", [](Maker&) {
        // Two thumps 0.22 s apart make the heartbeat, the second lower and softer.
        Buffer b = Layer({{Thump(90, 50, 0.15f), 1}, {Thump(80, 45, 0.18f, 0.05f, 0.22f), 0.8f}});
        Buffer pad;
        for (int k : {60, 64, 67, 72}) {
            // Four notes at 0.15 add up to about 0.6, which leaves the heartbeat on top. They are
            // collected in `pad` so that the opening filter below can work on the chord alone.
            Tone t = T(Wave::Saw, NoteHz(k), NoteHz(k), 0.15f, Env::AD(0.25f, 0.7f, 0.7f, 0.3f), 0.1f);
            t.detuneCents = 10;
            Add(pad, t);
        }
        SweepFilter(pad, Biquad::LowPass, 400, 3500, 1.0);
        Mix(b, pad);
        Room(b, 0.4f, 0.2f);
        return std::vector<Buffer>{b};
    });
    add("upgradeDamage", "a metal clang and a rising growl", [](Maker&) {
        Buffer b = Layer({{Bell(420, 0.7f, 1, 0, false), 0.8f}, {Thump(120, 45, 0.2f), 0.9f}});
        // The saw climbs from 80 to 160 Hz, and starting at 0.1 s it grows out of the clang's
        // ring.
        Mix(b, Riser(0.5f, 80, 160, 400, 300, 3000), 0.1f, 0.45f);
        Drive(b, 0.3f);
        return std::vector<Buffer>{b};
    });
    add("upgradeCoins", "a cascade of coins", [](Maker&) {
        Buffer b;
        Noise rnd(410);
        for (int k = 0; k < 8; ++k) {
            // One random factor scales both bells, so a coin keeps its interval of a fourth while
            // its pitch varies.
            float s = rnd.Range(0.9f, 1.2f);
            Buffer coin = Layer({{Bell(988 * s, 0.06f), 0.8f}, {Bell(1319 * s, 0.25f, 1, 0.05f), 0.8f}});
            // The random shift is at most 0.03 s, less than the step of 0.07, so the coins stay in
            // order and sound loose.
            Mix(b, coin, k * 0.07f + rnd.Range(0, 0.03f), rnd.Range(0.5f, 1.0f));
        }
        return std::vector<Buffer>{b};
    });
    add("coinSpawn", "a tiny high chime",
        [](Maker&) { return Variants(3, [](int i) { return Bell(2600.0f + i * 300, 0.08f); }); });
    add("coinDespawn", "a tiny soft tick", [](Maker&) {
        return Variants(2, [](int i) { return Layer({{Pop(1800.0f + i * 200, 1200, 0.04f), 0.6f}}); });
    });
    add("coinCollect", "the classic two-tone coin (three pitches)", [](Maker&) {
        return Variants(3, [](int i) {
            float s = Semis(static_cast<float>(i * 2));
            // The first note ends at 70 ms and the second starts at 65, so the short overlap hides
            // the join.
            Buffer b = Tones({T(Wave::Square, 988 * s, 988 * s, 0.35f, Env::AD(0.002f, 0.9f, 0.06f, 0.01f)),
                              T(Wave::Square, 1319 * s, 1319 * s, 0.35f, Env::Perc(0.002f, 0.32f), 0.065f)});
            Filter(b, Biquad::LowPass, 7000);
            return b;
        });
    });
    add("coinScrollingAppear", "a soft glassy chime", [](Maker&) {
        // The second take is three semitones up, at about 2093 Hz.
        return Variants(2, [](int i) { return Bell(1760.0f * Semis(static_cast<float>(i * 3)), 0.25f); });
    });
    add("vaultOpenSequence", "a heavy vault door: rumble, clank, creak and a final thud", [](Maker&) {
        Env rumbleEnv;
        // The rumble swells until 1.3 s and is gone at 1.6; the door's other sounds are placed
        // against this curve.
        rumbleEnv.points = {{0, 0}, {0.3f, 0.8f}, {1.3f, 1}, {1.6f, 0}};
        Buffer rumble = Tones({T(Wave::Noise, 48000, 48000, 1, rumbleEnv, 0, 500)});
        Filter(rumble, Biquad::LowPass, 160);
        // A repeated pass steepens the cut at 160 Hz. Little of the noise is left after it, which
        // is why the rumble is layered at 1.5.
        Filter(rumble, Biquad::LowPass, 160);
        Buffer b = Layer({{rumble, 1.5f}});
        // The clank comes at 0.15 s, the creak runs from 0.35 to 1.15, and the thud falls at 1.35,
        // just as the rumble begins to fade.
        Mix(b, Bell(220, 0.6f, 1, 0, false), 0.15f, 0.5f);
        Mix(b, Creak(0.8f, 501, 260, 420), 0.35f, 0.6f);
        Mix(b, Thump(90, 40, 0.35f), 1.35f, 1.0f);
        Room(b, 0.6f, 0.2f);
        return std::vector<Buffer>{b};
    });
    add("vaultOpenChest", "a chest lid creaking open, then a burst of treasure sparkle", [](Maker&) {
        return Variants(2, [](int i) {
            Buffer b = Creak(0.45f, 510 + i, 300.0f + i * 40, 520.0f + i * 40);
            // The creak lasts 0.45 s, so pop and burst mark the moment the lid is open, and the
            // sparkle follows 30 ms later.
            Mix(b, Pop(300, 900, 0.08f), 0.45f, 0.8f);
            Mix(b, Burst(0.15f, 520 + i, Biquad::HighPass, 3000), 0.45f, 0.4f);
            Mix(b, Arpeggio({91, 96, 100, 103}, 0.04f, 0.5f), 0.48f, 0.6f);
            Room(b, 0.4f, 0.18f);
            return b;
        });
    });
    add("vaultChestShake", "a wooden rattle (not played by the game)", [](Maker&) {
        Buffer b;
        Noise rnd(530);
        // Knocks of about 26 ms every 45 ms leave short gaps, which makes a rattle and not a
        // steady noise.
        for (int k = 0; k < 12; ++k)
            Mix(b, Burst(0.025f, 531 + k, Biquad::BandPass, rnd.Range(700, 1100), 2.5), k * 0.045f,
                rnd.Range(0.6f, 1.0f));
        return std::vector<Buffer>{b};
    });
    add("vaultKeyDialogOpen", "a magical shimmer opening", [](Maker&) {
        Buffer b;
        Noise rnd(540);
        // Ten bells 50 ms apart at random pitches. Above about 4286 Hz a bell loses its fourth
        // partial to the 18000 Hz limit in Bell.
        for (int k = 0; k < 10; ++k)
            Mix(b, Bell(rnd.Range(2000, 4500), 0.35f), k * 0.05f, rnd.Range(0.3f, 0.7f));
        Buffer pad =
            Tones({T(Wave::Triangle, NoteHz(76), NoteHz(76), 0.5f, Env::AD(0.3f, 0.7f, 0.6f, 0.3f)),
                   T(Wave::Triangle, NoteHz(83), NoteHz(83), 0.4f, Env::AD(0.3f, 0.7f, 0.6f, 0.3f))});
        Mix(b, pad, 0, 0.6f);
        Room(b, 0.6f, 0.3f);
        return std::vector<Buffer>{b};
    });
    add("vaultKeyDialogSimple", "a soft menu pop",
        [](Maker&) { return std::vector<Buffer>{Pop(350, 700, 0.1f)}; });
    add("vaultKeyDialogKeyAppear", "a key's metallic jingle", [](Maker&) {
        return Variants(2, [](int i) {
            Buffer b;
            // The seed depends on i, so the two jingles get different pitches and levels. The
            // bells use the uneven ratios, which sound like metal.
            Noise rnd(550 + i);
            for (int k = 0; k < 4; ++k)
                Mix(b, Bell(rnd.Range(3000, 5200), 0.15f, 1, 0, false), k * 0.035f, rnd.Range(0.5f, 1.0f));
            return b;
        });
    });
    add("charSwitch", "a swap: a swish with a click and a ping", [](Maker&) {
        Buffer b = Whoosh(0.25f, 600, 3000, 560, 0.6f, 1.2);
        // The whoosh peaks at 60% of 0.25 s, which is 0.15 s; click and ping follow at 0.16 and
        // 0.17, so the swap seems to snap into place.
        Mix(b, Burst(0.01f, 561, Biquad::HighPass, 2000), 0.16f, 0.8f);
        Mix(b, Bell(NoteHz(86), 0.25f), 0.17f, 0.6f);
        return std::vector<Buffer>{b};
    });
    add("charTabSwitch", "a crisp tab click (not played by the game)", [](Maker&) {
        return std::vector<Buffer>{
            Layer({{Burst(0.012f, 570, Biquad::BandPass, 2500, 1.5), 1}, {Pop(900, 700, 0.03f), 0.4f}})};
    });
    add("uiOutfitProgress", "a rising tick (not played by the game)",
        [](Maker&) { return std::vector<Buffer>{Pop(900, 1500, 0.1f)}; });
    add("maskMusicTransitionWhoosh", "a long sweeping whoosh as the music changes", [](Maker&) {
        // The peak comes at 65% of 1.6 s, about 1.04 s, and the room then adds a tail of 0.97 s.
        Buffer b = Whoosh(1.6f, 200, 4000, 580, 0.65f, 0.9);
        Room(b, 0.6f, 0.25f);
        return std::vector<Buffer>{b};
    });
    add("killConfirm", "the knockout: a huge impact, a crash and a ringing bell", [](Maker& m) {
        // Drum key 49 is a crash and 36 a bass drum, which doubles the thump below.
        Buffer crash = m.Gm(0, {{0, 49, 127, 1.2f}, {0, 36, 127, 0.3f}}, 1.5f, true);
        Buffer b = Layer({{Thump(95, 28, 0.5f, 0.15f), 1},
                          {Burst(0.08f, 590, Biquad::BandPass, 1500, 0.7), 0.8f},
                          {crash, 0.9f},
                          {Bell(1175, 1.1f, 1, 0.05f, false), 0.35f}});
        Drive(b, 0.25f);
        return std::vector<Buffer>{b};
    });
    return r;
}

} // namespace

const std::vector<EffectRecipe>& Effects() {
    // Built on the first call and kept until the program ends, so references to the list and its
    // entries stay valid. Initialisation of a local static runs once even if several threads call
    // together.
    static const std::vector<EffectRecipe> recipes = Build();
    return recipes;
}

} // namespace SoundKit
