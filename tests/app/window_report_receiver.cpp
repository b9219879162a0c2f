/*
 * Receives Report calls on a private D-Bus connection and keeps their maps in order of arrival.
 * The constructor connects, registers the object and then, if asked, requests the well-known name;
 * the destructor takes these back. Calls reach handleMessage as Qt processes events, which
 * WaitFor, Next and Settle make it do, so the list grows while a test waits in them.
 */
#include "window_report_receiver.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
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

// Each receiver a connection of its own, so that a test may hold several.
QString NextConnectionName() {
    // Qt finds connections by name, and connecting under a name in use would return the existing
    // connection, so each number is used once.
    static int count = 0;
    return QStringLiteral("quillmere-report-receiver-%1").arg(++count);
}

}  // namespace

WindowReportReceiver::WindowReportReceiver(const std::string& busAddress, Name name)
    : connectionName_(NextConnectionName()),
      bus_(QDBusConnection::connectToBus(QString::fromStdString(busAddress), connectionName_)) {
    // The object is in place before the name is requested, so whoever sees the name appear can
    // already call it.
    if (!bus_.isConnected() ||
        !bus_.registerVirtualObject(kPath, this, QDBusConnection::SingleNode)) {
        throw std::runtime_error("report receiver: cannot serve " + kPath.toStdString() + ": " +
                                 bus_.lastError().message().toStdString());
    }
    if (name == Name::NotOwned) {
        return;
    }
    const auto registered = bus_.interface()->registerService(
        kName,
        name == Name::Queued ? QDBusConnectionInterface::QueueService
                             : QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::DontAllowReplacement);
    // A queued request passes with any valid reply, since waiting is an expected result.
    // Name::Owned must get the name at once: if another connection holds it, the reply is valid
    // but not ServiceRegistered, and this throws.
    if (!registered.isValid() ||
        (name == Name::Owned &&
         registered.value() != QDBusConnectionInterface::ServiceRegistered)) {
        throw std::runtime_error("report receiver: cannot own " + kName.toStdString() + ": " +
                                 bus_.lastError().message().toStdString());
    }
}

WindowReportReceiver::~WindowReportReceiver() {
    bus_.unregisterObject(kPath);
    // Also withdraws a request that is still queued.
    bus_.unregisterService(kName);
    QDBusConnection::disconnectFromBus(connectionName_);
}

bool WindowReportReceiver::OwnsName() const {
    // Asks the bus for the present owner, so a queued receiver turns from false to true once the
    // name passes to it.
    return bus_.interface()->serviceOwner(kName).value() == bus_.baseService();
}

bool WindowReportReceiver::WaitFor(const std::function<bool()>& condition,
                                   std::chrono::milliseconds timeout) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // zero timeout.
    while (!condition()) {
        if (clock.elapsed() > timeout.count()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

QVariantMap WindowReportReceiver::Next(std::chrono::milliseconds timeout) {
    // Reports already delivered are passed over. With three kept and two more arriving together,
    // this returns reports_[3], the earlier of the two.
    const std::size_t before = reports_.size();
    if (!WaitFor([&] { return reports_.size() > before; }, timeout)) {
        return {};
    }
    return reports_[before];
}

void WindowReportReceiver::Settle(const QString& peer) {
    // A report is sent while the compositor handles the move, before the
    // move's round trip ends; one that had been sent would be here by now,
    // and the ping's answer comes after it.
    QDBusMessage ping = QDBusMessage::createMethodCall(
        peer, QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.Peer"),
        QStringLiteral("Ping"));
    // A blocking call runs no event loop; reports that come in meanwhile wait until processEvents
    // hands them to handleMessage.
    bus_.call(ping, QDBus::Block, 5000);
    QCoreApplication::processEvents();
}

QString WindowReportReceiver::introspect(const QString&) const {
    return {};
}

bool WindowReportReceiver::handleMessage(const QDBusMessage& message,
                                         const QDBusConnection& connection) {
    // Returning false leaves the message to Qt as unhandled.
    if (message.interface() != kInterface) {
        return false;
    }
    if (message.member() == QStringLiteral("Report") && message.arguments().size() == 1) {
        // As the program's generated adaptor does: a caller that waits for
        // an answer gets one, and holds no call open.
        if (message.isReplyRequired()) {
            connection.send(message.createReply());
        }
        const QVariant argument = message.arguments().front();
        // A map may arrive still marshalled, as a QDBusArgument, and has to be unpacked by the
        // cast. Otherwise toMap applies, and a value that is no map is kept as an empty report.
        reports_.push_back(argument.canConvert<QDBusArgument>()
                               ? qdbus_cast<QVariantMap>(argument.value<QDBusArgument>())
                               : argument.toMap());
        // The report is stored first, so the handler already finds it in Reports().
        if (onReport_) {
            onReport_(message.service(), reports_.back());
        }
        return true;
    }
    return false;
}

}  // namespace quillmere::testing
