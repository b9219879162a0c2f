#include "window_report_receiver.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <stdexcept>

namespace quillmere::testing {
namespace {

const QString kName = QStringLiteral("example.quillmere.Quillmere");
const QString kPath = QStringLiteral("/example/quillmere/Quillmere");
const QString kInterface = QStringLiteral("example.quillmere.WindowReports1");

}  // namespace

WindowReportReceiver::WindowReportReceiver(const std::string& busAddress, std::uint32_t processId)
    : connectionName_(QStringLiteral("quillmere-report-receiver")),
      bus_(QDBusConnection::connectToBus(QString::fromStdString(busAddress), connectionName_)),
      processId_(processId) {
    if (!bus_.isConnected() || !bus_.registerService(kName) ||
        !bus_.registerVirtualObject(kPath, this, QDBusConnection::SingleNode)) {
        throw std::runtime_error("report receiver: cannot own " + kName.toStdString() + ": " +
                                 bus_.lastError().message().toStdString());
    }
}

WindowReportReceiver::~WindowReportReceiver() {
    bus_.unregisterObject(kPath);
    bus_.unregisterService(kName);
    QDBusConnection::disconnectFromBus(connectionName_);
}

bool WindowReportReceiver::WaitFor(const std::function<bool()>& condition,
                                   std::chrono::milliseconds timeout) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeout.count()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

QVariantMap WindowReportReceiver::Next(std::chrono::milliseconds timeout) {
    const std::size_t before = reports_.size();
    if (!WaitFor([&] { return reports_.size() > before; }, timeout)) {
        return {};
    }
    return reports_[before];
}

void WindowReportReceiver::Settle() {
    // A report is sent while KWin handles the move, before the move's
    // round trip ends; one that had been sent would be here by now. A
    // ping to KWin's connection makes sure of that: the bus delivers in order.
    QDBusMessage ping = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.KWin"), QStringLiteral("/KWin"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    bus_.call(ping, QDBus::Block, 5000);
    QCoreApplication::processEvents();
}

QString WindowReportReceiver::introspect(const QString&) const {
    return {};
}

bool WindowReportReceiver::handleMessage(const QDBusMessage& message,
                                         const QDBusConnection& connection) {
    if (message.interface() != kInterface) {
        return false;
    }
    if (message.member() == QStringLiteral("ProcessId")) {
        connection.send(message.createReply(QVariant::fromValue(processId_)));
        return true;
    }
    if (message.member() == QStringLiteral("Report") && message.arguments().size() == 1) {
        const QVariant argument = message.arguments().front();
        reports_.push_back(argument.canConvert<QDBusArgument>()
                               ? qdbus_cast<QVariantMap>(argument.value<QDBusArgument>())
                               : argument.toMap());
        return true;
    }
    return false;
}

}  // namespace quillmere::testing
