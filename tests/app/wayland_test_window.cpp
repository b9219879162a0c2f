// A native Wayland window of the tests' own whose size they know: Qt on its
// wayland platform, with the title and the inside size given, and, when
// asked, without the compositor's title bar. Prints "shown" once the
// compositor has shown it; ends on SIGTERM, and its window with it.
//
//     quillmere_wayland_test_window TITLE WIDTH HEIGHT [undecorated]
#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <string>

namespace {

// Tells the test once the compositor has mapped the window.
class ShownNotice : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (!told_ && event->type() == QEvent::Expose && window != nullptr && window->isExposed()) {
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
    QWidget window;
    window.setWindowTitle(QString::fromUtf8(argv[1]));
    window.setFixedSize(std::stoi(argv[2]), std::stoi(argv[3]));
    if (argc > 4 && std::string(argv[4]) == "undecorated") {
        window.setWindowFlag(Qt::FramelessWindowHint);
    }
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(Qt::darkCyan));
    window.winId();
    ShownNotice notice;
    window.windowHandle()->installEventFilter(&notice);
    window.show();
    return app.exec();
}
