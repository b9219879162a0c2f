#include "x11_accessibility_bus.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QString>

namespace quillmere::testing {
namespace {

using namespace std::chrono_literals;

const QString kConnectionName = QStringLiteral("quillmere-accessibility-session");

}  // namespace

AccessibilityBus::AccessibilityBus(const std::string& display) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillmere-a11y-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("accessibility bus: cannot make a directory");
    }
    directory_ = pattern;
    const std::string socket = directory_ + "/session";
    sessionAddress_ = "unix:path=" + socket;
    session_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{QUILLMERE_SESSION_BUS_SCRIPT},
        // The launcher keeps the screen reader's switch in GSettings; held in
        // memory, it never reaches the settings of whoever runs the tests.
        std::vector<std::string>{"QUILLMERE_BUS_DIR=" + directory_, "DISPLAY=" + display,
                                 "XDG_RUNTIME_DIR=" + directory_,
                                 "XDG_CONFIG_HOME=" + directory_ + "/config",
                                 "GSETTINGS_BACKEND=memory", "DBUS_SESSION_BUS_ADDRESS"});
    if (!WaitUntil([&] { return access(socket.c_str(), F_OK) == 0; })) {
        throw std::runtime_error(
            "accessibility bus: dbus-daemon did not start "
            "(is the package dbus-daemon installed?)");
    }
}

AccessibilityBus::~AccessibilityBus() {
    QDBusConnection::disconnectFromBus(kConnectionName);
    session_.reset();
    // The launcher ends its accessibility bus, and with it the registry,
    // when the session goes; it is waited for so that nothing outlives the
    // test, and nothing writes into the directory once it is removed.
    if (launcher_ > 0 && !WaitUntil([&] { return kill(launcher_, 0) != 0; }, 5s)) {
        kill(launcher_, SIGKILL);
    }
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

void AccessibilityBus::EnableScreenReader() {
    QDBusConnection session =
        QDBusConnection::connectToBus(QString::fromStdString(sessionAddress_), kConnectionName);
    // Starts the accessibility bus through the session's activation.
    QDBusMessage set = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    set << QStringLiteral("org.a11y.Status") << QStringLiteral("ScreenReaderEnabled")
        << QVariant::fromValue(QDBusVariant(true));
    const QDBusMessage reply = session.call(set, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        throw std::runtime_error("accessibility bus: " + reply.errorMessage().toStdString() +
                                 " (is the package at-spi2-core installed?)");
    }
    const QDBusMessage owner = session.call(
        QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetConnectionUnixProcessID"))
        << QStringLiteral("org.a11y.Bus"));
    if (!owner.arguments().isEmpty()) {
        launcher_ = static_cast<pid_t>(owner.arguments().front().toUInt());
    }
}

}  // namespace quillmere::testing
