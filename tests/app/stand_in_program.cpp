// Stands where Quillmere stands for a compositor's part, in a process of
// its own: owns the program's bus name, shows a native Wayland window with
// the program's app id, and prints each report that reaches it as
// "report SENDER JSON", one a line. Prints "bus NAME" with its unique name
// once it is on the bus, and "shown" once the compositor has made its
// window the active one. Whether the compositor's part takes it for
// Quillmere depends on where its executable lies: a copy elsewhere is an
// impostor.
//
//     quillmere_stand_in_program [--name owned|queued|none] [--app-id ID]
//                                [--no-window]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <QApplication>
#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPalette>
#include <QWidget>

#include "window_report_receiver.h"

namespace {

using quillmere::testing::WindowReportReceiver;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class ShownNotice : public QObject {
  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!told_ && event->type() == QEvent::WindowActivate) {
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
    bool window = true;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const std::string value = i + 1 < argc ? argv[i + 1] : "";
        if (option == "--name" && (value == "owned" || value == "queued" || value == "none")) {
            name = value == "owned"    ? WindowReportReceiver::Name::Owned
                   : value == "queued" ? WindowReportReceiver::Name::Queued
                                       : WindowReportReceiver::Name::NotOwned;
            ++i;
        } else if (option == "--app-id" && !value.empty()) {
            appId = QString::fromStdString(value);
            ++i;
        } else if (option == "--no-window") {
            window = false;
        } else {
            std::fprintf(stderr, "usage: %s [--name owned|queued|none] [--app-id ID] [--no-window]\n",
                         argv[0]);
            return 2;
        }
    }
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    WindowReportReceiver receiver(bus != nullptr ? bus : "", name);
    receiver.OnReport([](const QString& sender, const QVariantMap& report) {
        const QByteArray json =
            QJsonDocument(QJsonObject::fromVariantMap(report)).toJson(QJsonDocument::Compact);
        Say("report " + sender.toStdString() + " " + json.toStdString());
    });
    Say("bus " + receiver.UniqueName().toStdString());

    QGuiApplication::setDesktopFileName(appId);
    QWidget shown;
    ShownNotice notice;
    if (window) {
        shown.setWindowTitle(QStringLiteral("Stand-in program"));
        shown.setFixedSize(220, 120);
        shown.setAutoFillBackground(true);
        shown.setPalette(QPalette(Qt::darkMagenta));
        shown.installEventFilter(&notice);
        shown.show();
    }
    return QApplication::exec();
}
