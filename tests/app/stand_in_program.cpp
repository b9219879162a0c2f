// Stands where Quillmere stands for a compositor's part, in a process of
// its own: owns the program's bus name, shows a native Wayland window with
// the program's app id, and prints each report that reaches it as
// "report SENDER JSON", one a line. Prints "bus NAME" with its unique name
// once it is on the bus, and "shown" once the compositor has its window
// exposed (GNOME Shell activates no window of a headless session). Whether the compositor's part takes it for
// Quillmere depends on where its executable lies: a copy elsewhere is an
// impostor.
//
// SIGUSR1 gives the program's name back, the window staying; SIGUSR2 makes
// a round trip to the bus and prints "settled N" after it, N counting
// from 1, so that every report the bus had taken for it before is printed
// above that line.
//
// With --out-of-the-way it minimises its window once the first report has
// come, so that the windows a test shows are not under it.
//
//     quillmere_stand_in_program [--name owned|queued|none] [--app-id ID]
//                                [--size WxH] [--no-window] [--out-of-the-way]
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPalette>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>

#include "window_report_receiver.h"

namespace {

using quillmere::testing::WindowReportReceiver;

int signalPipe[2] = {-1, -1};

void OnSignal(int number) {
    const char byte = static_cast<char>(number);
    (void)!write(signalPipe[1], &byte, 1);
}

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class ShownNotice : public QObject {
  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (!told_ && event->type() == QEvent::Expose && window != nullptr &&
            window->isExposed()) {
            told_ = true;
            Say("shown");
        }
        return false;
    }

  private:
    bool told_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "wayland");
    QApplication application(argc, argv);
    WindowReportReceiver::Name name = WindowReportReceiver::Name::Owned;
    QString appId = QStringLiteral("quillmere");
    QSize size(220, 120);
    bool window = true;
    bool outOfTheWay = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const std::string value = i + 1 < argc ? argv[i + 1] : "";
        int width = 0;
        int height = 0;
        if (option == "--name" && (value == "owned" || value == "queued" || value == "none")) {
            name = value == "owned"    ? WindowReportReceiver::Name::Owned
                   : value == "queued" ? WindowReportReceiver::Name::Queued
                                       : WindowReportReceiver::Name::NotOwned;
            ++i;
        } else if (option == "--app-id" && !value.empty()) {
            appId = QString::fromStdString(value);
            ++i;
        } else if (option == "--size" && std::sscanf(value.c_str(), "%dx%d", &width, &height) == 2) {
            size = QSize(width, height);
            ++i;
        } else if (option == "--no-window") {
            window = false;
        } else if (option == "--out-of-the-way") {
            outOfTheWay = true;
        } else {
            std::fprintf(stderr,
                         "usage: %s [--name owned|queued|none] [--app-id ID] [--size WxH] "
                         "[--no-window] [--out-of-the-way]\n",
                         argv[0]);
            return 2;
        }
    }
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    WindowReportReceiver receiver(bus != nullptr ? bus : "", name);
    QGuiApplication::setDesktopFileName(appId);
    QWidget shown;
    receiver.OnReport([&](const QString& sender, const QVariantMap& report) {
        const QByteArray json =
            QJsonDocument(QJsonObject::fromVariantMap(report)).toJson(QJsonDocument::Compact);
        Say("report " + sender.toStdString() + " " + json.toStdString());
        if (outOfTheWay && !shown.isMinimized()) {
            shown.showMinimized();
        }
    });
    Say("bus " + receiver.UniqueName().toStdString());

    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return 1;
    }
    signal(SIGUSR1, OnSignal);
    signal(SIGUSR2, OnSignal);
    QSocketNotifier told(signalPipe[0], QSocketNotifier::Read);
    int settled = 0;
    QObject::connect(&told, &QSocketNotifier::activated, [&] {
        char number = 0;
        while (read(signalPipe[0], &number, 1) == 1) {
            if (number == SIGUSR1) {
                receiver.Bus().interface()->unregisterService(
                    QStringLiteral("example.quillmere.Quillmere"));
                Say("released");
            } else if (number == SIGUSR2) {
                receiver.Bus().interface()->serviceOwner(
                    QStringLiteral("example.quillmere.Quillmere"));
                QCoreApplication::processEvents();
                Say("settled " + std::to_string(++settled));
            }
        }
    });

    ShownNotice notice;
    if (window) {
        shown.setWindowTitle(QStringLiteral("Stand-in program"));
        shown.setFixedSize(size);
        shown.setAutoFillBackground(true);
        shown.setPalette(QPalette(Qt::darkMagenta));
        shown.winId();  // makes the QWindow to watch before it is shown
        shown.windowHandle()->installEventFilter(&notice);
        shown.show();
    }
    return QApplication::exec();
}
