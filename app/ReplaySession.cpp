/*
 * Captures what a run starts from and puts it back for a replay. StartRecording gathers the
 * settings, save files and remote configuration into a ReplayStart, and Write stores the recording
 * with the build identity added. Load refuses a file whose identity differs, and PrepareReplay
 * then unpacks the start state into a data folder before playing begins. Both directions share
 * StartFileNames, so a file added there is recorded and accepted on replay alike.
 */
#include "ReplaySession.h"

#include "engine/core/Application.h"
#include "engine/core/DateTime.h"
#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Resources.h"
#include "game/Game.h"
#include "sdk/RemoteConfig.h"
#include "serialization/AtomicFile.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <system_error>

namespace ReplaySession {

namespace {

namespace fs = std::filesystem;

// 64 MiB for a whole replay and 16 MiB for each start file; Load and StartRecording pass these
// limits to the file reader.
constexpr std::size_t kMaxReplayBytes = std::size_t{64} << 20;
constexpr std::size_t kMaxStartFile = std::size_t{16} << 20;

// The files of the data folder a run starts from.
std::vector<std::string> StartFileNames() {
    return {std::string(Belmaro::Game::SaveFileName), std::string(Belmaro::Game::SaveTimeFileName),
            Engine::PlayerPrefs::FileName};
}

std::vector<fs::path> DataFiles() {
    // The error code overload keeps a missing or unreadable folder from throwing; the walk stops
    // there and the files found so far are returned.
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(Engine::Resources::DataRoot(), ec), end; !ec && it != end;
         it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory iteration has no fixed order. Sorting gives BuildIdentity the same list for the
    // same folder each time.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

std::uint64_t BuildIdentity() {
    // On Linux this link leads to the running executable itself, wherever it was started from.
    std::vector<fs::path> files{"/proc/self/exe"};
    for (fs::path& p : DataFiles())
        files.push_back(std::move(p));
    return Engine::Replay::BuildIdentity(files);
}

std::optional<Engine::ReplayData> Load(const fs::path& path, std::string& error) {
    std::vector<std::uint8_t> bytes;
    if (Engine::RegularFile::Read(path, bytes, error, kMaxReplayBytes) != Engine::RegularFile::Status::Ok)
        return std::nullopt;
    std::optional<Engine::ReplayData> replay = Engine::Replay::Decode(bytes, error);
    if (!replay) {
        error = path.string() + ": " + error;
        return std::nullopt;
    }
    // Checked after decoding, because the identity to compare is stored inside the replay.
    if (replay->start.build != BuildIdentity()) {
        error = path.string() + ": recorded by another build of the game (or with other data); it would not "
                                "play the same here";
        return std::nullopt;
    }
    return replay;
}

bool PrepareReplay(const Engine::ReplayData& replay, RunSettings& run, const fs::path& dataDir,
                   fs::path& usedDataDir, std::string& error) {
    const Engine::ReplayStart& st = replay.start;
    run.seed = st.seed;
    // Marks the seed as chosen, which keeps StartRecording from drawing a new one.
    run.seedGiven = true;
    run.width = st.width;
    run.height = st.height;
    run.autoplay = st.autoplay;
    run.scene = st.scene;
    run.ads = st.ads;

    std::error_code ec;
    if (!dataDir.empty()) {
        // Never over a player's saves: the folder must hold nothing yet.
        if (fs::exists(dataDir, ec) && !fs::is_empty(dataDir, ec)) {
            error = "--data-dir " + dataDir.string() + " is not empty; a replay starts from its own saves";
            return false;
        }
        fs::create_directories(dataDir, ec);
        usedDataDir = dataDir;
    } else {
        // mkdtemp replaces the six X characters in this very string, so afterwards pattern holds
        // the name of the folder it made.
        std::string pattern = (fs::temp_directory_path(ec) / "snackbrawl-replay-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            error = "cannot make a folder for the replay's saves";
            return false;
        }
        usedDataDir = pattern;
    }
    for (const auto& [name, content] : st.files) {
        // Only the names a recording writes, never a path.
        const std::vector<std::string> allowed = StartFileNames();
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) continue;
        std::string why;
        // The size travels with the pointer, so zero bytes inside a save do not cut it short.
        const auto* b = reinterpret_cast<const std::uint8_t*>(content.data());
        if (!Engine::AtomicFile::Write(usedDataDir / name, {b, content.size()}, why)) {
            error = "cannot write the replay's " + name + ": " + why;
            return false;
        }
    }
    // A recording without a remote configuration passes nullopt here, which stays distinct from a
    // configuration that was present but empty.
    OrvexSdk::RemoteConfig::SetReplayedText(st.hasRemoteConfig ? std::optional<std::string>(st.remoteConfig)
                                                               : std::nullopt,
                                            st.remoteConfigOrigin);
    // Comes last, so playing starts only once the folder and its files are in place; the failures
    // above return before it.
    Engine::Replay::StartPlaying(replay);
    return true;
}

void StartRecording(RunSettings& run) {
    // The drawn seed goes back into run, so the run that follows and the recording use the same
    // number.
    if (!run.seedGiven) {
        run.seed = std::random_device{}() ^
                   static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        run.seedGiven = true;
    }
    Engine::ReplayStart st; // its build identity is taken when it is written, off the start-up path
    st.seed = run.seed;
    st.width = run.width;
    st.height = run.height;
    st.recordedInWindow = run.window;
    st.autoplay = run.autoplay;
    st.scene = run.scene;
    st.ads = run.ads;
    const Engine::DateTime utc = Engine::DateTime::UtcNow();
    // Local time minus UTC, so a zone two hours ahead gives a positive offset of two hours in
    // ticks.
    st.localOffsetTicks = utc.ToLocalTime().ticks - utc.ticks;
    const fs::path folder = Engine::Application::persistentDataPath();
    // Files are captured as they stand at this call, so it belongs before the game changes its
    // saves. One that cannot be read, as on a first run, is left out and the recording goes on.
    for (const std::string& name : StartFileNames()) {
        std::string content, error;
        if (Engine::RegularFile::Read(folder / name, content, error, kMaxStartFile) ==
            Engine::RegularFile::Status::Ok)
            st.files.emplace_back(name, std::move(content));
    }
    std::string error;
    if (!run.remoteConfig.empty()) {
        st.remoteConfigOrigin = run.remoteConfig.string();
        // A failed read clears the flag but keeps the origin, and does not stop the recording.
        st.hasRemoteConfig =
            Engine::RegularFile::Read(run.remoteConfig, st.remoteConfig, error,
                                      OrvexSdk::RemoteConfig::MaxSize) == Engine::RegularFile::Status::Ok;
    } else {
        st.remoteConfigOrigin = (Engine::Resources::DataRoot() / "remote_config.json").string();
        if (std::optional<std::string> text =
                Engine::Resources::LoadText(OrvexSdk::RemoteConfig::DefaultResource)) {
            st.hasRemoteConfig = true;
            st.remoteConfig = std::move(*text);
        }
    }
    Engine::Replay::StartRecording(std::move(st));
}

bool Write(const fs::path& path) {
    // Computed on the first call and kept, since it covers the executable and the whole data
    // folder and Write runs repeatedly during play.
    static const std::uint64_t build = BuildIdentity();
    Engine::ReplayData data = Engine::Replay::Data();
    data.start.build = build;
    const std::vector<std::uint8_t> bytes = Engine::Replay::Encode(data);
    std::string error;
    if (Engine::AtomicFile::Write(path, bytes, error)) return true;
    Engine::Debug::LogWarning("The replay could not be written to " + path.string() + ": " + error);
    return false;
}

void KeepLastReplay(const fs::path& path) {
    // Every ten seconds of frames: a crash loses at most that much of the report.
    Engine::Loop::AddHook(Engine::FramePhase::EndOfFrame, [path, frames = 0]() mutable {
        if (++frames % 600 == 0) Write(path);
    });
}

} // namespace ReplaySession
