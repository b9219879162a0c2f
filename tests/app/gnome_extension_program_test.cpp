// --install-gnome-extension and --uninstall-gnome-extension as a user runs
// them, on a session bus and with settings of the test's own: no shell is
// needed to put the files in place and to edit the list. And what
// cmake --install tells the extension.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "as_user.h"
#include "child_process.h"
#include "programs_json.h"

namespace quillmere::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Runs the built program, and cmake --install, as child processes and checks exit status, output,
// files and the list of enabled extensions. The fixture makes a temporary folder that serves as
// home and data folder, starts a bus in it and enters another extension in the list. The program
// and the gsettings calls share one environment, so what one writes the other reads. The bus must
// be up before the first gsettings call.
const std::string kUuid = QUILLMERE_GNOME_EXTENSION_UUID;

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// As an empty set also stands for a missing folder, the tests ask fs::exists where the difference
// matters.
std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

struct Ran {
    int Status;
    std::string Out;
    std::string Err;
};

Ran RunToEnd(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
    ChildProcess child(command, environment, true);
    // Output is taken after the wait, so that it is complete.
    const int status = child.WaitForExit(60s);
    return {status, child.Stdout(), child.Stderr()};
}

class GnomeExtensionProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        if (geteuid() != 0) {
            GTEST_SKIP() << "needs root, to run the program as a user in a namespace of its own";
        }
        std::string pattern = (fs::temp_directory_path() / "quillmere-install-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        const std::string bus = (directory_ / "bus").string();
        // Everything the program or the settings service writes goes under directory_, away from
        // the real user's files. XDG_DATA_HOME is set, so the extension lands in data/gnome-shell
        // and not in .local/share.
        environment_ = {
            "HOME=" + directory_.string(),
            "XDG_RUNTIME_DIR=" + directory_.string(),
            "XDG_CONFIG_HOME=" + (directory_ / "config").string(),
            "XDG_DATA_HOME=" + (directory_ / "data").string(),
            "XDG_CACHE_HOME=" + (directory_ / "cache").string(),
            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + bus,
            "GSETTINGS_BACKEND",
            "DISPLAY",
            "WAYLAND_DISPLAY",
        };
        // The settings service the bus starts writes under this HOME too.
        bus_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                     "--address=unix:path=" + bus},
            environment_);
        // The socket appears once the daemon listens; a gsettings call before that would find no
        // bus.
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(bus); }));
        // Another extension is enabled beforehand, to show that installing and uninstalling leave
        // it in the list.
        ASSERT_EQ(
            Gsettings({"set", "org.gnome.shell", "enabled-extensions", "['other@example.org']"})
                .Status,
            0);
    }

    // Runs after a skipped SetUp too, when there is no bus and the path is empty; neither call
    // minds. The bus goes first, as its socket and settings lie in the folder removed next.
    void TearDown() override {
        bus_.reset();
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }

    Ran Gsettings(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "gsettings");
        return RunToEnd(arguments, environment_);
    }
    // The text is as gsettings prints it, with a newline at the end that the expected values carry
    // too.
    std::string Enabled() {
        return Gsettings({"get", "org.gnome.shell", "enabled-extensions"}).Out;
    }
    fs::path Installed() const { return directory_ / "data/gnome-shell/extensions" / kUuid; }

    fs::path directory_;
    std::vector<std::string> environment_;
    std::unique_ptr<ChildProcess> bus_;
};

