#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace Engine {

namespace {

uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void Header(uint8_t h[44], int channels, int rate, uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1); // integer PCM
    Put16(h + 22, static_cast<uint16_t>(channels));
    Put32(h + 24, static_cast<uint32_t>(rate));
    Put32(h + 28, static_cast<uint32_t>(rate * channels * 2));
    Put16(h + 32, static_cast<uint16_t>(channels * 2));
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
}

int16_t ToPcm16(float s) {
    float c = std::clamp(s, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lrint(c * 32767.0f));
}

} // namespace

namespace {

// `pcm16`: 16-bit samples go to out.pcm16 as they are, not to out.samples as floats.
bool ReadWave(const std::filesystem::path& path, WavData& out, std::string& error, bool pcm16) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open " + path.string();
        return false;
    }
    // In one read: the themes are megabytes.
    const std::streamoff length = in.tellg();
    std::vector<uint8_t> bytes(length > 0 ? static_cast<size_t>(length) : 0);
    in.seekg(0);
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), length)) {
        error = "cannot read " + path.string();
        return false;
    }
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = path.string() + " is not a WAVE file";
        return false;
    }
    int format = 0, channels = 0, rate = 0, bits = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint8_t* chunk = bytes.data() + at;
        size_t size = U32(chunk + 4);
        size_t body = at + 8;
        size_t avail = std::min(size, bytes.size() - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && avail >= 16) {
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = static_cast<int>(U32(chunk + 12));
            bits = U16(chunk + 22);
            if (format == 0xFFFE && avail >= 26) format = U16(chunk + 8 + 24); // extensible: the sub-format
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = bytes.data() + body;
            dataSize = avail;
        }
        at = body + size + (size & 1);
    }
    if (!data || channels < 1 || channels > 2 || rate <= 0) {
        error = path.string() + ": no data, or not mono or stereo";
        return false;
    }
    bool isFloat = format == 3 && bits == 32;
    bool isInt = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!isFloat && !isInt) {
        error = path.string() + ": sample format " + std::to_string(format) + "/" + std::to_string(bits) +
                " is not read";
        return false;
    }
    size_t bytesPer = static_cast<size_t>(bits / 8);
    size_t count = dataSize / bytesPer;
    count -= count % static_cast<size_t>(channels);
    out.sampleRate = rate;
    out.channels = channels;
    out.bits = bits;
    if (pcm16 && isInt && bits == 16) {
        out.pcm16.resize(count);
        for (size_t i = 0; i < count; ++i)
            out.pcm16[i] = static_cast<int16_t>(U16(data + i * 2));
        return true;
    }
    out.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + i * bytesPer;
        float v = 0;
        if (isFloat) {
            std::memcpy(&v, p, 4);
        } else if (bits == 8) {
            v = (static_cast<int>(p[0]) - 128) / 128.0f;
        } else if (bits == 16) {
            v = static_cast<int16_t>(U16(p)) / 32768.0f;
        } else if (bits == 24) {
            int32_t s =
                static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24)) >> 8;
            v = static_cast<float>(s) / 8388608.0f;
        } else {
            v = static_cast<float>(static_cast<int32_t>(U32(p))) / 2147483648.0f;
        }
        out.samples[i] = v;
    }
    return true;
}

} // namespace

bool Wav::Read(const std::filesystem::path& path, WavData& out, std::string& error) {
    return ReadWave(path, out, error, false);
}

AudioClipPtr Wav::LoadClip(const std::filesystem::path& path, const std::string& name, std::string& error) {
    WavData d;
    if (!ReadWave(path, d, error, true)) return nullptr;
    // 16-bit files are kept as they are (half the memory of floats).
    if (!d.pcm16.empty()) return AudioClip::Create16(name, d.sampleRate, d.channels, std::move(d.pcm16));
    return AudioClip::Create(name, d.sampleRate, d.channels, std::move(d.samples));
}

bool Wav::Write(const std::filesystem::path& path, const float* interleaved, size_t frames, int channels,
                int sampleRate, std::string& error) {
    WavWriter w;
    if (!w.Open(path, channels, sampleRate, error)) return false;
    w.Append(interleaved, frames);
    if (!w.Close()) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

WavWriter::~WavWriter() {
    Close();
}

bool WavWriter::Open(const std::filesystem::path& path, int channels, int sampleRate, std::string& error) {
    Close();
    if (channels < 1 || channels > 2 || sampleRate <= 0) {
        error = "a WAVE file of " + std::to_string(channels) + " channels at " + std::to_string(sampleRate) +
                " Hz";
        return false;
    }
    file_ = std::fopen(path.string().c_str(), "wb");
    if (!file_) {
        error = "cannot create " + path.string();
        return false;
    }
    channels_ = channels;
    frames_ = 0;
    failed_ = false;
    uint8_t h[44];
    Header(h, channels, sampleRate, 0);
    failed_ = std::fwrite(h, 1, 44, file_) != 44;
    // The rate is kept in the header written now; Close only fixes the sizes.
    return true;
}

void WavWriter::Append(const float* interleaved, size_t frames) {
    if (!file_ || frames == 0) return;
    size_t n = frames * static_cast<size_t>(channels_);
    buffer_.resize(n);
    for (size_t i = 0; i < n; ++i)
        buffer_[i] = ToPcm16(interleaved[i]);
    // The file is little-endian, as every machine the game runs on.
    if (std::fwrite(buffer_.data(), 2, n, file_) != n) failed_ = true;
    frames_ += frames;
}

bool WavWriter::Close() {
    if (!file_) return true;
    uint32_t dataBytes = static_cast<uint32_t>(frames_ * static_cast<size_t>(channels_) * 2);
    uint8_t size[4];
    Put32(size, 36 + dataBytes);
    bool ok = !failed_ && std::fseek(file_, 4, SEEK_SET) == 0 && std::fwrite(size, 1, 4, file_) == 4;
    Put32(size, dataBytes);
    ok = ok && std::fseek(file_, 40, SEEK_SET) == 0 && std::fwrite(size, 1, 4, file_) == 4;
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    return ok;
}

} // namespace Engine
