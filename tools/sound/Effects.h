#pragma once
// Every effect of the sound bank, in the bank's order, with what it is meant to sound like and
// the recipe that makes its clips.
#include "sound/Dsp.h"
#include "sound/Fluid.h"

#include <functional>
#include <string>
#include <vector>

namespace SoundKit {

struct Maker {
    Fluid* fluid = nullptr; // General MIDI layers
    std::string error;      // the first failure (espeak-ng missing, ...)
    // One General MIDI note (or several) rendered mono: (seconds, key, velocity, length).
    struct Note {
        float at;
        int key, velocity;
        float length;
    };
    Buffer Gm(int program, const std::vector<Note>& notes, float seconds, bool drums = false);
};

struct EffectRecipe {
    std::string name;
    std::string sound; // what it sounds like (the listening sheet)
    std::function<std::vector<Buffer>(Maker&)> make;
    bool silent = false; // a deliberate silence (the shout for no shout)
};

const std::vector<EffectRecipe>& Effects();

} // namespace SoundKit
