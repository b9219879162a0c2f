#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include "core/compositor_report.h"
#include "desktop/platform_desktop.h"

class QDBusServiceWatcher;

namespace quillmere {

// Owns the program's bus name and takes the compositor's reports on it
// (compositor_window_reports.xml). Only the unique name that owns the
// compositor's well-known name may report, and only when the bus names as
// its process the one that serves the Wayland display (or its child): a
// name is anyone's to take while it is free, the display's socket is not.
// A call from anyone else, and a report that does not pass CheckReport, is
// dropped without a trace.
class CompositorReceiver : public QObject, protected QDBusContext {
    Q_OBJECT

  public:
    static constexpr const char* kBusName = "example.quillmere.Quillmere";
    static constexpr const char* kObjectPath = "/example/quillmere/Quillmere";

    using ReportHandler = std::function<void(const CompositorReport&)>;

    // displayServer is the process that serves the Wayland display; nothing
    // leaves the owner unchecked, for a stand-in compositor in a test.
    // Throws DesktopUnavailable, with a message fit for the user, when the
    // program's name is taken (another Quillmere runs), the compositor's
    // name has no owner, or its owner is not the display's server. onGone is
    // called once, with such a message, when the compositor's name loses its
    // owner.
    CompositorReceiver(QDBusConnection bus, const QString& compositorName,
                       std::optional<pid_t> displayServer, ReportHandler onReport,
                       DesktopLostHandler onGone);
    ~CompositorReceiver() override;

  public Q_SLOTS:
    // Called by the generated adaptor.
    void Report(const QVariantMap& report);

  private:
    void OnOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

    QDBusConnection bus_;
    QString compositorName_;
    QString compositorOwner_;
    ReportHandler onReport_;
    DesktopLostHandler onGone_;
    QDBusServiceWatcher* watcher_ = nullptr;
    bool ownsName_ = false;
};

}  // namespace quillmere
