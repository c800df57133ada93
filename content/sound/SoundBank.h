#pragma once
// The game's sound bank as the game ships it: every effect's clips (made by tools/soundgen into
// the sound folder) with its volume, pitch, rate and concurrency settings, the two themes, and
// the audio manager object that plays them.
#include "audio/AudioManager.h"
#include "audio/Sounds.h"

#include <filesystem>

namespace SoundContent {

// The folder of the generated sounds: $SB_SOUND_DIR, else the build's own, else "sounds"
// beside the executable.
std::filesystem::path SoundFolder();

// Loaded on first use and kept for the process. An effect whose files are missing stays
// unassigned (so it is silent), with one warning for all of them.
Belmaro::Sounds& Bank();
Engine::AudioClipPtr MainTheme();
Engine::AudioClipPtr BossTheme();

// The persistent audio manager with the bank and its two music sources (main theme, boss
// theme), made active in the current scene. A second one removes itself, so every first scene
// may build one.
Belmaro::AudioManager* BuildAudioManager();

} // namespace SoundContent
