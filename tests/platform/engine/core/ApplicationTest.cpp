// Application facts: identity, platform, reachability, URL opening without a shell and the
// persistent data folder.
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Loop.h"
#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <thread>

using namespace Engine;

namespace {

// Saves an environment variable and puts it back afterwards.
class EnvVar {
public:
    // Keeps the pointer to the name, not a copy, so the name must outlive this object; the tests
    // pass literals.
    explicit EnvVar(const char* name) : name_(name) {
        // Copied at once, because a later setenv or unsetenv may invalidate the pointer getenv
        // returned.
        if (const char* v = std::getenv(name)) old_ = v;
    }
    // Runs on every way out of a test, also when a failed ASSERT returns early, so a changed PATH
    // or HOME does not leak into the next test.
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    void Set(const std::string& value) { setenv(name_, value.c_str(), 1); }
    void Unset() { unsetenv(name_); }

private:
    const char* name_;
    // Empty means the variable was not set, which differs from being set to an empty string: the
    // destructor unsets it in that case.
    std::optional<std::string> old_;
};

// An identity no game has, so the tests show the engine uses whatever it is given.
const ApplicationIdentity TestIdentity{"Test Product", "org.example.testproduct", "testproduct"};

class ApplicationTest : public ::testing::Test {
protected:
    // The reset comes first, since it would drop the test identity if it ran after SetIdentity.
    void SetUp() override {
        Application::ResetForTests();
        Application::SetIdentity(TestIdentity);
    }
    void TearDown() override { Application::ResetForTests(); }
};

TEST_F(ApplicationTest, IdentityFacts) {
    EXPECT_EQ(Application::identifier(), "org.example.testproduct");
    EXPECT_EQ(Application::productName(), "Test Product");
    EXPECT_EQ(Application::identity().dataFolderName, "testproduct");
    EXPECT_EQ(Application::version(), SB_VERSION);
    EXPECT_FALSE(Application::version().empty());
}

TEST_F(ApplicationTest, TheEngineAloneHasANeutralIdentity) {
    // Takes back the identity SetUp gave, so the default-constructed one is what must show.
    Application::ResetForTests();
    const ApplicationIdentity neutral;
    EXPECT_EQ(Application::productName(), neutral.productName);
    EXPECT_EQ(Application::identifier(), neutral.identifier);
    EXPECT_EQ(Application::identity().dataFolderName, neutral.dataFolderName);
}

TEST_F(ApplicationTest, AnIdentityThatCouldMisplaceTheDataIsRefused) {
    // Each entry has one bad field: an empty name, identifier or folder, or a folder name that is
    // "." or "..", contains a slash or contains a NUL. The last string is given its length, as it
    // would otherwise end at the NUL and be a valid "a".
    const ApplicationIdentity refused[] = {
        {"", "org.example.x", "x"},     {"X", "", "x"},
        {"X", "org.example.x", ""},     {"X", "org.example.x", "."},
        {"X", "org.example.x", ".."},   {"X", "org.example.x", "a/b"},
        {"X", "org.example.x", "/abs"}, {"X", "org.example.x", std::string("a\0b", 3)}};
    for (const ApplicationIdentity& identity : refused) {
        LogCapture log;
        EXPECT_FALSE(Application::SetIdentity(identity)) << identity.dataFolderName;
        EXPECT_EQ(log.Errors().size(), 1u);
        // A refused identity changes nothing: the one from SetUp stays in force, name and folder
        // alike.
        EXPECT_EQ(Application::productName(), "Test Product");
        EXPECT_EQ(Application::identity().dataFolderName, "testproduct");
    }
}

TEST_F(ApplicationTest, PlatformNamesAndOverride) {
    const std::pair<RuntimePlatform, const char*> names[] = {
        {RuntimePlatform::LinuxPlayer, "LinuxPlayer"},
        {RuntimePlatform::WindowsPlayer, "WindowsPlayer"},
        {RuntimePlatform::OSXPlayer, "OSXPlayer"},
        {RuntimePlatform::Android, "Android"},
        {RuntimePlatform::IPhonePlayer, "IPhonePlayer"}};
    for (auto [p, name] : names) {
        EXPECT_STREQ(Application::PlatformName(p), name);
        Application::SetPlatform(p);
        EXPECT_EQ(Application::platform(), p);
        EXPECT_EQ(Application::isMobilePlatform(),
                  p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer);
    }
    // An empty optional removes the override, and the platform the tests run on is reported again.
    Application::SetPlatform(std::nullopt);
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
}

TEST_F(ApplicationTest, ReachabilityIsForcedOrReachableWhenHeadless) {
    Application::SetHeadless(true);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ViaLocalArea);
    // A forced value wins over the headless answer, including NotReachable. Clearing it below
    // brings that answer back.
    for (auto r : {NetworkReachability::NotReachable, NetworkReachability::ViaCarrier,
                   NetworkReachability::ViaLocalArea}) {
        Application::SetInternetReachability(r);
        EXPECT_EQ(Application::internetReachability(), r);
    }
    Application::SetInternetReachability(std::nullopt);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ViaLocalArea);
}

