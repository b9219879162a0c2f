#include "desktop/compositor_receiver.h"

#include <utility>

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>

#include "compositor_reports_adaptor.h"
#include "desktop/compositor_report_fields.h"
#include "desktop/wayland_display_server.h"

namespace quillmere {
namespace {

std::string Process(pid_t process) {
    return "process " + std::to_string(process) + ", " + ExecutableOf(process);
}

std::string SquattedMessage(const std::string& name, pid_t owner, pid_t displayServer) {
    const std::string holder = owner > 0 ? Process(owner) : "a process the bus does not name";
    return name + " is held by " + holder +
           ", not by the compositor that serves the Wayland display (" + Process(displayServer) +
           ")";
}

}  // namespace

CompositorReceiver::CompositorReceiver(QDBusConnection bus, const QString& compositorName,
                                       std::optional<pid_t> displayServer, ReportHandler onReport,
                                       DesktopLostHandler onGone)
    : bus_(std::move(bus)),
      compositorName_(compositorName),
      onReport_(std::move(onReport)),
      onGone_(std::move(onGone)) {
    if (!bus_.isConnected()) {
        throw DesktopUnavailable("the session bus cannot be reached");
    }
    // Watched before the owner is asked, so that no change falls between.
    watcher_ = new QDBusServiceWatcher(compositorName_, bus_,
                                       QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            &CompositorReceiver::OnOwnerChanged);
    compositorOwner_ = bus_.interface()->serviceOwner(compositorName_).value();
    if (compositorOwner_.isEmpty()) {
        throw DesktopUnavailable(compositorName_.toStdString() +
                                 " does not answer on the session bus");
    }
    if (displayServer) {
        const pid_t owner =
            static_cast<pid_t>(bus_.interface()->servicePid(compositorOwner_).value());
        if (!IsDisplayServerOrItsChild(owner, *displayServer)) {
            throw DesktopUnavailable(SquattedMessage(compositorName_.toStdString(), owner,
                                                     *displayServer));
        }
    }

    new WindowReports1Adaptor(this);
    if (!bus_.registerObject(QString::fromLatin1(kObjectPath), this,
                             QDBusConnection::ExportAdaptors)) {
        throw DesktopUnavailable(std::string("cannot serve ") + kObjectPath +
                                 " on the session bus");
    }
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> registered =
        bus_.interface()->registerService(QString::fromLatin1(kBusName),
                                          QDBusConnectionInterface::DontQueueService,
                                          QDBusConnectionInterface::DontAllowReplacement);
    if (!registered.isValid() ||
        registered.value() != QDBusConnectionInterface::ServiceRegistered) {
        bus_.unregisterObject(QString::fromLatin1(kObjectPath));
        const QString holder = bus_.interface()->serviceOwner(QString::fromLatin1(kBusName));
        const auto pid = static_cast<pid_t>(bus_.interface()->servicePid(holder).value());
        throw DesktopUnavailable(std::string("the bus name ") + kBusName + " is taken by " +
                                 (pid > 0 ? Process(pid) : "another connection") +
                                 ", most likely another Quillmere");
    }
    ownsName_ = true;
}

CompositorReceiver::~CompositorReceiver() {
    if (ownsName_) {
        bus_.interface()->unregisterService(QString::fromLatin1(kBusName));
    }
    bus_.unregisterObject(QString::fromLatin1(kObjectPath));
}

void CompositorReceiver::Report(const QVariantMap& report) {
    if (!calledFromDBus() || compositorOwner_.isEmpty() ||
        message().service() != compositorOwner_) {
        return;
    }
    if (const auto checked = CheckReport(FieldsOf(report))) {
        onReport_(*checked);
    }
}

void CompositorReceiver::OnOwnerChanged(const QString& name, const QString& oldOwner,
                                        const QString& newOwner) {
    if (name != compositorName_ || oldOwner != compositorOwner_ || compositorOwner_.isEmpty()) {
        return;
    }
    // A compositor that comes back is a new one, without the reporting part:
    // the old one is gone either way.
    compositorOwner_.clear();
    (void)newOwner;
    if (onGone_) {
        onGone_(compositorName_.toStdString() + " has left the session bus");
    }
}

}  // namespace quillmere
