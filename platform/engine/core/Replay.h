#pragma once
// Record and replay of a whole run. A run is repeatable from its start state (the saves and
// settings as found, the remote configuration as read, the seed, the window's size) and what
// came from outside during it: every input event with the frame it was applied in, focus
// changes and window resizes, each frame's delta, and every read of the wall clock and of the
// real-time clock. While recording those are noted as they arrive; while playing, the live ones
// are ignored and the recorded values are handed out in their place, so nothing reads the real
// clock or the real input behind the replay's back.
//
// The file: "SBREPLAY", a format version, the start, the streams, then a 64-bit checksum of all
// that precedes it. A damaged or foreign file is refused as a whole before anything is played.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

enum class ReplayEventType : std::uint8_t {
    Pointer = 1, // x, y in screen pixels
    PointerLeft,
    Button,         // a = button, b = down
    Key,            // a = key code, b = down
    Scroll,         // x, y
    TouchSupported, // b
    Focus,          // b = focused
    Screen,         // a = width, b = height, x = dpi
};

struct ReplayEvent {
    std::uint32_t frame = 0; // applied just before this many frames have completed + 1
    ReplayEventType type = ReplayEventType::Pointer;
    std::int32_t a = 0, b = 0;
    float x = 0, y = 0;
    bool operator==(const ReplayEvent&) const = default;
};

struct ReplayStart {
    std::uint64_t build = 0; // the identity of the program and its data (BuildIdentity)
    std::uint64_t seed = 0;
    std::int32_t width = 540, height = 960;
    bool recordedInWindow = false;
    bool autoplay = false;
    std::string scene;                 // empty: the game's first scene
    std::string ads;                   // the simulated ad provider's mode
    std::int64_t localOffsetTicks = 0; // local time minus UTC when the run started
    // Files of the data folder as found at start (saves, settings), by name.
    std::vector<std::pair<std::string, std::string>> files;
    bool hasRemoteConfig = false;
    std::string remoteConfig;       // the document's text as read
    std::string remoteConfigOrigin; // where it was read from, as messages name it
    bool operator==(const ReplayStart&) const = default;
};

struct ReplayData {
    ReplayStart start;
    std::vector<float> deltas; // one per frame
    std::vector<ReplayEvent> events;
    std::vector<std::int64_t> clock; // wall-clock reads (UTC ticks), in order
    std::vector<double> realtime;    // real-time clock reads (seconds), in order
    bool truncated = false;          // recording stopped at the size bound
    bool operator==(const ReplayData&) const = default;
};

class Replay {
public:
    enum class Mode { Off, Recording, Playing };
    static Mode mode();

    // Recording stops taking frames once the encoded run would pass `maxBytes` (the run goes
    // on; the replay covers its start).
    static void StartRecording(ReplayStart start, std::size_t maxBytes = std::size_t{16} << 20);
    static void StartPlaying(ReplayData data);
    static void Stop();
    static const ReplayData& Data();

    static std::vector<std::uint8_t> Encode(const ReplayData& data);
    // Nothing, with the reason, when the bytes are not a whole replay of this format.
    static std::optional<ReplayData> Decode(std::span<const std::uint8_t> bytes, std::string& error);

    // FNV-1a over the given files' bytes (the executable, its data): two builds that differ in
    // code or data differ here.
    static std::uint64_t BuildIdentity(const std::vector<std::filesystem::path>& files);

    // --- taps used by the engine ---
    // While playing, live input from the platform is dropped (the recorded input stands in).
    static bool LiveInputBlocked();
    static void Note(ReplayEventType type, std::int32_t a = 0, std::int32_t b = 0, float x = 0, float y = 0);
    static void NoteDelta(float dt);
    // Playing: the next frame's delta; false when the replay has no frame left.
    static bool NextDelta(float& dt);
    // Playing: applies the events recorded for the frame about to run.
    static void InjectFrame();
    static std::int64_t Clock(std::int64_t liveTicks);
    static double Realtime(double live);
    static std::int64_t LocalOffset(std::int64_t liveOffsetTicks);
    // Playing: the run asked for more clock reads or frames than were recorded.
    static bool Diverged();
};

} // namespace Engine