TEST_F(ApplicationTest, TestsRunHeadlessByDefault) {
    // No window was opened in this process, so nothing may reach the desktop.
    EXPECT_TRUE(Application::isHeadless());
    Application::SetHeadless(false);
    EXPECT_FALSE(Application::isHeadless());
}

TEST_F(ApplicationTest, HeadlessOpenUrlOnlyRecords) {
    Application::SetHeadless(true);
    EXPECT_TRUE(Application::OpenURL("market://details?id=org.example.testproduct"));
    EXPECT_EQ(Application::lastOpenedURL(), "market://details?id=org.example.testproduct");
    // Counts from zero, because SetUp resets the application state before each test.
    EXPECT_EQ(Application::openedURLCount(), 1);
}

TEST_F(ApplicationTest, MalformedUrlsAreRefused) {
    Application::SetHeadless(true);
    // One accepted URL first, so the checks at the end can tell that refused ones neither replace
    // the record nor raise the count.
    Application::OpenURL("https://example.com/first");
    // The cases cover a missing or empty scheme, a scheme starting with a digit or a dash, nothing
    // after the colon, and spaces or control characters. A leading dash matters because an opener
    // could read the text as an option.
    for (const char* url : {"", "no-scheme-here", ":nothing", "-o:option", "1http://x", "https:",
                            "https://a b", "https://x\n", "https://x\ty", "ht tp://x", "javascript"}) {
        LogCapture log;
        EXPECT_FALSE(Application::OpenURL(url)) << url;
        EXPECT_EQ(log.Warnings().size(), 1u) << url;
    }
    EXPECT_EQ(Application::lastOpenedURL(), "https://example.com/first");
    EXPECT_EQ(Application::openedURLCount(), 1);
}

TEST_F(ApplicationTest, OpenUrlPassesTheUrlAsOneArgumentWithoutAShell) {
    TempFolder dir;
    std::filesystem::path out = dir / "args.txt";
    // A fake opener that reports how many arguments it got and the first of them. It writes to a
    // temporary name and then renames it, so once the report exists it is complete.
    std::filesystem::path opener =
        dir.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out.string() +
                                      ".tmp'\nmv '" + out.string() + ".tmp' '" + out.string() + "'\n");
    ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
    EnvVar path("PATH");
    // The fake folder comes first so its xdg-open is found before an installed one. The system
    // folders stay because the script needs `mv`.
    path.Set((dir / "bin").string() + ":/usr/bin:/bin");

    // Characters a shell would act on must reach the opener untouched.
    const std::string url = "https://example.com/?a=1;touch${IFS}" + (dir / "pwned").string() + "&b='$(id)'";
    // Headless mode would only record the URL, so it must be off for the opener to start.
    Application::SetHeadless(false);
    ASSERT_TRUE(Application::OpenURL(url));

    // The opener runs detached; wait for its report (a generous bound, not a speed check).
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(out));
    // The leading 1 is the argument count: the whole URL arrived as a single argument, its special
    // characters unchanged.
    EXPECT_EQ(TempFolder::Read(out), "1\n" + url + "\n");
    // A shell would have split the URL at the semicolon and run the `touch`, creating this file.
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST_F(ApplicationTest, OpenUrlReportsAMissingOpener) {
    TempFolder dir;
    EnvVar path("PATH");
    // The only folder on the path is empty, so no opener can be found even where one is installed.
    path.Set(dir.path().string());
    Application::SetHeadless(false);
    LogCapture log;
    // The failed start must be known before OpenURL returns, not just inside the detached process.
    EXPECT_FALSE(Application::OpenURL("https://example.com/"));
    EXPECT_EQ(log.Count("OpenURL could not start xdg-open"), 1);
}

