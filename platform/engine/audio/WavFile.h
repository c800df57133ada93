#pragma once
// RIFF/WAVE files: clips are read from 8-, 16-, 24- or 32-bit integer or 32-bit float PCM, mono
// or stereo; files are written as 16-bit PCM, either whole or streamed block by block (the
// offline render of a headless run).
#include "engine/audio/Audio.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples; // interleaved, in [-1, 1]
    std::vector<int16_t> pcm16; // instead, for a clip of a 16-bit file (Wav::LoadClip)
    int bits = 0;               // per sample in the file
};

namespace Wav {
// False with a reason when the file is missing, not a WAVE file or in a format not read here.
bool Read(const std::filesystem::path& path, WavData& out, std::string& error);
// A clip named `name` from the file, or null with a reason.
AudioClipPtr LoadClip(const std::filesystem::path& path, const std::string& name, std::string& error);
// Samples are clamped to [-1, 1] and rounded to 16 bits.
bool Write(const std::filesystem::path& path, const float* interleaved, size_t frames, int channels,
           int sampleRate, std::string& error);
} // namespace Wav

// Appends 16-bit frames to a file and fixes the header's sizes on Close (and in the destructor).
class WavWriter {
public:
    WavWriter() = default;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter();
    bool Open(const std::filesystem::path& path, int channels, int sampleRate, std::string& error);
    void Append(const float* interleaved, size_t frames);
    bool Close();
    bool isOpen() const { return file_ != nullptr; }
    size_t frames() const { return frames_; }

private:
    std::FILE* file_ = nullptr;
    int channels_ = 0;
    size_t frames_ = 0;
    bool failed_ = false;
    std::vector<int16_t> buffer_;
};

} // namespace Engine
