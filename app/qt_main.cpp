// Starts Quillmere: the desktop first, then the application and its one
// window, then the message loop until that window is closed.
#include <cstdio>
#include <memory>

#include <QApplication>
#include <QIcon>

#include "desktop/platform_desktop.h"
#include "ui/qt_main_form.h"

int main(int argc, char** argv) {
    // Checked before Qt starts, because Qt aborts without a display.
    std::unique_ptr<quillmere::DesktopQueries> desktop;
    try {
        desktop = quillmere::OpenPlatformDesktop();
    } catch (const quillmere::DesktopUnavailable& unavailable) {
        std::fprintf(stderr, "quillmere: %s\n", unavailable.what());
        return 1;
    }

#if !defined(_WIN32)
    // The desktop is read over X11, so the window has to be an X11 window
    // too, also in a Wayland session; otherwise the pointer could never
    // find it.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
#endif

    QApplication application(argc, argv);
    // Only the name: a display name would be appended to every caption.
    QApplication::setApplicationName(QStringLiteral("Quillmere"));
    QApplication::setDesktopFileName(QStringLiteral("quillmere"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quillmere/icon.xpm")));

    quillmere::ui::TForm1 form1(*desktop);
    // The caption is the core's; what names the program where it is
    // minimised is the application's title.
    form1.setWindowIconText(QApplication::applicationName());
    form1.show();
    return QApplication::exec();
}