TEST_F(ApplicationTest, DataFolderFollowsXdgDataHome) {
    TempFolder dir;
    EnvVar xdg("XDG_DATA_HOME");
    xdg.Set((dir / "xdg").string());
    std::filesystem::path p = Application::persistentDataPath();
    EXPECT_EQ(p, dir / "xdg" / "testproduct");
    // Asking for the path also creates it, with its parent, which did not exist before the call.
    EXPECT_TRUE(std::filesystem::is_directory(p));
}

TEST_F(ApplicationTest, DataFolderFallsBackToHomeWhenXdgIsUnsetOrRelative) {
    TempFolder dir;
    EnvVar xdg("XDG_DATA_HOME");
    EnvVar home("HOME");
    // Points HOME into the temporary folder, so the fallback does not create anything in the real
    // home.
    home.Set((dir / "home").string());
    // The first round has the variable unset, the second has a relative value. Following a
    // relative one would make the data location depend on the working folder.
    for (bool relative : {false, true}) {
        if (relative)
            xdg.Set("relative/xdg");
        else
            xdg.Unset();
        std::filesystem::path p = Application::persistentDataPath();
        EXPECT_EQ(p, dir / "home" / ".local" / "share" / "testproduct");
        EXPECT_TRUE(std::filesystem::is_directory(p));
    }
}

TEST_F(ApplicationTest, WithoutAHomeTheDataSitsBesideTheWorkingFolder) {
    TempFolder dir;
    EnvVar xdg("XDG_DATA_HOME");
    EnvVar home("HOME");
    xdg.Unset();
    home.Unset();
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const std::filesystem::path p = Application::persistentDataPath();
    // The working folder belongs to the whole process, so it is put back before any check.
    std::filesystem::current_path(before);
    // The temporary path may run through a symbolic link, while the working folder is reported
    // resolved; canonical() makes the two comparable.
    EXPECT_EQ(p, std::filesystem::canonical(dir.path()) / "testproduct-data");
    EXPECT_TRUE(std::filesystem::is_directory(p));
}

TEST_F(ApplicationTest, DataFolderOverrideWinsAndIsCreated) {
    TempFolder dir;
    EnvVar xdg("XDG_DATA_HOME");
    xdg.Set((dir / "xdg").string());
    Application::SetPersistentDataPath(dir / "custom" / "deeper/");
    // The path was set with a trailing slash and must come back without it: std::filesystem treats
    // "deeper/" and "deeper" as different paths.
    EXPECT_EQ(Application::persistentDataPath(), dir / "custom" / "deeper");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "custom" / "deeper"));
    // An empty path clears the override, so the XDG folder counts again.
    Application::SetPersistentDataPath({});
    EXPECT_EQ(Application::persistentDataPath(), dir / "xdg" / "testproduct");
}

TEST_F(ApplicationTest, UncreatableDataFolderIsAnError) {
    TempFolder dir;
    // A regular file as the parent makes creating the folder fail for every user, which removed
    // permissions would not do for root.
    dir.Write("file", "x");
    Application::SetPersistentDataPath(dir / "file" / "sub");
    LogCapture log;
    Application::persistentDataPath();
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(ApplicationTest, FocusAndFrameRate) {
    EXPECT_TRUE(Application::isFocused());
    Application::SetFocused(false);
    EXPECT_FALSE(Application::isFocused());
    // The frame rate is a global of the loop, so the test saves it and puts it back itself. EXPECT
    // does not return on failure, so the restoring line is always reached.
    int old = Loop::targetFrameRate;
    Application::SetTargetFrameRate(30);
    EXPECT_EQ(Loop::targetFrameRate, 30);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    Loop::targetFrameRate = old;
}

} // namespace
