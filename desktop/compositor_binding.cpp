/*
 * Ties a compositor's part, the receiver of its reports and the desktop that answers from them
 * into one lifetime. Construction sets up the receiver and then starts the part; reports are
 * accepted from then on, even before Watch supplies handlers. The first report ends the wait that
 * Watch may have begun.
 */
#include "desktop/compositor_binding.h"

#include <cstdlib>
#include <optional>
#include <utility>

#include "desktop/wayland_display_server.h"

namespace quillmere {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    // A null pointer must not reach std::string, so an unset variable reads as empty.
    return value != nullptr ? value : "";
}

std::optional<pid_t> DisplayServer(CompositorBinding::Owner owner) {
    if (owner == CompositorBinding::Owner::Unchecked) {
        return std::nullopt;
    }
    const auto server =
        WaylandDisplayServer(Environment("XDG_RUNTIME_DIR"), Environment("WAYLAND_DISPLAY"));
    if (!server) {
        throw DesktopUnavailable("the Wayland display cannot be reached, so no compositor can be "
                                 "told apart from a process that took its bus name");
    }
    return server;
}

}  // namespace

CompositorBinding::CompositorBinding(std::unique_ptr<CompositorSide> side, QDBusConnection bus,
                                     Owner owner, DesktopQueries* xwayland)
    : desktop_(xwayland), side_(std::move(side)) {
    // The receiver first: the part reports as soon as it is in.
    receiver_ = std::make_unique<CompositorReceiver>(
        bus, QString::fromStdString(side_->BusName()), DisplayServer(owner),
        [this](const CompositorReport& report) { OnReport(report); },
        [this](const std::string& message) {
            // Handlers are empty until Watch, so a loss before then is not handed on.
            if (handlers_.Gone) {
                handlers_.Gone(message);
            }
        });
    try {
        side_->Start();
    } catch (...) {
        // It may have got halfway.
        side_->Stop();
        // A constructor that throws gets no destructor call, so the part must be stopped here.
        throw;
    }
}

CompositorBinding::~CompositorBinding() {
    // Runs before the members are destroyed, so the receiver still exists while the part is
    // stopped.
    side_->Stop();
}

void CompositorBinding::Watch(Handlers handlers) {
    handlers_ = std::move(handlers);
    // The first report may precede Watch; then no wait is needed, and Reported is called only for
    // later ones.
    if (reported_) {
        return;
    }
    firstReportWait_ = std::make_unique<QTimer>();
    firstReportWait_->setSingleShot(true);
    QObject::connect(firstReportWait_.get(), &QTimer::timeout, [this] {
        if (!reported_ && handlers_.Silent) {
            handlers_.Silent(side_->PartName() + " sent nothing within " +
                             std::to_string(kFirstReportWithin.count() / 1000) +
                             " s of the program's start");
        }
    });
    firstReportWait_->start(kFirstReportWithin);
}

void CompositorBinding::OnReport(const CompositorReport& report) {
    // The desktop takes the report before Reported is called, so a handler that asks it at once
    // gets the new answer.
    desktop_.Accept(report);
    if (!reported_) {
        reported_ = true;
        // Destroying the timer cancels the wait; before Watch there is none and this does nothing.
        firstReportWait_.reset();
        side_->FirstReportArrived();
    }
    if (handlers_.Reported) {
        handlers_.Reported();
    }
}

}  // namespace quillmere
