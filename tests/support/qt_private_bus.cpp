/*
 * Runs a dbus-daemon as a child process and opens connections to it. The constructor blocks until
 * the daemon has printed its address, so Connect can be used as soon as the object exists. The
 * destructor closes the connections by their remembered names before it stops the daemon.
 */
#include "qt_private_bus.h"

#include <stdexcept>

namespace quillmere::testing {

PrivateBus::PrivateBus() {
    if (!directory_.isValid()) {
        throw std::runtime_error("no temporary folder for the bus");
    }
    daemon_.setProgram(QStringLiteral("dbus-daemon"));
    daemon_.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                          QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1"),
                          QStringLiteral("--address=unix:path=") + directory_.path() +
                              QStringLiteral("/bus")});
    daemon_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    daemon_.start();
    // The address is printed once the bus listens.
    while (!daemon_.canReadLine()) {
        // Turns false early if the program is missing or exits.
        if (!daemon_.waitForReadyRead(10000)) {
            throw std::runtime_error("dbus-daemon did not start");
        }
    }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    for (const QString& name : connections_) {
        QDBusConnection::disconnectFromBus(name);
    }
    daemon_.terminate();
    if (!daemon_.waitForFinished(5000)) {
        daemon_.kill();
        daemon_.waitForFinished();
    }
}

// The list's length before the append keeps names unique: "a" asked for twice gives
// "a-<folder>-0", then "a-<folder>-1".
QDBusConnection PrivateBus::Connect(const QString& name) {
    // Qt hands out an existing connection of the same name, even one to a
    // bus that has ended.
    connections_ << QStringLiteral("%1-%2-%3")
                        .arg(name, directory_.path())
                        .arg(connections_.size());
    return QDBusConnection::connectToBus(address_, connections_.constLast());
}

}  // namespace quillmere::testing
