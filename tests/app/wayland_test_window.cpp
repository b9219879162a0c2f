// A native Wayland window of the tests' own whose size they know: Qt on its
// wayland platform, with the title and the inside size given, and, when
// asked, without the compositor's title bar. Prints "shown" once the
// compositor has made it the active window, which it does only with a
// window it manages and shows; ends on SIGTERM, and its window with it. Its
// class is quillmere-test-window.
//
//     quillmere_wayland_test_window TITLE WIDTH HEIGHT [undecorated]
#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>
#include <cstdio>
#include <string>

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
        std::fprintf(stderr, "usage: %s TITLE WIDTH HEIGHT [undecorated]\n", argv[0]);
        return 2;
    }
    // The class by which KWin's window rules know it.
    QGuiApplication::setDesktopFileName(QStringLiteral("quillmere-test-window"));
    QWidget window;
    window.setWindowTitle(QString::fromUtf8(argv[1]));
    window.setFixedSize(std::stoi(argv[2]), std::stoi(argv[3]));
    if (argc > 4 && std::string(argv[4]) == "undecorated") {
        window.setWindowFlag(Qt::FramelessWindowHint);
    }
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(Qt::darkCyan));
    ShownNotice notice;
    window.installEventFilter(&notice);
    window.show();
    return app.exec();
}
