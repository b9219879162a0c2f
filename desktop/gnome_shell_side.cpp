// GNOME Shell's reporting part is an extension, which GNOME loads only when
// a session starts: the program can check that it runs, not put it there.
#include <chrono>
#include <thread>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QString>
#include <QVariantMap>

#include "desktop/compositor_side.h"
#include "desktop/gnome_shell_side.h"
#include "desktop/platform_desktop.h"

namespace quillmere {
namespace {

const QString kShellName = QStringLiteral("org.gnome.Shell");
constexpr int kAnswerMilliseconds = 5000;
// How long a Quillmere started with the session waits for the shell to
// finish loading its extensions, and how often it asks meanwhile.
constexpr auto kSettleWithin = std::chrono::seconds(10);
constexpr auto kAskEvery = std::chrono::milliseconds(100);

int StateOf(const QVariantMap& info) {
    // The shell gives the state as a double; anything else is no state.
    const QVariant state = info.value(QStringLiteral("state"));
    return state.metaType().id() == QMetaType::Double ? static_cast<int>(state.toDouble()) : -1;
}

std::string Named(const std::string& what) {
    return "the GNOME Shell extension " + std::string(kGnomeExtensionUuid) + " " + what;
}

const std::string kInstallAndLogIn =
    "run quillmere --install-gnome-extension, then log out and in again";

class GnomeShellSide final : public CompositorSide {
  public:
    explicit GnomeShellSide(QDBusConnection& bus) : bus_(bus) {}

    std::string BusName() const override { return kShellName.toStdString(); }

    std::string PartName() const override {
        return "the GNOME Shell extension " + std::string(kGnomeExtensionUuid);
    }

    void Start() override {
        const auto deadline = std::chrono::steady_clock::now() + kSettleWithin;
        QVariantMap info = Ask();
        while (IsSettling(info) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(kAskEvery);
            info = Ask();
        }
        const std::string problem = WhyNotRunning(info);
        if (!problem.empty()) {
            throw DesktopUnavailable(problem);
        }
    }

    // The extension stays in the shell; with the program's name gone from
    // the bus it sends nothing.
    void Stop() override {}

  private:
    QVariantMap Ask() {
        QDBusMessage ask = QDBusMessage::createMethodCall(
            kShellName, QStringLiteral("/org/gnome/Shell"),
            QStringLiteral("org.gnome.Shell.Extensions"), QStringLiteral("GetExtensionInfo"));
        ask << QString::fromLatin1(kGnomeExtensionUuid);
        const QDBusReply<QVariantMap> info = bus_.call(ask, QDBus::Block, kAnswerMilliseconds);
        if (!info.isValid()) {
            throw DesktopUnavailable("GNOME Shell does not answer on the session bus (" +
                                     info.error().message().toStdString() + ")");
        }
        return info.value();
    }

    QDBusConnection& bus_;
};

}  // namespace

bool IsSettling(const QVariantMap& info) {
    switch (static_cast<GnomeExtensionState>(StateOf(info))) {
        case GnomeExtensionState::Downloading:
        case GnomeExtensionState::Initialized:
        case GnomeExtensionState::Deactivating:
        case GnomeExtensionState::Activating:
            return true;
        default:
            return false;
    }
}

std::string WhyNotRunning(const QVariantMap& info) {
    if (info.isEmpty()) {
        return Named("is not loaded: " + kInstallAndLogIn);
    }
    switch (static_cast<GnomeExtensionState>(StateOf(info))) {
        case GnomeExtensionState::Active:
            return {};
        case GnomeExtensionState::Inactive:
        case GnomeExtensionState::Initialized:
        case GnomeExtensionState::Deactivating:
            return Named("is turned off: run quillmere --install-gnome-extension to turn it on");
        case GnomeExtensionState::Failed:
            return Named("failed to start (gnome-extensions info " +
                         std::string(kGnomeExtensionUuid) + " tells why): " + kInstallAndLogIn);
        case GnomeExtensionState::OutOfDate:
            return Named("does not suit this version of GNOME Shell: " + kInstallAndLogIn);
        case GnomeExtensionState::Downloading:
        case GnomeExtensionState::Activating:
            return Named("is still starting after " + std::to_string(kSettleWithin.count()) +
                         " s: try again, or " + kInstallAndLogIn);
        default:
            return Named("is not running: " + kInstallAndLogIn);
    }
}

std::unique_ptr<CompositorSide> MakeGnomeShellSide(QDBusConnection& bus) {
    return std::make_unique<GnomeShellSide>(bus);
}

}  // namespace quillmere
