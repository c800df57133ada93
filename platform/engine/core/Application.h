#pragma once
// Facts about the running application and the few services the operating system gives it:
// platform, identity, network reachability, opening a URL, the persistent data folder, focus.
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };

// Who the program is to the operating system. The engine knows no product: the app sets its own
// at start-up, and until then these neutral values stand.
struct ApplicationIdentity {
    std::string productName = "Application";    // the window title, the name shown to players
    std::string identifier = "org.example.app"; // the store's and the system's id
    std::string dataFolderName = "app";         // one folder name under the user's data folder
};

class Application {
public:
    static RuntimePlatform platform();
    static const char* PlatformName(RuntimePlatform p); // "LinuxPlayer", "Android", ...
    static bool isMobilePlatform();
    // Tests and development tools pretend to be another platform; nullopt restores the real one.
    static void SetPlatform(std::optional<RuntimePlatform> p);

    // False (and nothing changes) when a field is empty or the data folder name is not one plain
    // folder name ("", ".", "..", or holding a '/'), so the data can never land outside its folder.
    static bool SetIdentity(const ApplicationIdentity& identity);
    static const ApplicationIdentity& identity();
    static const std::string& identifier();
    static const std::string& version(); // the build's version number
    static const std::string& productName();

    // Headless runs have no desktop: URLs are only recorded and the network counts as reachable,
    // so runs repeat exactly. By default a process is headless unless the loop runs a window
    // (the SDL video subsystem is up).
    static bool isHeadless();
    static void SetHeadless(std::optional<bool> headless);

    // A forced value (tests, development tools) wins; otherwise headless runs report
    // ViaLocalArea and windowed ones check for a network interface that is up.
    static NetworkReachability internetReachability();
    static void SetInternetReachability(std::optional<NetworkReachability> r);

    // Opens the URL with the desktop's opener, as one argument and never through a shell.
    // Only URLs with a scheme ("https:", "market:", ...) and no control characters are accepted.
    // Returns false when the URL is refused or the opener could not be started.
    static bool OpenURL(const std::string& url);
    static const std::string& lastOpenedURL(); // the last accepted URL (tests)
    static int openedURLCount();

    // $XDG_DATA_HOME/<data folder name>, else ~/.local/share/<data folder name>, else
    // <working folder>/<data folder name>-data, unless set (--data-dir); "/persistent" in the browser.
    // Created on first use.
    static std::filesystem::path persistentDataPath();
    // An empty path returns to the default.
    static void SetPersistentDataPath(const std::filesystem::path& path);
    // Called after a file was written in the persistent data folder. In the browser the folder
    // ("/persistent") lives in IndexedDB and is copied there now, so a closed tab loses nothing;
    // a desktop's files are already on disk. Counted for tests.
    static void PersistentDataWritten();
    static int persistentWriteCount();

    // Kept by the window back end from its focus events.
    static bool isFocused();
    static void SetFocused(bool focused);

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    static void Quit(int exitCode = 0);

    // Development builds show the developer's readouts and tools (a debug setting).
    static bool isDevelopmentBuild();
    static void SetDevelopmentBuild(bool on);

    // Back to start-up values (tests), the neutral identity included.
    static void ResetForTests();
};

} // namespace Engine
