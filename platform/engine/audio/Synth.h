#pragma once
// A small synthesiser that renders clips from parameters, so the game has its own sounds
// without recorded assets: oscillators and noise with pitch sweeps, envelopes, vibrato,
// a sweeping low-pass filter, drive and a simple echo.
#include "engine/audio/Audio.h"

#include <string>
#include <vector>

namespace Engine {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

struct SynthVoice {
    Waveform wave = Waveform::Sine;
    float startHz = 440;
    float endHz = 440; // exponential sweep over the voice's duration
    float amplitude = 0.5f;
    float delay = 0;       // seconds before the voice starts
    float duration = 0.3f; // attack + decay + sustain + release fit inside
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.6f; // level held after the decay
    float release = 0.1f;
    float vibratoHz = 0;
    float vibratoDepth = 0;  // in semitones
    float pulseWidth = 0.5f; // square waves
    float lowpassStartHz = 20000;
    float lowpassEndHz = 20000;
    float drive = 0; // 0..1 soft clipping
};

struct SynthPatch {
    std::string name;
    std::vector<SynthVoice> voices;
    float echoDelay = 0; // seconds; 0: none
    float echoFeedback = 0.3f;
    float gain = 1;
    uint32_t seed = 1; // noise repeats exactly
    int sampleRate = 48000;
};

class Synth {
public:
    static AudioClipPtr Render(const SynthPatch& patch);
    // One voice's envelope at time t (for tests and tools).
    static float Envelope(const SynthVoice& v, float t);
};

} // namespace Engine
