/*
 * Holds one run's outside input in a single shared State, appended to while recording and read
 * back while playing. StartRecording and StartPlaying replace that state whole, and the taps then
 * branch on its mode; the clock taps return the live value when it is Off. Events are matched to
 * frames through Time::frameCount, while deltas and clock reads are matched purely by the order of
 * the calls. Encode and Decode mirror each other field by field and do not touch the shared state.
 */
#include "engine/core/Replay.h"

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <cstring>
#include <fstream>

namespace Engine {

namespace {

constexpr char kMagic[8] = {'S', 'B', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr std::uint32_t kVersion = 1;

struct State {
    Replay::Mode mode = Replay::Mode::Off;
    ReplayData data;
    std::size_t maxBytes = 0;
    std::size_t bytes = 0; // the encoded size so far, roughly
    bool full = false;     // recording reached its bound
    std::size_t nextDelta = 0, nextEvent = 0, nextClock = 0, nextRealtime = 0;
    bool injecting = false;
    // Set when playback runs out of recorded clock values; it stays set until the state is
    // replaced.
    bool diverged = false;
};

State& S() {
    static State s;
    return s;
}

// Must equal what Encode writes per event, 21 bytes: Note adds it to the running size and Decode
// bounds the event count with it.
constexpr std::size_t kEventBytes = 4 + 1 + 4 + 4 + 4 + 4;

std::uint64_t Fnv(std::span<const std::uint8_t> bytes, std::uint64_t h = 14695981039346656037ull) {
    for (std::uint8_t c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

class Writer {
public:
    std::vector<std::uint8_t> out;
    void Raw(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    template <class T> void Le(T v) {
        std::uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T)); // the machines we run on are little-endian
        Raw(b, sizeof(T));
    }
    void Text(const std::string& s) {
        Le<std::uint32_t>(static_cast<std::uint32_t>(s.size()));
        Raw(s.data(), s.size());
    }
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}
    bool ok = true;
    std::size_t Left() const { return in_.size() - pos_; }
    bool Raw(void* p, std::size_t n) {
        // The first short read clears ok for good and later reads then yield zeros or empty
        // strings, so Decode can read straight on and test ok at the end.
        if (!ok || Left() < n) return ok = false;
        std::memcpy(p, in_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    template <class T> T Le() {
        T v{};
        Raw(&v, sizeof(T));
        return v;
    }
    std::string Text() {
        const auto n = Le<std::uint32_t>();
        if (!ok || n > Left()) {
            ok = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(in_.data() + pos_), n);
        pos_ += n;
        return s;
    }
    // A count of items of at least `itemBytes` each: never more than the bytes left can hold.
    std::uint32_t Count(std::size_t itemBytes) {
        const auto n = Le<std::uint32_t>();
        // Dividing what is left bounds the count before anything is allocated: with 50 bytes left
        // and 21-byte items, 50 / 21 is 2, so a count of 3 fails.
        if (!ok || n > Left() / itemBytes) {
            ok = false;
            return 0;
        }
        return n;
    }

private:
    std::span<const std::uint8_t> in_;
    std::size_t pos_ = 0;
};

} // namespace

Replay::Mode Replay::mode() {
    return S().mode;
}

void Replay::StartRecording(ReplayStart start, std::size_t maxBytes) {
    State& s = S();
    s = State{};
    s.mode = Mode::Recording;
    s.data.start = std::move(start);
    s.maxBytes = maxBytes;
    // Counts the fixed part once by encoding it: 92 bytes when the start has empty strings and no
    // files. Later notes only add their own sizes.
    s.bytes = Encode(s.data).size();
}

void Replay::StartPlaying(ReplayData data) {
    State& s = S();
    s = State{};
    s.mode = Mode::Playing;
    s.data = std::move(data);
}

void Replay::Stop() {
    S() = State{};
}

const ReplayData& Replay::Data() {
    return S().data;
}

// Writes the fields in the order Decode reads them, with no names or tags between them. A change
// here needs the same change there and a new kVersion, the one mark that tells layouts apart.
std::vector<std::uint8_t> Replay::Encode(const ReplayData& d) {
    Writer w;
    w.Raw(kMagic, sizeof kMagic);
    w.Le<std::uint32_t>(kVersion);
    const ReplayStart& st = d.start;
    w.Le<std::uint64_t>(st.build);
    w.Le<std::uint64_t>(st.seed);
    w.Le<std::int32_t>(st.width);
    w.Le<std::int32_t>(st.height);
    w.Le<std::uint8_t>(st.recordedInWindow ? 1 : 0);
    w.Le<std::uint8_t>(st.autoplay ? 1 : 0);
    w.Le<std::uint8_t>(d.truncated ? 1 : 0);
    w.Text(st.scene);
    w.Text(st.ads);
    w.Le<std::int64_t>(st.localOffsetTicks);
    w.Le<std::uint32_t>(static_cast<std::uint32_t>(st.files.size()));
    for (const auto& [name, bytes] : st.files) {
        w.Text(name);
        w.Text(bytes);
    }
    w.Le<std::uint8_t>(st.hasRemoteConfig ? 1 : 0);
    w.Text(st.remoteConfig);
    w.Text(st.remoteConfigOrigin);
    w.Le<std::uint32_t>(static_cast<std::uint32_t>(d.deltas.size()));
    for (float f : d.deltas)
        w.Le<float>(f);
    w.Le<std::uint32_t>(static_cast<std::uint32_t>(d.events.size()));
    for (const ReplayEvent& e : d.events) {
        w.Le<std::uint32_t>(e.frame);
        w.Le<std::uint8_t>(static_cast<std::uint8_t>(e.type));
        w.Le<std::int32_t>(e.a);
        w.Le<std::int32_t>(e.b);
        w.Le<float>(e.x);
        w.Le<float>(e.y);
    }
    w.Le<std::uint32_t>(static_cast<std::uint32_t>(d.clock.size()));
    for (std::int64_t t : d.clock)
        w.Le<std::int64_t>(t);
    w.Le<std::uint32_t>(static_cast<std::uint32_t>(d.realtime.size()));
    for (double t : d.realtime)
        w.Le<double>(t);
    w.Le<std::uint64_t>(Fnv(w.out));
    return std::move(w.out);
}

std::optional<ReplayData> Replay::Decode(std::span<const std::uint8_t> bytes, std::string& error) {
    char magic[8] = {};
    // Twenty bytes are the magic, the version and the checksum. The length test has to come first,
    // since the subtractions of 8 below would wrap on a shorter input.
    if (bytes.size() < sizeof magic + 4 + 8 || std::memcmp(bytes.data(), kMagic, sizeof magic) != 0) {
        error = "not a replay file";
        return std::nullopt;
    }
    std::uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + bytes.size() - 8, 8);
    const auto body = bytes.first(bytes.size() - 8);
    Reader r(body);
    r.Raw(magic, sizeof magic);
    // Judged before the checksum, so a file of another format is reported by its number and not as
    // damaged.
    if (const auto version = r.Le<std::uint32_t>(); version != kVersion) {
        error = "a replay of format " + std::to_string(version) + ", this build reads format " +
                std::to_string(kVersion);
        return std::nullopt;
    }
    if (Fnv(body) != stored) {
        error = "the replay file is damaged (its checksum does not match)";
        return std::nullopt;
    }
    ReplayData d;
    ReplayStart& st = d.start;
    st.build = r.Le<std::uint64_t>();
    st.seed = r.Le<std::uint64_t>();
    st.width = r.Le<std::int32_t>();
    st.height = r.Le<std::int32_t>();
    st.recordedInWindow = r.Le<std::uint8_t>() != 0;
    st.autoplay = r.Le<std::uint8_t>() != 0;
    d.truncated = r.Le<std::uint8_t>() != 0;
    st.scene = r.Text();
    st.ads = r.Text();
    st.localOffsetTicks = r.Le<std::int64_t>();
    // Each file takes at least 8 bytes, the two lengths of an empty name and an empty content.
    const std::uint32_t files = r.Count(8);
    for (std::uint32_t i = 0; r.ok && i < files; ++i) {
        std::string name = r.Text();
        std::string content = r.Text();
        st.files.emplace_back(std::move(name), std::move(content));
    }
    st.hasRemoteConfig = r.Le<std::uint8_t>() != 0;
    st.remoteConfig = r.Text();
    st.remoteConfigOrigin = r.Text();
    d.deltas.resize(r.Count(4));
    for (float& f : d.deltas)
        f = r.Le<float>();
    d.events.resize(r.Count(kEventBytes));
    for (ReplayEvent& e : d.events) {
        e.frame = r.Le<std::uint32_t>();
        e.type = static_cast<ReplayEventType>(r.Le<std::uint8_t>());
        e.a = r.Le<std::int32_t>();
        e.b = r.Le<std::int32_t>();
        e.x = r.Le<float>();
        e.y = r.Le<float>();
        // These are the first and last enumerators; a type added after Screen has to move the
        // upper bound, or its events are refused.
        if (e.type < ReplayEventType::Pointer || e.type > ReplayEventType::Screen) r.ok = false;
    }
    d.clock.resize(r.Count(8));
    for (std::int64_t& t : d.clock)
        t = r.Le<std::int64_t>();
    d.realtime.resize(r.Count(8));
    for (double& t : d.realtime)
        t = r.Le<double>();
    if (!r.ok || r.Left() != 0 || st.width <= 0 || st.height <= 0) {
        error = "the replay file is damaged (its contents do not add up)";
        return std::nullopt;
    }
    return d;
}

// Folds each file's name and then its bytes into one running hash, so the order of the list
// matters. Only the last part of the path is hashed, so the same files in another folder give the
// same value. A file that cannot be opened contributes just its name.
std::uint64_t Replay::BuildIdentity(const std::vector<std::filesystem::path>& files) {
    std::uint64_t h = 14695981039346656037ull;
    std::vector<std::uint8_t> buffer(1 << 16);
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        const std::string name = path.filename().string();
        h = Fnv({reinterpret_cast<const std::uint8_t*>(name.data()), name.size()}, h);
        while (in) {
            in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
            h = Fnv({buffer.data(), static_cast<std::size_t>(in.gcount())}, h);
        }
    }
    return h;
}

// InjectFrame raises injecting around its own feeds, so during playback recorded input passes this
// test and other input does not.
bool Replay::LiveInputBlocked() {
    const State& s = S();
    return s.mode == Mode::Playing && !s.injecting;
}

void Replay::Note(ReplayEventType type, std::int32_t a, std::int32_t b, float x, float y) {
    State& s = S();
    if (s.mode != Mode::Recording || s.full) return;
    s.data.events.push_back({static_cast<std::uint32_t>(Time::frameCount), type, a, b, x, y});
    s.bytes += kEventBytes;
}

void Replay::NoteDelta(float dt) {
    State& s = S();
    if (s.mode != Mode::Recording || s.full) return;
    // The one place where the bound is tested; the other notes just add to the total. With
    // maxBytes 100 and a start of 92 bytes, two deltas bring it to 96 and 100, and a third would
    // make 104, so recording ends with two frames.
    if (s.bytes + 4 > s.maxBytes) {
        // Keep whole frames only: the events noted for the frame that will not be kept go.
        s.full = true;
        s.data.truncated = true;
        // With two deltas kept, events of frames 0 and 1 stay and those from frame 2 on are
        // erased.
        const auto kept = static_cast<std::uint32_t>(s.data.deltas.size());
        std::erase_if(s.data.events, [kept](const ReplayEvent& e) { return e.frame >= kept; });
        return;
    }
    s.data.deltas.push_back(dt);
    s.bytes += 4;
}

bool Replay::NextDelta(float& dt) {
    State& s = S();
    if (s.mode != Mode::Playing || s.nextDelta >= s.data.deltas.size()) return false;
    dt = s.data.deltas[s.nextDelta++];
    return true;
}

void Replay::InjectFrame() {
    State& s = S();
    if (s.mode != Mode::Playing) return;
    const auto frame = static_cast<std::uint32_t>(Time::frameCount);
    s.injecting = true;
    // With events at frames 3, 3 and 5, the call at frame 3 applies two and leaves the third in
    // place until frame 5. Comparing with <= also delivers an event whose frame has already
    // passed, which would otherwise block the rest. Note appends nothing while playing, so a feed
    // cannot lengthen the list being walked.
    while (s.nextEvent < s.data.events.size() && s.data.events[s.nextEvent].frame <= frame) {
        const ReplayEvent& e = s.data.events[s.nextEvent++];
        switch (e.type) {
        case ReplayEventType::Pointer:
            Input::FeedPointer(e.x, e.y);
            break;
        case ReplayEventType::PointerLeft:
            Input::FeedPointerLeft();
            break;
        case ReplayEventType::Button:
            Input::FeedButton(e.a, e.b != 0);
            break;
        case ReplayEventType::Key:
            Input::FeedKey(static_cast<KeyCode>(e.a), e.b != 0);
            break;
        case ReplayEventType::Scroll:
            Input::FeedScroll(e.x, e.y);
            break;
        case ReplayEventType::TouchSupported:
            Input::FeedTouchSupported(e.b != 0);
            break;
        case ReplayEventType::Focus:
            Application::SetFocused(e.b != 0);
            World::Get().SendApplicationFocus(e.b != 0);
            break;
        case ReplayEventType::Screen:
            if (e.a != Screen::width() || e.b != Screen::height()) Screen::SetResolution(e.a, e.b);
            if (e.x > 0) Screen::SetDpi(e.x);
            break;
        }
    }
    s.injecting = false;
}

// Recorded values go out in the order of the calls alone, so a playing run has to read the clock
// as often and in the same order as the recorded one.
std::int64_t Replay::Clock(std::int64_t liveTicks) {
    State& s = S();
    if (s.mode == Mode::Recording) {
        if (!s.full) {
            s.data.clock.push_back(liveTicks);
            s.bytes += 8;
        }
        return liveTicks;
    }
    if (s.mode == Mode::Playing) {
        if (s.nextClock < s.data.clock.size()) return s.data.clock[s.nextClock++];
        // Out of recorded reads: the last value repeats, so time stands still instead of jumping
        // to the live clock, which is used only if nothing was recorded.
        s.diverged = true;
        return s.data.clock.empty() ? liveTicks : s.data.clock.back();
    }
    return liveTicks;
}

double Replay::Realtime(double live) {
    State& s = S();
    if (s.mode == Mode::Recording) {
        if (!s.full) {
            s.data.realtime.push_back(live);
            s.bytes += 8;
        }
        return live;
    }
    if (s.mode == Mode::Playing) {
        if (s.nextRealtime < s.data.realtime.size()) return s.data.realtime[s.nextRealtime++];
        s.diverged = true;
        // Unlike Clock, an empty stream gives 0 here and not the live value.
        return s.data.realtime.empty() ? 0.0 : s.data.realtime.back();
    }
    return live;
}

std::int64_t Replay::LocalOffset(std::int64_t liveOffsetTicks) {
    return S().mode == Mode::Playing ? S().data.start.localOffsetTicks : liveOffsetTicks;
}

bool Replay::Diverged() {
    return S().diverged;
}

} // namespace Engine
