#pragma once

#include <memory>
#include <string>

class QDBusConnection;

namespace quillmere {

// What differs between Wayland compositors: how the part that reports the
// window under the pointer is put into the compositor, and taken out again.
// The reports themselves arrive the same way from every compositor (see
// compositor_window_reports.xml).
class CompositorSide {
  public:
    virtual ~CompositorSide() = default;

    // The compositor's well-known bus name; only its owner may report.
    virtual std::string BusName() const = 0;

    // The part, in words for the user: "KWin's script".
    virtual std::string PartName() const = 0;

    // Puts the reporting part into the compositor, replacing one left over
    // from an earlier run. Throws DesktopUnavailable with a message fit for
    // the user when it cannot.
    virtual void Start() = 0;

    // The first report has arrived: what the part needed to start may go.
    virtual void FirstReportArrived() {}

    // Takes it out again. Safe to call more than once, and from the exit
    // path of the quit signals on the main thread.
    virtual void Stop() = 0;
};

// One per compositor, each in its own desktop/<compositor>_side.cpp.
std::unique_ptr<CompositorSide> MakeKWinSide(QDBusConnection& bus);
std::unique_ptr<CompositorSide> MakeGnomeShellSide(QDBusConnection& bus);

}  // namespace quillmere
