#pragma once
// The parts the effects are made of: tones and noise bursts shaped by envelopes and filters,
// thumps, whooshes, bells, pops, crackles, risers, creaks, spoken shouts, arpeggios, and ways to
// layer them and make variants.
#include "sound/Dsp.h"
#include "sound/Effects.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace SoundKit::Parts {

Buffer Tones(std::initializer_list<Tone> tones);
Tone T(Wave w, float f0, float f1, float amp, Env env, float delay = 0, uint32_t seed = 1);
// A body blow's low end: a sine falling fast in pitch.
Buffer Thump(float f0, float f1, float decay, float sweep = 0.05f, float delay = 0);
// Filtered white noise with a percussive envelope.
Buffer Burst(float decay, uint32_t seed, Biquad::Kind kind, double hz, double q = 0.7, float attack = 0.001f,
             float delay = 0);
// Air moved fast: band-passed noise whose centre sweeps, swelling to `peakAt` of its length.
Buffer Whoosh(float len, double fromHz, double toHz, uint32_t seed, float peakAt = 0.55f, double q = 1.2);
// A struck bar or bell: partials with their own decays. Harmonic partials sound like a glockenspiel,
// the bell ratios like a small bell.
Buffer Bell(float hz, float decay, float amp = 1, float delay = 0, bool harmonic = true);
// A mouth-pop or bubble: a sine gliding quickly.
Buffer Pop(float f0, float f1, float len, float delay = 0);
// A marimba-like tick.
Buffer Marimba(float hz, float decay);
// Sharp dry clicks close together: bone and wood cracking.
Buffer Crackle(uint32_t seed, int clicks, float spread, double hz);
// A rising charge: a detuned saw and noise under an opening low-pass.
Buffer Riser(float len, float f0, float f1, uint32_t seed, float fromHz = 300, float toHz = 7000);
Buffer Creak(float len, uint32_t seed, float f0 = 280, float f1 = 520);
std::vector<Buffer> Variants(int n, const std::function<Buffer(int)>& make);
Buffer Layer(std::initializer_list<std::pair<Buffer, float>> parts);
std::vector<Buffer> Shout(Maker& m, std::initializer_list<std::string> texts, int variants,
                          bool announcer = false);
// A short rising run of chimes: power building up.
Buffer Arpeggio(std::initializer_list<int> keys, float gap, float decay, float amp = 1);
Buffer Silence(float seconds);

} // namespace SoundKit::Parts
