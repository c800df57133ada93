/*
 * Converts between WAVE files and clips or plain samples. Reading takes two steps: ParseWave finds
 * the format and the sample bytes, then DecodeWave turns them into floats or keeps them as 16-bit.
 * Where streaming is compiled in, LoadClip first tries to map a long 16-bit file, with an
 * end-of-frame hook that gives its pages back; a file that does not suit this is read whole.
 * Writing goes through WavWriter, which needs Open before Append and puts the real sizes into the
 * header only on Close.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#if defined(__unix__) && !defined(__EMSCRIPTEN__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
// Mapped samples are used as int16_t straight from the file, which is little-endian, so the
// machine must be too.
#define SB_STREAMED_CLIPS 1
#include "engine/core/Loop.h"

#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Engine {

namespace {

// Built byte by byte, so p needs no alignment and the machine's byte order does not matter. The
// top byte is made unsigned first, as shifting it as an int could reach the sign bit.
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
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes, plus the
    // samples.
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1); // integer PCM
    Put16(h + 22, static_cast<uint16_t>(channels));
    Put32(h + 24, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame: 48000 Hz stereo gives 192000 and 4.
    Put32(h + 28, static_cast<uint32_t>(rate * channels * 2));
    Put16(h + 32, static_cast<uint16_t>(channels * 2));
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
}

// Clamping comes first, since a value past full scale would not fit 16 bits. Scaling by 32767
// keeps both ends symmetric: 1 gives 32767 and -1 gives -32767.
int16_t ToPcm16(float s) {
    float c = std::clamp(s, -1.0f, 1.0f);
    return static_cast<int16_t>(std::lrint(c * 32767.0f));
}

} // namespace

namespace {

// Where a file's samples are, once its chunks are read.
struct WaveLayout {
    int format = 0, channels = 0, rate = 0, bits = 0;
    // Points into the bytes given to ParseWave, so it is valid only as long as they are.
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
};

// Walks the chunks that follow the 12-byte RIFF header. The format and data chunks may come in
// either order, a later one replaces an earlier one, and others are skipped. Whether the sample
// format can be used is left to the caller's next step.
bool ParseWave(const std::filesystem::path& path, const uint8_t* bytes, size_t length, WaveLayout& w,
               std::string& error) {
    if (length < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
        error = path.string() + " is not a WAVE file";
        return false;
    }
    for (size_t at = 12; at + 8 <= length;) {
        const uint8_t* chunk = bytes + at;
        size_t size = U32(chunk + 4);
        size_t body = at + 8;
        // A chunk that claims more than the file holds is cut to what is there, so the sample
        // range stays inside the bytes even for a truncated file.
        size_t avail = std::min(size, length - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && avail >= 16) {
            w.format = U16(chunk + 8);
            w.channels = U16(chunk + 10);
            w.rate = static_cast<int>(U32(chunk + 12));
            w.bits = U16(chunk + 22);
            if (w.format == 0xFFFE && avail >= 26)
                w.format = U16(chunk + 8 + 24); // extensible: the sub-format
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            w.data = bytes + body;
            w.dataSize = avail;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 8 + 6 bytes. The claimed
        // size is used, so a chunk running past the end also ends the loop.
        at = body + size + (size & 1);
    }
    if (!w.data || w.channels < 1 || w.channels > 2 || w.rate <= 0) {
        error = path.string() + ": no data, or not mono or stereo";
        return false;
    }
    return true;
}

// The samples of a parsed file into `out`. `pcm16`: 16-bit samples go to out.pcm16 as they are,
// not to out.samples as floats.
bool DecodeWave(const std::filesystem::path& path, const WaveLayout& w, WavData& out, std::string& error,
                bool pcm16) {
    const int format = w.format, channels = w.channels, rate = w.rate, bits = w.bits;
    const uint8_t* data = w.data;
    const size_t dataSize = w.dataSize;
    bool isFloat = format == 3 && bits == 32;
    bool isInt = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!isFloat && !isInt) {
        error = path.string() + ": sample format " + std::to_string(format) + "/" + std::to_string(bits) +
                " is not read";
        return false;
    }
    size_t bytesPer = static_cast<size_t>(bits / 8);
    // Drops a partial sample, then a partial frame: 7 bytes of 16-bit stereo make 3 samples, cut
    // to 2.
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
            // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 about 0.992.
            v = (static_cast<int>(p[0]) - 128) / 128.0f;
        } else if (bits == 16) {
            v = static_cast<int16_t>(U16(p)) / 32768.0f;
        } else if (bits == 24) {
            // The three bytes go to the top of the word so that the shift back carries the sign
            // down: FF FF FF becomes FFFFFF00, then -1.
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

bool ReadWave(const std::filesystem::path& path, WavData& out, std::string& error, bool pcm16) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = "cannot open " + path.string();
        return false;
    }
    // In one read: the themes are megabytes.
    const std::streamoff length = in.tellg();
    // The stream was opened at its end, so tellg gave the length. An empty file, or a failed tellg
    // (-1), leaves no bytes, and ParseWave refuses that by its length check.
    std::vector<uint8_t> bytes(length > 0 ? static_cast<size_t>(length) : 0);
    in.seekg(0);
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), length)) {
        error = "cannot read " + path.string();
        return false;
    }
    WaveLayout w;
    return ParseWave(path, bytes.data(), bytes.size(), w, error) && DecodeWave(path, w, out, error, pcm16);
}

#ifdef SB_STREAMED_CLIPS
// A long 16-bit clip (a theme) is played from the file's pages rather than from a copy: the
// pages the mixer has read are dropped from this process every second (they stay in the
// system's file cache and come back on the next read), so a theme costs the few hundred KB it
// played lately instead of its whole length. The build replaces the sound files by new ones
// (never rewrites one in place), so a mapping stays valid while the game runs.
constexpr size_t StreamedFrom = 1u << 20;

struct Mapping {
    void* address = nullptr;
    size_t length = 0;
};

// The list holds weak references, so it never keeps a file mapped by itself. The lock guards the
// list; the frame counter is touched only by the hook.
struct Streamed {
    std::mutex lock;
    std::vector<std::weak_ptr<const Mapping>> mappings;
    int hook = 0;
    int frames = 0;
};

Streamed& S() {
    static Streamed s;
    return s;
}

// Runs once a frame and does its work on every 60th call. Dropping pages of a read-only file
// mapping loses nothing: the next access faults them in again. Entries whose mapping is gone leave
// the list in the same pass.
void DropPlayedPages() {
    Streamed& s = S();
    if (++s.frames < 60) return;
    s.frames = 0;
    std::lock_guard lock(s.lock);
    std::erase_if(s.mappings, [](const std::weak_ptr<const Mapping>& weak) {
        const auto m = weak.lock();
        if (m) madvise(m->address, m->length, MADV_DONTNEED);
        return !m;
    });
}

// Null has two meanings, told apart by `tried`: false means the file does not suit mapping and the
// caller should read it the ordinary way, true means it was parsed and refused, with the reason in
// `error`.
AudioClipPtr LoadMapped(const std::filesystem::path& path, const std::string& name, std::string& error,
                        bool& tried) {
    tried = false;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) < StreamedFrom) {
        close(fd);
        return nullptr;
    }
    const auto length = static_cast<size_t>(st.st_size);
    void* address = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
    // A mapping outlives its descriptor, so the descriptor can go at once, even when mmap failed.
    close(fd);
    if (address == MAP_FAILED) return nullptr;
    // From here the deleter unmaps the file, so the early returns below need no clean-up.
    auto mapping = std::shared_ptr<const Mapping>(new Mapping{address, length}, [](const Mapping* m) {
        munmap(m->address, m->length);
        delete m;
    });
    const auto* bytes = static_cast<const uint8_t*>(address);
    WaveLayout w;
    if (!ParseWave(path, bytes, length, w, error)) {
        tried = true;
        return nullptr;
    }
    // The mapping starts on a page boundary, so this depends on the data's offset in the file: 44
    // is fine, an odd offset is not and falls back to the copying read.
    const bool aligned = reinterpret_cast<uintptr_t>(w.data) % alignof(int16_t) == 0;
    if (w.format != 1 || w.bits != 16 || w.dataSize < StreamedFrom || !aligned) return nullptr;
    size_t count = w.dataSize / 2;
    count -= count % static_cast<size_t>(w.channels);
    AudioClipPtr clip = AudioClip::CreateStreamed(name, w.rate, w.channels,
                                                  reinterpret_cast<const int16_t*>(w.data), count, mapping);
    Streamed& s = S();
    std::lock_guard lock(s.lock);
    s.mappings.push_back(mapping);
    // One hook serves all the mappings; it is added with the first streamed clip.
    if (!s.hook) s.hook = Loop::AddHook(FramePhase::EndOfFrame, DropPlayedPages);
    madvise(address, length, MADV_DONTNEED); // the header read needs nothing kept
    return clip;
}
#endif

} // namespace

bool Wav::Read(const std::filesystem::path& path, WavData& out, std::string& error) {
    return ReadWave(path, out, error, false);
}

AudioClipPtr Wav::LoadClip(const std::filesystem::path& path, const std::string& name, std::string& error) {
#ifdef SB_STREAMED_CLIPS
    bool tried = false;
    if (AudioClipPtr clip = LoadMapped(path, name, error, tried)) return clip;
    // The file was mapped but is not a usable WAVE file; reading it again would only fail the same
    // way.
    if (tried) return nullptr;
#endif
    WavData d;
    if (!ReadWave(path, d, error, true)) return nullptr;
    // 16-bit files are kept as they are (half the memory of floats).
    if (!d.pcm16.empty()) return AudioClip::Create16(name, d.sampleRate, d.channels, std::move(d.pcm16));
    return AudioClip::Create(name, d.sampleRate, d.channels, std::move(d.samples));
}

// Append reports nothing itself, so a failed write shows up in the result of Close.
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

// Closes a file still open first, so one writer can be used for several files in turn. A refused
// format leaves the writer closed.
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
    // The sizes are written as 0 for now, since the number of frames is not known until Close.
    Header(h, channels, sampleRate, 0);
    failed_ = std::fwrite(h, 1, 44, file_) != 44;
    // The rate is kept in the header written now; Close only fixes the sizes.
    return true;
}

// Does nothing unless a file is open. A short write is remembered in failed_ until Close, so a
// caller can append many blocks and check once.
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

// Writes the sizes at offsets 4 and 40, where Header put them. Closing again returns true and does
// nothing, so the destructor may follow an explicit Close; frames_ keeps its count until the next
// Open.
bool WavWriter::Close() {
    if (!file_) return true;
    uint32_t dataBytes = static_cast<uint32_t>(frames_ * static_cast<size_t>(channels_) * 2);
    uint8_t size[4];
    Put32(size, 36 + dataBytes);
    bool ok = !failed_ && std::fseek(file_, 4, SEEK_SET) == 0 && std::fwrite(size, 1, 4, file_) == 4;
    Put32(size, dataBytes);
    ok = ok && std::fseek(file_, 40, SEEK_SET) == 0 && std::fwrite(size, 1, 4, file_) == 4;
    // fclose stands first so that it runs even after a failure. It also flushes what is still
    // buffered, so its own failure counts as a failed write.
    ok = (std::fclose(file_) == 0) && ok;
    file_ = nullptr;
    return ok;
}

} // namespace Engine
