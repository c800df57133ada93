#pragma once
// Spoken lines: espeak-ng says the words, the kit turns them into a fighter's shout (formant
// and pitch moved down, a chest and presence lift, drive, a small room).
#include "sound/Dsp.h"

#include <string>

namespace SoundKit {

struct VoiceStyle {
    std::string espeakVoice = "en-us+m3";
    int speed = 165;      // words a minute
    int espeakPitch = 40; // espeak's 0..99
    float formant = 0.9f; // < 1: a bigger throat
    float pitch = 0.85f;  // the final pitch against espeak's
    float drive = 0.35f;
    float roomSize = 0.25f, roomMix = 0.12f;
};

// False with a reason when espeak-ng cannot be run.
bool Speak(const std::string& text, const VoiceStyle& style, Buffer& out, std::string& error);

} // namespace SoundKit
