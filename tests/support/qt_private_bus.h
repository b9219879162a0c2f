#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace quillmere::testing {

// A D-Bus session bus of the test's own, in a temporary folder; it ends with
// this object. Needs a QCoreApplication.
class PrivateBus {
  public:
    // Throws std::runtime_error when dbus-daemon does not come up.
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // For DBUS_SESSION_BUS_ADDRESS.
    const QString& Address() const { return address_; }

    // A new connection of its own, as another program's; the name only
    // tells them apart in messages. All end with this object.
    QDBusConnection Connect(const QString& name);

  private:
    QTemporaryDir directory_;
    QProcess daemon_;
    QString address_;
    QStringList connections_;
};

}  // namespace quillmere::testing
