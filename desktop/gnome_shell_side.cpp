// GNOME Shell's reporting part is an extension, which GNOME loads only when
// a session starts: the program can check that it runs, not put it there.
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

std::string Named(const std::string& what) {
    return "the GNOME Shell extension " + std::string(kGnomeExtensionUuid) + " " + what;
}

const std::string kInstallAndLogIn =
    "run quillmere --install-gnome-extension, then log out and in again";

class GnomeShellSide final : public CompositorSide {
  public:
    explicit GnomeShellSide(QDBusConnection& bus) : bus_(bus) {}

    std::string BusName() const override { return kShellName.toStdString(); }

    void Start() override {
        QDBusMessage ask = QDBusMessage::createMethodCall(
            kShellName, QStringLiteral("/org/gnome/Shell"),
            QStringLiteral("org.gnome.Shell.Extensions"), QStringLiteral("GetExtensionInfo"));
        ask << QString::fromLatin1(kGnomeExtensionUuid);
        const QDBusReply<QVariantMap> info = bus_.call(ask, QDBus::Block, kAnswerMilliseconds);
        if (!info.isValid()) {
            throw DesktopUnavailable("GNOME Shell does not answer on the session bus (" +
                                     info.error().message().toStdString() + ")");
        }
        const std::string problem = WhyNotRunning(info.value());
        if (!problem.empty()) {
            throw DesktopUnavailable(problem);
        }
    }

    // The extension stays in the shell; with the program's name gone from
    // the bus it sends nothing.
    void Stop() override {}

  private:
    QDBusConnection& bus_;
};

}  // namespace

std::string WhyNotRunning(const QVariantMap& info) {
    if (info.isEmpty()) {
        return Named("is not loaded: " + kInstallAndLogIn);
    }
    // The shell gives the state as a double; anything else is no state.
    const QVariant state = info.value(QStringLiteral("state"));
    const int number =
        state.metaType().id() == QMetaType::Double ? static_cast<int>(state.toDouble()) : -1;
    switch (static_cast<GnomeExtensionState>(number)) {
        case GnomeExtensionState::Active:
            return {};
        case GnomeExtensionState::Inactive:
        case GnomeExtensionState::Initialized:
            return Named("is turned off: run quillmere --install-gnome-extension to turn it on");
        case GnomeExtensionState::Failed:
            return Named("failed to start (gnome-extensions info " +
                         std::string(kGnomeExtensionUuid) + " tells why): " + kInstallAndLogIn);
        case GnomeExtensionState::OutOfDate:
            return Named("does not suit this version of GNOME Shell: " + kInstallAndLogIn);
        default:
            return Named("is not running: " + kInstallAndLogIn);
    }
}

std::unique_ptr<CompositorSide> MakeGnomeShellSide(QDBusConnection& bus) {
    return std::make_unique<GnomeShellSide>(bus);
}

}  // namespace quillmere
