// Starts Quillmere: the command line first, then the desktop, then the
// application and its one window, then the message loop until that window
// is closed.
#include <cstdio>
#include <memory>
#include <string>

#include <QApplication>
#include <QIcon>

#include "app/qt_command_line.h"
#include "app/qt_lost_server.h"
#include "app/qt_session.h"
#include "app/xwayland_desktop.h"
#include "desktop/platform_desktop.h"
#include "desktop/x11_connection.h"
#include "resources/qt_artwork.h"
#include "ui/qt_main_form.h"

namespace {

void Say(const std::string& line) {
    std::fprintf(stderr, "quillmere: %s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    using namespace quillmere;

    const app::CommandLine commandLine = app::ParseCommandLine(argc, argv);
    if (commandLine.Then != app::CommandLine::Next::Run) {
        const bool printed = commandLine.Then == app::CommandLine::Next::Print;
        std::fputs(commandLine.Text.c_str(), printed ? stdout : stderr);
        return printed ? 0 : 2;
    }

    const app::PlatformChoice platform = app::ChoosePlatform(commandLine);
    if (!platform.Refused.empty()) {
        Say(app::PlatformRefusedMessage(platform.Refused));
    }
    const bool wayland = app::IsWaylandSession();
    const std::string display = app::ChooseDisplay(commandLine);
    if (display.empty() && wayland) {
        Say(app::XWaylandRuns() ? app::NoDisplayWithXWaylandMessage() : app::NoXWaylandMessage());
        return 1;
    }

    // Opened before Qt starts, which aborts without a display.
    std::unique_ptr<DesktopQueries> x11Desktop;
    try {
        x11Desktop = OpenPlatformDesktop(display, app::ExitForLostServer);
    } catch (const DesktopUnavailable& unavailable) {
        Say(unavailable.what());
        return 1;
    }
    std::unique_ptr<DesktopQueries> xwayland;
    if (wayland) {
        Say(app::WaylandSessionMessage());
        xwayland = std::make_unique<app::XWaylandDesktop>(*x11Desktop);
    }
    DesktopQueries& desktop = xwayland ? *xwayland : *x11Desktop;

    // Qt is given no arguments of the user's: the window's display and
    // platform are the ones chosen above.
    qputenv("DISPLAY", QByteArray::fromStdString(display));
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform.Platform));
    // Otherwise the first native child would make all its siblings native
    // too, and the pointer would find windows where there should be none.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    app::TakeOverQtLostServer(x11::LostConnectionMessage(display));
    // Only the name: a display name would be appended to every caption.
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setDesktopFileName(QStringLiteral("quillmere"));
    QApplication::setWindowIcon(QIcon(resources::ProgramIcon()));

    ui::TForm1 form1(desktop);
    if (commandLine.Target) {
        form1.StartWithTarget(*commandLine.Target);
    }
    if (wayland) {
        form1.ShowCaptionLine(app::WaylandCaptionLine());
    }
    // The caption is the core's; what names the program where it is
    // minimised is the application's title.
    form1.setWindowIconText(QApplication::applicationName());
    form1.show();
    return QApplication::exec();
}
