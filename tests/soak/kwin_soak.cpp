// Quillmere under KWin, headless (KWin's virtual backend, as the tests run
// it), with native Wayland windows and X11 ones through XWayland that never
// rest and KWin's pointer moving over them all:
//
//     quillmere_kwin_soak PROGRAM MINUTES [SEED]
//
// Besides the program's memory and open files it watches whether KWin has
// the program's script loaded and how many scripts KWin runs: neither may
// change after the warm-up. KWin's own memory is printed beside them.
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QMap>
#include <QRegularExpression>

#include "compositor_soak.h"
#include "desktop/kwin_side.h"
#include "kwin_fake_pointer.h"
#include "kwin_session.h"
#include "linux_process_figures.h"
#include "x11_accessibility_bus.h"

namespace quillmere::soak {
namespace {

using namespace std::chrono_literals;

const QString kKWin = QStringLiteral("org.kde.KWin");
const QString kScripting = QStringLiteral("/Scripting");
// Where KWin's window rules put the program's window and the native
// window the lines must name.
constexpr int kProgramLeft = 880;
constexpr int kProgramTop = 40;
constexpr TRect kNativeCheck{100, 100, 420, 300};

class KWinDesktop : public SoakCompositor {
  public:
    KWinDesktop()
        : accessibility_(""),
          session_(accessibility_.SessionAddress(),
                   {{"quillmere", kProgramLeft, kProgramTop},
                    {"quillmere-test-window", kNativeCheck.Left, kNativeCheck.Top}}),
          pointer_(session_.WaylandSocket()),
          bus_(QDBusConnection::connectToBus(QString::fromStdString(session_.SessionAddress()),
                                             QStringLiteral("soak"))) {
        // XWayland's display is known only once KWin runs; the registry of
        // the accessibility bus, started on demand, is told it now.
        qDBusRegisterMetaType<QMap<QString, QString>>();
        QDBusMessage update = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("UpdateActivationEnvironment"));
        update << QVariant::fromValue(QMap<QString, QString>{
            {QStringLiteral("DISPLAY"), QString::fromStdString(session_.XDisplay())},
            {QStringLiteral("WAYLAND_DISPLAY"), QString::fromStdString(session_.WaylandSocket())}});
        bus_.call(update, QDBus::Block, 5000);
        accessibility_.EnableScreenReader();
    }

    std::string Name() const override { return "KWin"; }
    std::string SessionAddress() const override { return session_.SessionAddress(); }

    std::vector<std::string> ProgramEnvironment() const override {
        std::vector<std::string> environment = session_.ClientEnvironment();
        environment.insert(
            environment.end(),
            {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
             "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"});
        return environment;
    }

    std::vector<std::string> ClientEnvironment() const override {
        return session_.ClientEnvironment();
    }

    std::string XDisplay() const override { return session_.XDisplay(); }

    void MovePointer(TPoint to) override { pointer_.MoveTo(to.X, to.Y); }

    std::vector<Watched> WatchedFigures() const override {
        return {{"script loaded", "", Rule::StaysAsItWas, 0,
                 "1 while KWin runs the program's quillmere-window-reports, else 0"},
                {"KWin scripts", "", Rule::StaysAsItWas, 0,
                 "every script KWin runs, each an object on its bus; the program loads one "
                 "and replaces none while it runs"},
                {"KWin RSS", "KiB", Rule::Reported, 0,
                 "KWin's own memory, where a script that kept what windows leave behind "
                 "would show"}};
    }

    std::vector<long long> Figures() override {
        return {SideInPlace() ? 1 : 0, ScriptCount(), ResidentKiB(session_.KWinPid())};
    }

    bool SideInPlace() override {
        QDBusMessage ask = QDBusMessage::createMethodCall(kKWin, kScripting,
                                                          QStringLiteral("org.kde.kwin.Scripting"),
                                                          QStringLiteral("isScriptLoaded"));
        ask << QString::fromLatin1(kKWinScriptName);
        return bus_.call(ask, QDBus::Block, 5000).arguments().value(0).toBool();
    }

    NativeWindow OpenNativeWindow(const std::string& title) override {
        std::vector<std::string> environment = session_.ClientEnvironment();
        environment.push_back("DISPLAY");
        NativeWindow window{
            std::make_unique<testing::ChildProcess>(
                std::vector<std::string>{QUILLMERE_WAYLAND_TEST_WINDOW, title,
                                         std::to_string(kNativeCheck.Right - kNativeCheck.Left),
                                         std::to_string(kNativeCheck.Bottom - kNativeCheck.Top)},
                environment, true),
            // The title bar KWin adds lies above, within the frame.
            kNativeCheck, "Class: quillmere-test-window, Handle :"};
        if (!testing::WaitUntil(
                [&] { return window.Process->Stdout().find("shown") != std::string::npos; }, 30s)) {
            std::cout << "the native window was not shown: " << window.Process->Stderr()
                      << std::endl;
        }
        return window;
    }

    std::string Log() const override { return session_.Log(); }

  private:
    // Each script KWin runs is an object of its own on the bus: /<number>
    // in KWin 5, /Scripting/Script<number> in later ones.
    long long ScriptCount() {
        static const QRegularExpression kwin5(QStringLiteral("<node name=\"[0-9]+\"/>"));
        static const QRegularExpression later(QStringLiteral("<node name=\"Script[0-9]+\"/>"));
        const QString root = Introspect(QStringLiteral("/"));
        const QString scripting = Introspect(kScripting);
        if (root.isEmpty() || scripting.isEmpty()) {
            return -1;
        }
        return root.count(kwin5) + scripting.count(later);
    }

    QString Introspect(const QString& path) {
        const QDBusMessage reply =
            bus_.call(QDBusMessage::createMethodCall(
                          kKWin, path, QStringLiteral("org.freedesktop.DBus.Introspectable"),
                          QStringLiteral("Introspect")),
                      QDBus::Block, 5000);
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toString()
                                                          : QString();
    }

    testing::AccessibilityBus accessibility_;
    testing::KWinSession session_;
    testing::KWinFakePointer pointer_;
    QDBusConnection bus_;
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
        std::cout << "KWin soak, seed " << seed << std::endl;
        quillmere::soak::KWinDesktop kwin;
        return quillmere::soak::RunCompositorSoak(kwin, argv[1], QUILLMERE_SOAK_WAYLAND_WINDOWS,
                                                  minutes, seed);
    } catch (const std::exception& error) {
        std::cout << "FAIL: " << error.what() << std::endl;
        return 1;
    }
}
