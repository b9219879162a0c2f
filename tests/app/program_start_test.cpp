// How the program starts, and how it ends when it cannot go on: what the
// command line asks for, the sessions it may find itself in, and an X server
// that goes away under it. Each case checks the exit status and the one line
// that the user reads.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "program_environment.h"
#include "x11_test_display.h"
#include "x_probe.h"

namespace quillmere::testing {
namespace {

using namespace std::chrono_literals;

// Splits text at its newlines and leaves them out. A final newline opens no further line, so "a\n"
// gives one line, while "a\n\n" gives two, the second one empty. A last piece without a newline
// still counts, and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // Without a further newline, end is npos and the length comes out far too large; substr
        // cuts it off at the end of the text.
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The path of the program goes first, as in any argument vector; the arguments follow in the order
// given.
std::vector<std::string> Command(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{QUILLMERE_PROGRAM};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

struct Ending {
    int Status = -1;
    std::string Stdout;
    std::string Stderr;
};

// Waits for the exit before it reads the two streams, so that they hold all that the program
// wrote. The values in braces are evaluated from left to right, but the status is taken beforehand
// in any case.
Ending RunToEnd(const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment) {
    ChildProcess program(Command(arguments), environment, true);
    const int status = program.WaitForExit(10s);
    return {status, program.Stdout(), program.Stderr()};
}

// Expects exactly one line on standard error, from the program, holding
// every one of the parts.
void ExpectOneLineWith(const std::string& stderrText, const std::vector<std::string>& parts) {
    const std::vector<std::string> lines = Lines(stderrText);
    // An assertion that fails leaves only this helper, not the test that called it. It also guards
    // lines[0] below, which does not exist when standard error was empty.
    ASSERT_EQ(lines.size(), 1u) << stderrText;
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the line begins with the prefix.
    EXPECT_EQ(lines[0].rfind("quillmere: ", 0), 0u) << lines[0];
    for (const std::string& part : parts) {
        EXPECT_TRUE(Contains(lines[0], part)) << "no \"" << part << "\" in: " << lines[0];
    }
}

// Started with no display at all: whatever it answers, it answered without
// opening one.
TEST(ProgramCommandLine, AnswersBeforeOpeningAnything) {
    const RuntimeDirectory runtime;
    // An empty list is a demand too: with no StdoutHas, standard output has to be empty, and with
    // no StderrLineHas, standard error has to be. A row can therefore not leave a stream
    // unchecked.
    struct Case {
        const char* Name;
        std::vector<std::string> Arguments;
        int Status;
        std::vector<std::string> StdoutHas;
        std::vector<std::string> StderrLineHas;
    };
    // Help and version end with 0, a mistake on the command line with 2. The target sizes test
    // both ends of the range: a width of 0 lies just below 1, and a height of 65536 just above
    // 65535. The version row includes the newline, so nothing may follow the number on its line.
    const Case cases[] = {
        {"help",
         {"--help"},
         0,
         {"Usage: quillmere [options]", "--display <DISPLAY>", "--desktop <NAME>", "--version",
          "--target <WxH>", "1366x768,", "\nDesktop in use: x11 (X11 session)\n"},
         {}},
        {"help, short", {"-h"}, 0, {"Usage: quillmere [options]"}, {}},
        {"version", {"--version"}, 0, {"quillmere " QUILLMERE_VERSION "\n"}, {}},
        {"unknown option", {"--frobnicate"}, 2, {}, {"'frobnicate'", "Usage: quillmere"}},
        {"unknown option in X11 style", {"-geometry", "+0+0"}, 2, {}, {"'geometry'", "Usage:"}},
        {"stray argument", {"notes.txt"}, 2, {}, {"'notes.txt'", "Usage: quillmere"}},
        {"display without its name", {"-display"}, 2, {}, {"'-display'", "Usage: quillmere"}},
        {"unknown desktop", {"--desktop=mutter"}, 2, {}, {"\"mutter\"", "known are x11"}},
        {"target of width 0", {"--target", "0x600"}, 2, {}, {"\"0x600\"", "1 to 65535"}},
        {"target too high", {"-target", "800x65536"}, 2, {}, {"\"800x65536\""}},
        {"target not a size", {"--target=big"}, 2, {}, {"\"big\""}},
        {"target without its size", {"--target"}, 2, {}, {"'--target'", "Usage: quillmere"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Name);
        const Ending ending = RunToEnd(row.Arguments, ProgramEnvironment("", runtime));
        EXPECT_EQ(ending.Status, row.Status);
        if (row.StdoutHas.empty()) {
            EXPECT_EQ(ending.Stdout, "");
        }
        for (const std::string& part : row.StdoutHas) {
            EXPECT_TRUE(Contains(ending.Stdout, part)) << part << " not in:\n" << ending.Stdout;
        }
        if (row.StderrLineHas.empty()) {
            EXPECT_EQ(ending.Stderr, "");
        } else {
            ExpectOneLineWith(ending.Stderr, row.StderrLineHas);
        }
    }
}

// The caption's screen size is the binding's answer, and the window is
// Qt's: both have to be on the display named, not on $DISPLAY.
TEST(ProgramCommandLine, DisplayOptionPutsTheWindowAndTheDescriptionsOnThatDisplay) {
    const RuntimeDirectory runtime;
    // The two screens differ in size so that the caption tells them apart: a size asked of
    // $DISPLAY would read 1024x768 instead of 800x600.
    const TestDisplay usual(WindowManager::None, 1, 1024, 768);
    const TestDisplay chosen(WindowManager::Openbox, 1, 800, 600);
    // The probe looks at the chosen display only. A window that opened on the usual one is not
    // found, and the wait below fails.
    XProbe probe(chosen.Name());
    const std::vector<std::vector<std::string>> spellings{
        {"-display", chosen.Name()},
        {"--display", chosen.Name()},
        {"--display=" + chosen.Name()},
    };
    for (const auto& arguments : spellings) {
        SCOPED_TRACE(arguments.front());
        ChildProcess program(Command(arguments), ProgramEnvironment(usual.Name(), runtime), true);
        xcb_window_t client = XCB_WINDOW_NONE;
        // Each poll sets client anew, so after a successful wait it holds the window that was
        // found viewable. Waiting for the window alone would not do, as it exists before it is
        // mapped.
        ASSERT_TRUE(WaitUntil([&] {
            client = probe.FindClientOf(program.Pid());
            return client != XCB_WINDOW_NONE && probe.IsViewable(client);
        })) << "no window on the chosen display";
        EXPECT_EQ(probe.StringProperty(client, "_NET_WM_NAME"), "Screen area 800x600 To 800x600");
        probe.Close(client);
        // A window closed in the ordinary way ends the program with 0. Standard error is read only
        // after that, so it covers the whole run.
        EXPECT_EQ(program.WaitForExit(10s), 0);
        EXPECT_EQ(program.Stderr(), "");
    }
}

// An X server that lets in only the clients that hold its cookie.
class GuardedServer {
  public:
    // The cookie file has to be written before Xvfb starts, as the server is given it on its
    // command line. The constructor returns only once the display number is known, so Name() is
    // complete from then on.
    GuardedServer() {
        // The entry is filed under :0 although the server picks its number later: an X server
        // accepts the cookies in its own authority file whatever display they are listed for.
        const std::string command =
            "xauth -q -f " + Authority() +
            " add :0 MIT-MAGIC-COOKIE-1 00112233445566778899aabbccddeeff 2>/dev/null";
        if (std::system(command.c_str()) != 0) {
            throw std::runtime_error("xauth failed (is the package xauth installed?)");
        }
        // Xvfb writes the number of the display it chose to standard output.
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", "-displayfd", "1", "-auth", Authority(), "-nolisten",
                                     "tcp"},
            std::vector<std::string>{}, true);
        // Waits for the newline and not just for some output, since a number such as 12 could
        // arrive in two pieces and be read as 1.
        if (!WaitUntil([&] { return Contains(server_->Stdout(), "\n"); }, 15s)) {
            throw std::runtime_error("Xvfb did not start");
        }
        const std::string number = server_->Stdout();
        // Output of "7\n" becomes the display name ":7".
        name_ = ":" + number.substr(0, number.find('\n'));
    }

    const std::string& Name() const { return name_; }
    // Names a file that holds no cookie.
    std::string NoAuthority() const { return files_.Path() + "/none"; }

  private:
    std::string Authority() const { return files_.Path() + "/authority"; }

    // Declared before server_, and so destroyed after it: the folder with the authority file
    // outlasts the server's process object.
    RuntimeDirectory files_;
    std::unique_ptr<ChildProcess> server_;
    std::string name_;
};

TEST(ProgramSession, WhereNoWindowCanBeShownSaysWhyOnOneLineAndFails) {
    const RuntimeDirectory runtime;
    const GuardedServer guarded;
    struct Case {
        const char* Name;
        std::vector<std::string> Environment;
        std::vector<std::string> LineHas;
    };
    // Each row fails for a reason of its own, and the parts expected tell these reasons apart. In
    // the last one the server does run, but XAUTHORITY names a file without a cookie, so the
    // client has nothing to show it.
    const Case cases[] = {
        {"a Wayland session without XWayland",
         ProgramEnvironment("", runtime, {"WAYLAND_DISPLAY=wayland-0"}),
         {"Wayland session without XWayland", "needs XWayland"}},
        {"no display at all", ProgramEnvironment("", runtime), {"set DISPLAY"}},
        {"no server on the display",
         ProgramEnvironment(UnusedDisplay(), runtime),
         {"is the X server running?"}},
        {"a server that refuses the connection",
         ProgramEnvironment(guarded.Name(), runtime, {"XAUTHORITY=" + guarded.NoAuthority()}),
         {"\"" + guarded.Name() + "\" refused the connection", "Authorization required"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Name);
        const Ending ending = RunToEnd({}, row.Environment);
        // Failing to open a display gives 1, unlike the 2 for a mistake on the command line.
        EXPECT_EQ(ending.Status, 1);
        EXPECT_EQ(ending.Stdout, "");
        ExpectOneLineWith(ending.Stderr, row.LineHas);
    }
}

// XWayland runs for the session, but the program was started without its
// display: a process named Xwayland with the session's runtime folder.
TEST(ProgramSession, AWaylandSessionWhoseXWaylandRunsIsToldDisplayIsNotSet) {
    const RuntimeDirectory runtime;
    const std::string xwayland = runtime.Path() + "/Xwayland";
    // Linux names a process after the file it executes, so a copy of sleep under this name shows
    // up as Xwayland without being an X server.
    std::filesystem::copy_file("/bin/sleep", xwayland);
    // The 60 seconds outlast both runs below, each of which is waited for at most 10 seconds.
    ChildProcess running({xwayland, "60"}, ProgramEnvironment("", runtime));
    // Until the child has executed the copy, it still bears the name of the test's own process.
    // Starting the program before then could make it miss the process it is meant to find.
    ASSERT_TRUE(WaitUntil([&] {
        std::ifstream comm("/proc/" + std::to_string(running.Pid()) + "/comm");
        std::string name;
        return std::getline(comm, name) && name == "Xwayland";
    }));

    const Ending ending =
        RunToEnd({}, ProgramEnvironment("", runtime, {"WAYLAND_DISPLAY=wayland-0"}));
    EXPECT_EQ(ending.Status, 1);
    ExpectOneLineWith(ending.Stderr, {"DISPLAY is not set, though XWayland runs"});

    // Another session's XWayland is none of this one's.
    const RuntimeDirectory other;
    // The process from above is still running and only the runtime folder differs, so the other
    // message shows that the folder decides.
    const Ending elsewhere =
        RunToEnd({}, ProgramEnvironment("", other, {"WAYLAND_DISPLAY=wayland-0"}));
    ExpectOneLineWith(elsewhere.Stderr, {"Wayland session without XWayland"});
}

TEST(ProgramSession, AnotherQtPlatformIsNamedOnOneLineAndTheWindowStillShowsOnX11) {
    const RuntimeDirectory runtime;
    const TestDisplay session(WindowManager::Openbox, 1, 1024, 768);
    XProbe probe(session.Name());
    // Platform is an entry for the environment, and Refused is the platform text that the program
    // has to quote back in its message.
    struct Case {
        const char* Name;
        std::vector<std::string> Arguments;
        std::string Platform;
        // Empty: nothing to say.
        std::string Refused;
    };
    // The third row's entry carries no value, so the refused platform can come only from the
    // command line. The last row sets Wayland in the environment but xcb as an argument; its empty
    // Refused shows that the argument wins.
    const Case cases[] = {
        {"Wayland from the environment", {}, "QT_QPA_PLATFORM=wayland", "wayland"},
        {"a list that tries Wayland first", {}, "QT_QPA_PLATFORM=wayland;xcb", "wayland;xcb"},
        {"Wayland on the command line",
         {"-platform", "wayland-egl"},
         "QT_QPA_PLATFORM",
         "wayland-egl"},
        {"xcb on the command line over the environment",
         {"-platform", "xcb"},
         "QT_QPA_PLATFORM=wayland",
         ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Name);
        ChildProcess program(Command(row.Arguments),
                             ProgramEnvironment(session.Name(), runtime, {row.Platform}), true);
        xcb_window_t client = XCB_WINDOW_NONE;
        // The probe watches an X11 display, so finding the window there proves that the program
        // went on with xcb, whatever platform was asked for.
        ASSERT_TRUE(WaitUntil([&] {
            client = probe.FindClientOf(program.Pid());
            return client != XCB_WINDOW_NONE && probe.IsViewable(client);
        })) << "no X11 window";
        probe.Close(client);
        EXPECT_EQ(program.WaitForExit(10s), 0);
        if (row.Refused.empty()) {
            EXPECT_EQ(program.Stderr(), "");
        } else {
            // The quotation marks are part of the match: a message that quotes "wayland;xcb" does
            // not pass for "wayland".
            ExpectOneLineWith(program.Stderr(), {"\"" + row.Refused + "\"", "going on with xcb"});
        }
    }
}

// Qt's connection usually notices first here: it is woken at once, while
// the binding only learns of it at the next tick.
TEST(ProgramLostServer, EndsWithOneLineWhenTheServerGoesAway) {
    const RuntimeDirectory runtime;
    TestDisplay session(WindowManager::Openbox, 1, 1024, 768);
    XProbe probe(session.Name());
    ChildProcess program({QUILLMERE_PROGRAM}, ProgramEnvironment(session.Name(), runtime), true);
    // The server may go only once the window is up. Killed earlier, it would be missing while the
    // program starts, which is a different failure with a different message.
    ASSERT_TRUE(WaitUntil([&] {
        const xcb_window_t client = probe.FindClientOf(program.Pid());
        return client != XCB_WINDOW_NONE && probe.IsViewable(client);
    }));

    // This ends the probe's connection as well, so the probe is of no use from here on.
    session.KillServer();
    EXPECT_EQ(program.WaitForExit(10s), 1);
    // Compares the whole of standard error, newline included, so a second report from the other
    // connection would fail the test.
    EXPECT_EQ(program.Stderr(),
              "quillmere: X11: lost the connection to the X server on display \"" + session.Name() +
                  "\"\n");
}

}  // namespace
}  // namespace quillmere::testing
