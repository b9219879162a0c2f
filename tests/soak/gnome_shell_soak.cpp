// Quillmere under GNOME Shell, headless (a virtual monitor, as the tests
// run it), with native Wayland windows and X11 ones through XWayland that
// never rest and the shell's pointer moving over them all:
//
//     quillmere_gnome_shell_soak PROGRAM MINUTES [SEED]
//
// Besides the program's memory and open files it watches the state of the
// program's extension, which may not change after the warm-up. The shell's
// own memory is printed beside them.
#include <stdlib.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QVariantMap>

#include "compositor_soak.h"
#include "gnome_shell_session.h"
#include "linux_process_figures.h"

namespace quillmere::soak {
namespace {

using namespace std::chrono_literals;
using testing::GnomeShellSession;

const QString kUuid = QStringLiteral(QUILLMERE_GNOME_EXTENSION_UUID);
// The shell centres new windows in the work area, below its top bar; the
// points looked at lie well inside wherever that bar ends.
constexpr int kNativeWidth = 1000;
constexpr int kNativeHeight = 900;

class GnomeShellDesktop : public SoakCompositor {
  public:
    explicit GnomeShellDesktop(const std::string& program)
        : session_(GnomeShellSession::Options{.Programs = {program}}) {
        // This process's X client finds XWayland's authority here.
        setenv("XAUTHORITY", session_.XAuthority().c_str(), 1);
    }

    std::string Name() const override { return "GNOME Shell"; }
    std::string SessionAddress() const override {
        return "unix:path=" + session_.Directory() + "/session-bus";
    }

    std::vector<std::string> ProgramEnvironment() const override {
        std::vector<std::string> environment = session_.Environment();
        environment.insert(
            environment.end(),
            {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
             "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"});
        return environment;
    }

    std::vector<std::string> ClientEnvironment() const override { return session_.Environment(); }
    std::string XDisplay() const override { return session_.XDisplay(); }
    void MovePointer(TPoint to) override { session_.MovePointerTo(to.X, to.Y); }

    std::vector<Watched> WatchedFigures() const override {
        return {{"extension state", "", Rule::StaysAsItWas, 0,
                 "org.gnome.Shell.Extensions' state of the program's extension, 1 while it is "
                 "enabled and running"},
                {"shell RSS", "KiB", Rule::Reported, 0,
                 "the shell's own memory, where an extension that kept what windows leave "
                 "behind would show"}};
    }

    std::vector<long long> Figures() override {
        return {ExtensionState(), ResidentKiB(session_.ShellPid())};
    }

    bool SideInPlace() override { return ExtensionState() == 1; }

    NativeWindow OpenNativeWindow(const std::string& title) override {
        const int left = (GnomeShellSession::kScreenWidth - kNativeWidth) / 2;
        const int top = (GnomeShellSession::kScreenHeight - kNativeHeight) / 2;
        NativeWindow window{
            std::make_unique<testing::ChildProcess>(
                std::vector<std::string>{QUILLMERE_XDG_TEST_WINDOW, std::to_string(kNativeWidth),
                                         std::to_string(kNativeHeight), title,
                                         "example.quillmere.SoakCheck"},
                session_.Environment(), true),
            {left, top, left + kNativeWidth, top + kNativeHeight},
            "Class: example.quillmere.SoakCheck, Handle :"};
        if (!testing::WaitUntil(
                [&] { return window.Process->Stdout().find("shown") != std::string::npos; }, 30s)) {
            std::cout << "the native window was not shown: " << window.Process->Stderr()
                      << std::endl;
        }
        return window;
    }

    std::string Log() const override { return session_.ShellLog(); }

  private:
    long long ExtensionState() {
        const QVariantMap info = session_.ExtensionInfo(kUuid);
        return info.isEmpty() ? -1 : info.value(QStringLiteral("state")).toLongLong();
    }

    GnomeShellSession session_;
};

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
        std::cout << "GNOME Shell soak, seed " << seed << std::endl;
        // The extension knows the program by its absolute path.
        const std::string program = std::filesystem::absolute(argv[1]).string();
        quillmere::soak::GnomeShellDesktop shell(program);
        return quillmere::soak::RunCompositorSoak(shell, program, QUILLMERE_SOAK_WAYLAND_WINDOWS,
                                                  minutes, seed);
    } catch (const std::exception& error) {
        std::cout << "FAIL: " << error.what() << std::endl;
        return 1;
    }
}
