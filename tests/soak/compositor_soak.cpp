#include "compositor_soak.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include <QCoreApplication>

#include "atspi_lines.h"
#include "linux_process_figures.h"
#include "soak_allowances.h"
#include "soak_run.h"
#include "x11_accessibility_reader.h"
#include "x11_churn.h"

namespace quillmere::soak {
namespace {

using namespace std::chrono_literals;
using testing::Accessible;
using testing::ChildProcess;

constexpr TRect kScreen{0, 0, 1280, 1024};
// Where the X11 window the lines must name asks to be; the compositor has
// the last word.
constexpr TRect kCheckArea{300, 300, 800, 700};

// Points of the frame, its middle first: the program's own window, kept
// above, may cover some of them, never all.
std::vector<TPoint> PointsOf(const TRect& frame) {
    const int width = frame.Right - frame.Left;
    const int height = frame.Bottom - frame.Top;
    std::vector<TPoint> points{{frame.Left + width / 2, frame.Top + height / 2}};
    for (const auto& [x, y] : {std::pair{1, 1}, {4, 1}, {1, 4}, {4, 4}}) {
        points.push_back({frame.Left + width * x / 5, frame.Top + height * y / 5});
    }
    return points;
}

std::size_t Count(const std::string& text, const std::string& word) {
    std::size_t count = 0;
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        ++count;
    }
    return count;
}

// The end of a compositor's log: where a crash or a refused client shows.
std::string LastLines(const std::string& log, int count) {
    std::size_t at = log.size();
    for (int lines = 0; at > 0 && lines <= count; --at) {
        lines += log[at - 1] == '\n' ? 1 : 0;
    }
    return log.substr(at == 0 ? 0 : at + 1);
}

QString Lower(const std::string& text) {
    return QString::fromStdString(text).toLower();
}

int SoakUnder(SoakCompositor& compositor, const std::string& program,
              const std::string& waylandWindows, double minutes, std::uint32_t seed) {
    compositor.MovePointer({kScreen.Right - 10, kScreen.Bottom - 10});
    ChildProcess quillmere({program}, compositor.ProgramEnvironment(), true);
    testing::AtSpiReader reader(compositor.SessionAddress());
    // A shared two-core machine can take longer than one wait.
    std::optional<Accessible> application;
    for (int attempt = 0; attempt < 3 && !application; ++attempt) {
        application = reader.WaitForApplication(QStringLiteral("Quillmere"), quillmere.Pid());
    }
    std::optional<Accessible> frame;
    if (application) {
        testing::WaitWithEvents(
            [&] {
                frame = reader.FirstDescendant(*application, testing::Role::Frame);
                return frame.has_value();
            },
            30s);
    }
    if (!frame) {
        std::cout << "FAIL: the program's window is not on the accessibility bus: "
                  << quillmere.Stderr() << std::endl;
        return 1;
    }
    if (!testing::WaitWithEvents([&] { return compositor.SideInPlace(); }, 30s)) {
        std::cout << "FAIL: " << compositor.Name()
                  << " has not taken the program's side in: " << quillmere.Stderr() << std::endl;
        return 1;
    }
    ProgramLines lines(reader, *frame);

    X11Churn churn(compositor.XDisplay(), kScreen, seed);
    std::vector<std::string> nativeEnvironment = compositor.ClientEnvironment();
    nativeEnvironment.push_back("DISPLAY");
    // The native windows come from a Qt program, which Qt's Wayland client
    // ends on any protocol error of its own; GNOME Shell has ended it so
    // ("already has a different role") minutes into a soak. It only brings
    // windows, so it is started again, on a new seed, and counted.
    int nativeRestarts = 0;
    auto startNatives = [&] {
        auto natives = std::make_unique<ChildProcess>(
            std::vector<std::string>{waylandWindows, std::to_string(seed + 2 + nativeRestarts),
                                     "300"},
            nativeEnvironment, true);
        // Its pause and resume signals would end it before it is ready.
        if (!testing::WaitUntil(
                [&] { return natives->Stdout().find("running") != std::string::npos; }, 30s)) {
            std::cout << "the native windows' program did not start: " << natives->Stderr()
                      << std::endl;
        }
        return natives;
    };
    std::unique_ptr<ChildProcess> nativesProcess = startNatives();
    const auto keepNativesRunning = [&] {
        if (const int status = nativesProcess->WaitForExit(0ms); status >= 0) {
            ++nativeRestarts;
            std::cout << "note: the native windows' program ended with status " << status
                      << ", started again (" << nativeRestarts << "):\n"
                      << nativesProcess->Stderr() << std::endl;
            nativesProcess = startNatives();
        }
    };
    PointerWalk walk(kScreen, seed + 1);
    std::mt19937 random(seed + 3);

    std::vector<Watched> watched{ProgramMemory(), ProgramDescriptors()};
    for (Watched& figure : compositor.WatchedFigures()) {
        watched.push_back(std::move(figure));
    }
    SoakLedger ledger(watched, std::cout);
    int checks = 0;

    // Native windows are placed by the compositor, out of the churn's
    // sight: half the time the pointer looks anywhere.
    SoakParts parts;
    parts.Churn = [&] {
        churn.Step();
        keepNativesRunning();
    };
    parts.MovePointer = [&] {
        compositor.MovePointer(walk.Next([&] {
            if (std::bernoulli_distribution(0.5)(random)) {
                return churn.SomePointOnAWindow();
            }
            return TPoint{std::uniform_int_distribution<int>(0, kScreen.Right - 1)(random),
                          std::uniform_int_distribution<int>(0, kScreen.Bottom - 1)(random)};
        }));
    };
    parts.Figures = [&] {
        std::vector<long long> figures{ResidentKiB(quillmere.Pid()),
                                       OpenDescriptors(quillmere.Pid())};
        for (const long long figure : compositor.Figures()) {
            figures.push_back(figure);
        }
        return figures;
    };
    parts.ProgramRuns = [&] {
        if (const int status = quillmere.WaitForExit(0ms); status >= 0) {
            std::cout << "FAIL: the program ended with status " << status << ":\n"
                      << quillmere.Stderr() << std::endl;
            return false;
        }
        return true;
    };
    // Both kinds of window are named, each where the compositor put it.
    parts.DescribesTheWindowUnderThePointer = [&](const std::string& when) {
        churn.CloseAll();
        keepNativesRunning();
        ChildProcess& natives = *nativesProcess;
        const std::size_t paused = Count(natives.Stdout(), "paused");
        kill(natives.Pid(), SIGUSR1);
        testing::WaitUntil([&] { return Count(natives.Stdout(), "paused") > paused; }, 30s);
        // Each try arrives afresh from the bare corner: the compositor may
        // learn a new window's title a moment after the pointer arrived,
        // and the program, as on X11, takes a window when the pointer
        // arrives on it.
        const TPoint corner{kScreen.Right - 10, kScreen.Bottom - 10};
        const auto namedSomewhere = [&](const std::vector<TPoint>& points, const auto& condition) {
            for (const TPoint& point : points) {
                compositor.MovePointer(corner);
                compositor.MovePointer(point);
                if (lines.WaitFor(condition, 10s)) {
                    return true;
                }
            }
            return false;
        };

        const std::string x11Title =
            "Soak check " + std::to_string(++checks) + " X11 — Проверка — 確認 — 𝄞 — בדיקה";
        // Away first: a window opening under the pointer is described at
        // once, before its title is set.
        compositor.MovePointer(corner);
        testing::TestClient& x = churn.Client();
        const xcb_window_t window =
            x.CreateManaged(kCheckArea, "", std::string("soak\0SoakCheck\0", 15));
        x.SetProperty(window, "_NET_WM_NAME", "UTF8_STRING", 8, x11Title);
        const TRect inside = x.InsideArea(window);
        const auto [left, right, top, bottom] = x.FrameExtents(window);
        const TRect x11Frame{
            inside.Left - static_cast<int>(left), inside.Top - static_cast<int>(top),
            inside.Right + static_cast<int>(right), inside.Bottom + static_cast<int>(bottom)};
        const std::string size = "Size: " + std::to_string(x11Frame.Right - x11Frame.Left) + "x" +
                                 std::to_string(x11Frame.Bottom - x11Frame.Top);
        // KWin gives class names in lower case.
        const QString classLine = Lower("Class: SoakCheck, Handle :" + HandleText(window));
        const bool x11Named =
            namedSomewhere(PointsOf(x11Frame), [&](const std::vector<QString>& shown) {
                return shown[0].toStdString() == "Caption: " + x11Title &&
                       shown[1].toLower() == classLine && shown[2].toStdString() == size;
            });
        std::cout << (x11Named ? "ok  " : "FAIL") << " " << when
                  << ", the lines name the X11 window under the pointer: " << lines.LastRead()
                  << std::endl;
        x.Destroy(window);

        const std::string nativeTitle =
            "Soak check " + std::to_string(checks) + " Wayland — Проверка — 確認 — 𝄞 — בדיקה";
        NativeWindow native = compositor.OpenNativeWindow(nativeTitle);
        const bool nativeNamed =
            namedSomewhere(PointsOf(native.Frame), [&](const std::vector<QString>& shown) {
                return shown[0].toStdString() == "Caption: " + nativeTitle &&
                       shown[1].startsWith(QString::fromStdString(native.ClassLine));
            });
        std::cout << (nativeNamed ? "ok  " : "FAIL") << " " << when
                  << ", the lines name the native window under the pointer: " << lines.LastRead()
                  << std::endl;
        native.Process.reset();

        if (!x11Named || !nativeNamed) {
            std::cout << "The program's standard error:\n" << quillmere.Stderr() << std::endl;
        }
        const std::size_t resumed = Count(natives.Stdout(), "resumed");
        kill(natives.Pid(), SIGUSR2);
        testing::WaitUntil([&] { return Count(natives.Stdout(), "resumed") > resumed; }, 30s);
        return x11Named && nativeNamed;
    };
    parts.Showing = [&] { return lines.CaptionStart(); };
    parts.WaitUntil = [](std::chrono::steady_clock::time_point until) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_until(until);
    };
    const int status = RunSoak(SoakSchedule::ForMinutes(minutes), ledger, parts);
    std::cout << "The native windows' program was started again " << nativeRestarts << " times"
              << std::endl;
    kill(quillmere.Pid(), SIGTERM);
    const int exit = quillmere.WaitForExit(20s);
    if (!quillmere.Stderr().empty()) {
        std::cout << "The program's standard error:\n" << quillmere.Stderr() << std::endl;
    }
    if (exit != 0) {
        std::cout << "FAIL: the program ended with status " << exit << " on SIGTERM" << std::endl;
        return 1;
    }
    return status;
}

}  // namespace

int RunCompositorSoak(SoakCompositor& compositor, const std::string& program,
                      const std::string& waylandWindows, double minutes, std::uint32_t seed) {
    int status = 1;
    try {
        status = SoakUnder(compositor, program, waylandWindows, minutes, seed);
    } catch (const std::exception& error) {
        std::cout << "FAIL: " << error.what() << std::endl;
    }
    if (status != 0) {
        std::cout << "The end of " << compositor.Name() << "'s log:\n"
                  << LastLines(compositor.Log(), 40) << std::endl;
    }
    return status;
}

}  // namespace quillmere::soak
