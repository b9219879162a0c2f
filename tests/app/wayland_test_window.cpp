// A native Wayland window of the tests' own whose size they know: Qt on its
// wayland platform, with the title and the inside size given, and, when
// asked, without the compositor's title bar. Prints "shown" once the
// compositor has made it the active window, which it does only with a
// window it manages and shows; ends on SIGTERM, and its window with it. Its
// class is quillmere-test-window.
//
// With "reports" it also stands for the program in a process of its own: it
// serves the program's object on the session bus, prints "bus NAME" with
// its unique name, and "report TITLE" for each report that reaches it.
//
//     quillmere_wayland_test_window TITLE WIDTH HEIGHT [undecorated] [reports]
#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "window_report_receiver.h"

namespace {

// Being exposed comes earlier, before the compositor has a picture to show.
class ShownNotice : public QObject {
  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!told_ && event->type() == QEvent::WindowActivate) {
            told_ = true;
            std::printf("shown\n");
            std::fflush(stdout);
        }
        return false;
    }

  private:
    bool told_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "wayland");
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s TITLE WIDTH HEIGHT [undecorated] [reports]\n", argv[0]);
        return 2;
    }
    // The class by which KWin's window rules know it.
    QGuiApplication::setDesktopFileName(QStringLiteral("quillmere-test-window"));
    QWidget window;
    window.setWindowTitle(QString::fromUtf8(argv[1]));
    window.setFixedSize(std::stoi(argv[2]), std::stoi(argv[3]));
    std::unique_ptr<quillmere::testing::WindowReportReceiver> receiver;
    for (int i = 4; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "undecorated") {
            window.setWindowFlag(Qt::FramelessWindowHint);
        } else if (option == "reports") {
            using quillmere::testing::WindowReportReceiver;
            receiver = std::make_unique<WindowReportReceiver>(
                std::getenv("DBUS_SESSION_BUS_ADDRESS"), WindowReportReceiver::Name::NotOwned);
            receiver->OnReport([](const QString&, const QVariantMap& report) {
                std::printf("report %s\n",
                            report.value(QStringLiteral("title")).toString().toUtf8().constData());
                std::fflush(stdout);
            });
            std::printf("bus %s\n", receiver->UniqueName().toUtf8().constData());
            std::fflush(stdout);
        }
    }
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(Qt::darkCyan));
    ShownNotice notice;
    window.installEventFilter(&notice);
    window.show();
    return app.exec();
}