TEST_F(GnomeExtensionProgram, InstallsForTheUserAndUninstallsAgain) {
    // GNOME Shell loaded a stray stylesheet that an earlier install left.
    fs::create_directories(Installed());
    std::ofstream(Installed() / "stylesheet.css") << "stage { background: red; }";

    const Ran installed =
        RunToEnd(AsUser({QUILLMERE_PROGRAM, "--install-gnome-extension"}), environment_);
    ASSERT_EQ(installed.Status, 0) << installed.Err;
    EXPECT_NE(installed.Out.find("log out and in again"), std::string::npos) << installed.Out;
    // The whole set is compared, so the stylesheet put there above must be gone.
    EXPECT_EQ(Entries(Installed()),
              (std::set<std::string>{"extension.js", "metadata.json", "programs.json"}));
    EXPECT_EQ(Entries(Installed().parent_path()), std::set<std::string>{kUuid});
    // The running program comes first, with its links resolved, then the one at the configured
    // install path. When both are the same path it is listed once: a program run from a build
    // folder gives two entries, an installed one gives one.
    std::vector<std::string> programs = {fs::canonical(QUILLMERE_PROGRAM).string()};
    if (programs.front() != QUILLMERE_INSTALLED_PROGRAM) {
        programs.push_back(QUILLMERE_INSTALLED_PROGRAM);
    }
    EXPECT_EQ(ProgramsIn(Read(Installed() / "programs.json")), programs);
    EXPECT_EQ(Enabled(), "['" + kUuid + "', 'other@example.org']\n");

    const Ran uninstalled =
        RunToEnd(AsUser({QUILLMERE_PROGRAM, "--uninstall-gnome-extension"}), environment_);
    ASSERT_EQ(uninstalled.Status, 0) << uninstalled.Err;
    EXPECT_NE(uninstalled.Out.find("forgets it at the next login"), std::string::npos)
        << uninstalled.Out;
    // symlink_status does not follow a link, so even a dangling one left in this place would count
    // as existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Installed())));
    EXPECT_EQ(Entries(Installed().parent_path()), std::set<std::string>{});
    EXPECT_EQ(Enabled(), "['other@example.org']\n");

    const Ran again =
        RunToEnd(AsUser({QUILLMERE_PROGRAM, "--uninstall-gnome-extension"}), environment_);
    // Uninstalling twice succeeds: an extension that is not there is no error.
    EXPECT_EQ(again.Status, 0) << again.Err;
    EXPECT_NE(again.Out.find("nothing to undo"), std::string::npos) << again.Out;
}

TEST_F(GnomeExtensionProgram, RefusesToRunAsRoot) {
    // No AsUser here, so the program runs with the test's own root uid.
    const Ran installed = RunToEnd({QUILLMERE_PROGRAM, "--install-gnome-extension"}, environment_);
    EXPECT_EQ(installed.Status, 1);
    EXPECT_NE(installed.Err.find("root"), std::string::npos) << installed.Err;
    // The refusal has to come before any folder is made.
    EXPECT_FALSE(fs::exists(directory_ / "data"));

    // Now there is something to undo, a folder and a list entry, so that a removal in spite of the
    // refusal would show in either.
    fs::create_directories(Installed());
    ASSERT_EQ(
        Gsettings({"set", "org.gnome.shell", "enabled-extensions", "['" + kUuid + "']"}).Status, 0);
    const Ran uninstalled =
        RunToEnd({QUILLMERE_PROGRAM, "--uninstall-gnome-extension"}, environment_);
    EXPECT_EQ(uninstalled.Status, 1);
    EXPECT_NE(uninstalled.Err.find("root"), std::string::npos) << uninstalled.Err;
    EXPECT_TRUE(fs::exists(Installed()));
    EXPECT_EQ(Enabled(), "['" + kUuid + "']\n");
}

// A prefix with a quote, which a JSON string escapes, and more than ASCII.
// (CMake's own install rules take no backslash in a prefix.)
TEST(GnomeExtensionCmakeInstall, TellsTheExtensionTheProgramItPutsInPlace) {
    std::string pattern = (fs::temp_directory_path() / "quillmere-prefix-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // An ASSERT returns from the test at once; the destructor removes the folder on that way out
    // too.
    struct RemovedAtEnd {
        fs::path Folder;
        ~RemovedAtEnd() { fs::remove_all(Folder); }
    } removed{pattern};
    const fs::path prefix = fs::path(pattern) / "a \"quoted\" prefix, größer";
    const Ran installed =
        RunToEnd({"cmake", "--install", QUILLMERE_BUILD_DIR, "--prefix", prefix.string()}, {});
    ASSERT_EQ(installed.Status, 0) << installed.Out << installed.Err;
    // The prefix is given only at install time, so the path in programs.json must be made then and
    // not when the build was configured.
    const fs::path program = prefix / QUILLMERE_INSTALL_BINDIR / "quillmere";
    EXPECT_TRUE(fs::is_regular_file(program));
    // The parser undoes the escaping, so the path must match byte for byte. The list holds this
    // program alone, without the one in the build folder.
    EXPECT_EQ(ProgramsIn(Read(prefix / QUILLMERE_INSTALL_DATADIR / "gnome-shell/extensions" /
                              kUuid / "programs.json")),
              std::vector<std::string>{program.string()});
}

}  // namespace
}  // namespace quillmere::testing
