// Quillmere on X11 (Xvfb with openbox, as the tests run it) under windows
// that never rest and a pointer that never stops, read as a screen reader
// reads it:
//
//     quillmere_x11_soak PROGRAM MINUTES [SEED]
//
// Prints the program's resident memory and open files at the start, every
// minute, after the warm-up and at the end, and fails when they grow after
// the warm-up beyond their allowance, when the program ends, or when its
// lines do not name the window under the pointer after the warm-up and at
// the end.
#include <signal.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>

#include "atspi_lines.h"
#include "child_process.h"
#include "linux_process_figures.h"
#include "soak_allowances.h"
#include "soak_ledger.h"
#include "soak_run.h"
#include "x11_accessibility_bus.h"
#include "x11_accessibility_reader.h"
#include "x11_churn.h"
#include "x11_test_display.h"
#include "x_probe.h"

namespace quillmere::soak {
namespace {

using namespace std::chrono_literals;
using testing::Accessible;

constexpr TRect kScreen{0, 0, testing::TestDisplay::kWidth, testing::TestDisplay::kHeight};
// Where the window the lines must name is shown, clear of the program's.
constexpr TRect kCheckArea{400, 300, 900, 700};

int Soak(const std::string& program, double minutes, std::uint32_t seed) {
    testing::TestDisplay display(testing::WindowManager::Openbox, 1, kScreen.Right, kScreen.Bottom);
    testing::XProbe probe(display.Name());
    testing::AccessibilityBus bus(display.Name());
    bus.EnableScreenReader();
    probe.MovePointer(0, 0);
    testing::ChildProcess quillmere(
        {program},
        {"DISPLAY=" + display.Name(), "DBUS_SESSION_BUS_ADDRESS=" + bus.SessionAddress(),
         "XDG_RUNTIME_DIR=" + bus.RuntimeDirectory(), "WAYLAND_DISPLAY", "XDG_SESSION_TYPE",
         "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
         "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"},
        true);
    xcb_window_t client = XCB_WINDOW_NONE;
    if (!testing::WaitUntil(
            [&] {
                client = probe.FindClientOf(quillmere.Pid());
                return client != XCB_WINDOW_NONE && probe.IsViewable(client);
            },
            60s)) {
        std::cout << "FAIL: the program's window was not shown: " << quillmere.Stderr();
        return 1;
    }
    // Into the corner, where the pointer passes it now and then.
    const testing::Box area = probe.Geometry(client);
    probe.RequestGeometry(client, {10, 10, area.Width, area.Height});
    probe.AwaitWindowManager(client, 10s);

    testing::AtSpiReader reader(bus.SessionAddress());
    const std::optional<Accessible> application = reader.WaitForApplication("Quillmere");
    const std::optional<Accessible> frame =
        application ? reader.FirstDescendant(*application, testing::Role::Frame) : std::nullopt;
    if (!frame) {
        std::cout << "FAIL: the program's window is not on the accessibility bus" << std::endl;
        return 1;
    }
    ProgramLines lines(reader, *frame);

    X11Churn churn(display.Name(), kScreen, seed);
    PointerWalk walk(kScreen, seed + 1);
    int checks = 0;
    SoakLedger ledger({ProgramMemory(), ProgramDescriptors()}, std::cout);
    SoakParts parts;
    parts.Churn = [&] { churn.Step(); };
    parts.MovePointer = [&] {
        const TPoint to = walk.Next([&] { return churn.SomePointOnAWindow(); });
        probe.MovePointer(to.X, to.Y);
    };
    parts.Figures = [&]() -> std::vector<long long> {
        return {ResidentKiB(quillmere.Pid()), OpenDescriptors(quillmere.Pid())};
    };
    parts.ProgramRuns = [&] {
        const int status = quillmere.WaitForExit(0ms);
        if (status >= 0) {
            std::cout << "FAIL: the program ended with status " << status << ":\n"
                      << quillmere.Stderr() << std::endl;
        }
        return status < 0;
    };
    parts.DescribesTheWindowUnderThePointer = [&](const std::string& when) {
        churn.CloseAll();
        const std::string title =
            "Soak check " + std::to_string(++checks) + " — Проверка — 確認 — 𝄞 — בדיקה";
        // Away first, so that it arrives on the window with its title set.
        probe.MovePointer(kScreen.Right - 10, kScreen.Bottom - 10);
        const xcb_window_t window =
            churn.Client().CreateManaged(kCheckArea, "", std::string("soak\0SoakCheck\0", 15));
        churn.Client().SetProperty(window, "_NET_WM_NAME", "UTF8_STRING", 8, title);
        const TRect inside = churn.Client().InsideArea(window);
        const auto extents = churn.Client().FrameExtents(window);  // left, right, top, bottom
        const std::string size =
            std::to_string(inside.Right - inside.Left + extents[0] + extents[1]) + "x" +
            std::to_string(inside.Bottom - inside.Top + extents[2] + extents[3]);
        probe.MovePointer((kCheckArea.Left + kCheckArea.Right) / 2,
                          (kCheckArea.Top + kCheckArea.Bottom) / 2);
        const bool named = lines.WaitFor(
            [&](const std::vector<QString>& shown) {
                return shown[0].toStdString() == "Caption: " + title &&
                       shown[1].toStdString() ==
                           "Class: SoakCheck, Handle :" + HandleText(window) &&
                       shown[2].toStdString() == "Size: " + size;
            },
            20s);
        std::cout << (named ? "ok  " : "FAIL") << " " << when
                  << ", the lines name the window under the pointer: " << lines.LastRead()
                  << std::endl;
        churn.Client().Destroy(window);
        return named;
    };
    parts.Showing = [&] { return lines.CaptionStart(); };
    parts.WaitUntil = [](std::chrono::steady_clock::time_point until) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_until(until);
    };
    const int status = RunSoak(SoakSchedule::ForMinutes(minutes), ledger, parts);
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
}  // namespace quillmere::soak

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::cerr << "usage: " << argv[0] << " PROGRAM MINUTES [SEED]\n";
        return 2;
    }
    try {
        const double minutes = quillmere::soak::MinutesArgument(argv[2]);
        const auto seed = static_cast<std::uint32_t>(argc > 3 ? std::strtoul(argv[3], nullptr, 10)
                                                              : std::random_device{}());
        std::cout << "X11 soak, seed " << seed << std::endl;
        return quillmere::soak::Soak(argv[1], minutes, seed);
    } catch (const std::exception& error) {
        std::cout << "FAIL: " << error.what() << std::endl;
        return 1;
    }
}
