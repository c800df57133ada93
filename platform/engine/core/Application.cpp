/*
 * Answers the game's questions about its surroundings: platform, identity, data folder, network,
 * focus and whether it runs headless. Nearly all of it rests on one State object, whose optional
 * fields are overrides: when one is set it wins, otherwise the answer is worked out on each call.
 * Headless mode feeds into other answers, since it keeps OpenURL from starting anything and the
 * network from being probed. Frame rate and quitting are passed on to Loop.
 */
#include "engine/core/Application.h"

#include "engine/core/Debug.h"
#include "engine/core/Loop.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#ifndef SB_VERSION
// Used when the build does not define a version.
#define SB_VERSION "0.0.0"
#endif

namespace Engine {

namespace {

// An empty optional or an empty dataPathOverride means no override. The URL and write counters
// only record what was asked for, so a caller can check it afterwards.
struct State {
    ApplicationIdentity identity;
    std::optional<RuntimePlatform> platform;
    std::optional<bool> headless;
    std::optional<NetworkReachability> reachability;
    std::filesystem::path dataPathOverride;
    std::filesystem::path createdPath; // the folder last made sure of
    std::string lastUrl;
    int urlCount = 0;
    bool focused = true;
    int persistentWrites = 0;
};

State& S() {
    static State s;
    return s;
}

// Decided when compiling. A browser build has no case of its own here and so counts as
// LinuxPlayer.
constexpr RuntimePlatform BuildPlatform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return RuntimePlatform::IPhonePlayer;
#else
    return RuntimePlatform::OSXPlayer;
#endif
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

// scheme ":" rest, where scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ); no control
// characters or spaces anywhere. This also rules out anything the opener could read as an option.
bool IsAcceptableUrl(const std::string& url) {
    // Something must stand on both sides of the first colon: "a:b" passes, ":b" and "a:" do not.
    if (url.empty() || url.size() > 4096) return false;
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!alpha(url[0])) return false;
    for (size_t i = 1; i < colon; ++i) {
        char c = url[i];
        if (!alpha(c) && !digit(c) && c != '+' && c != '-' && c != '.') return false;
    }
    if (colon + 1 >= url.size()) return false;
    // The bytes are taken as unsigned so that those of UTF-8 text, 0x80 and up, pass; as a signed
    // char they would be negative and fall under the 0x20 test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

// Starts the opener detached (double fork, so no child is left to reap later). A close-on-exec
// pipe tells whether the exec itself worked: it closes on success, carries errno on failure.
bool LaunchOpener(const std::string& url) {
    // Everything the children need is prepared before forking.
    const char* file = "xdg-open";
    char* const argv[] = {const_cast<char*>(file), const_cast<char*>(url.c_str()), nullptr};
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    // The first child only forks again and exits, so the wait below is short and the opener is not
    // this process's child.
    if (child == 0) {
        close(report[0]);
        pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(file, argv);
            int err = errno;
            ssize_t ignored = write(report[1], &err, sizeof err);
            (void)ignored;
            // _exit skips the exit handlers and stdio buffers copied from the game, which must not
            // run or be flushed a second time here.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    // The parent must give up its own write end, or the read below would never see the pipe close.
    close(report[1]);
    int status = 0;
    pid_t waited;
    do {
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    // Needed besides the pipe: if the second fork fails, the pipe closes without a message too,
    // just as after a successful exec.
    bool forked = waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    int err = 0;
    ssize_t n;
    do {
        // Waits until the exec succeeds (0 bytes) or fails (the bytes of errno).
        n = read(report[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    close(report[0]);
    return forked && n == 0;
}

// True as soon as one interface other than loopback is up and running with an IPv4 or IPv6
// address. This tells of a local link, not whether anything beyond it answers.
bool AnyInterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // Some interfaces are listed without an address, so the pointer is tested before its
        // family is read.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
        if (!(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
        int family = a->ifa_addr->sa_family;
        up = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return up;
}

std::filesystem::path DefaultDataPath(const std::string& folder) {
#ifdef __EMSCRIPTEN__
    return "/persistent"; // mounted on IndexedDB by the page before the game starts (web/pre.js)
#endif
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / folder;
    if (const char* home = std::getenv("HOME"); home && *home && home[0] == '/')
        return std::filesystem::path(home) / ".local" / "share" / folder;
    // No home at all (a bare service account): keep the data beside the working folder.
    return std::filesystem::current_path() / (folder + "-data");
}

} // namespace

RuntimePlatform Application::platform() {
    return S().platform.value_or(BuildPlatform());
}

const char* Application::PlatformName(RuntimePlatform p) {
    switch (p) {
    case RuntimePlatform::LinuxPlayer:
        return "LinuxPlayer";
    case RuntimePlatform::WindowsPlayer:
        return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer:
        return "OSXPlayer";
    case RuntimePlatform::Android:
        return "Android";
    case RuntimePlatform::IPhonePlayer:
        return "IPhonePlayer";
    }
    return "Unknown";
}

bool Application::isMobilePlatform() {
    RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

void Application::SetPlatform(std::optional<RuntimePlatform> p) {
    S().platform = p;
}

// The folder name is joined to a parent path later, so it must be a single plain name: "..", or
// one with a slash, would lead out of that parent. A refusal leaves the earlier identity in place.
bool Application::SetIdentity(const ApplicationIdentity& identity) {
    const std::string& folder = identity.dataFolderName;
    if (identity.productName.empty() || identity.identifier.empty() || folder.empty() || folder == "." ||
        folder == ".." || folder.find('/') != std::string::npos || folder.find('\0') != std::string::npos) {
        Debug::LogError("SetIdentity refused an empty name or a data folder name that is not one folder");
        return false;
    }
    S().identity = identity;
    return true;
}

const ApplicationIdentity& Application::identity() {
    return S().identity;
}

const std::string& Application::identifier() {
    return S().identity.identifier;
}

const std::string& Application::version() {
    static const std::string v = SB_VERSION;
    return v;
}

const std::string& Application::productName() {
    return S().identity.productName;
}

// The override comes first, then Loop's option. Otherwise the game counts as headless as long as
// SDL's video is not initialised, so the answer can change during start-up.
bool Application::isHeadless() {
    if (S().headless) return *S().headless;
    return Loop::Options().headless || SDL_WasInit(SDL_INIT_VIDEO) == 0;
}

void Application::SetHeadless(std::optional<bool> headless) {
    S().headless = headless;
}

// A headless run reports a network without looking, so its result does not depend on the machine.
NetworkReachability Application::internetReachability() {
    if (S().reachability) return *S().reachability;
    if (isHeadless()) return NetworkReachability::ViaLocalArea;
#ifdef __EMSCRIPTEN__
    // A page sees no network interfaces; the browser knows whether it is online.
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) ? NetworkReachability::ViaLocalArea
                                                            : NetworkReachability::NotReachable;
#endif
    return AnyInterfaceUp() ? NetworkReachability::ViaLocalArea : NetworkReachability::NotReachable;
}

void Application::SetInternetReachability(std::optional<NetworkReachability> r) {
    S().reachability = r;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsAcceptableUrl(url)) {
        Debug::LogWarning("OpenURL refused a malformed URL");
        return false;
    }
    // Recorded before the headless check, so a headless run can still be asked which URL was
    // opened. A failed launch is counted as well, a refused URL is not.
    S().lastUrl = url;
    ++S().urlCount;
    if (isHeadless()) return true;
#ifdef __EMSCRIPTEN__
    // A new tab, cut off from the game's page.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    return true;
#endif
    if (!LaunchOpener(url)) {
        Debug::LogWarning("OpenURL could not start xdg-open");
        return false;
    }
    return true;
}

const std::string& Application::lastOpenedURL() {
    return S().lastUrl;
}
int Application::openedURLCount() {
    return S().urlCount;
}

// The folder is created when the path differs from the last one made, so repeated calls skip the
// disk. After a failure createdPath stays as it was, so the next call tries again; the path is
// returned either way.
std::filesystem::path Application::persistentDataPath() {
    State& s = S();
    std::filesystem::path path =
        s.dataPathOverride.empty() ? DefaultDataPath(s.identity.dataFolderName) : s.dataPathOverride;
    if (path != s.createdPath) {
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        if (ec || !std::filesystem::is_directory(path, ec))
            Debug::LogError("Cannot create the data folder " + path.string() + ": " + ec.message());
        else
            s.createdPath = path;
    }
    return path;
}

// An empty path goes back to the default folder. Others are made absolute now, so a later change
// of working folder does not move the data.
void Application::SetPersistentDataPath(const std::filesystem::path& path) {
    if (path.empty()) {
        S().dataPathOverride.clear();
        return;
    }
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    absolute = (ec ? path : absolute).lexically_normal();
    // A trailing slash leaves an empty file name, so "/tmp/save/" becomes "/tmp/save". The first
    // test keeps the bare root "/" as it is.
    if (absolute.has_relative_path() && absolute.filename().empty()) absolute = absolute.parent_path();
    S().dataPathOverride = absolute;
}

// To be called after saving. In the browser it also calls the page's flush function, if the page
// defines one; elsewhere it only counts.
void Application::PersistentDataWritten() {
    ++S().persistentWrites;
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.sbFlushSaves) Module.sbFlushSaves();
    });
#endif
}

int Application::persistentWriteCount() {
    return S().persistentWrites;
}

bool Application::isFocused() {
    return S().focused;
}
void Application::SetFocused(bool focused) {
    S().focused = focused;
}

int Application::targetFrameRate() {
    return Loop::targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    Loop::targetFrameRate = fps;
}

void Application::Quit(int exitCode) {
    Loop::Quit(exitCode);
}

// Puts back what State holds, overrides and counters included. The development-build flag and
// Loop's frame rate live elsewhere and keep their values.
void Application::ResetForTests() {
    S() = State{};
}

} // namespace Engine

namespace Engine {
namespace {
// Kept outside State, so ResetForTests does not change it.
bool g_developmentBuild = false;
}
bool Application::isDevelopmentBuild() {
    return g_developmentBuild;
}
void Application::SetDevelopmentBuild(bool on) {
    g_developmentBuild = on;
}
} // namespace Engine
