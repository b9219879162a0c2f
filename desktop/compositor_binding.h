#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QDBusConnection>
#include <QTimer>

#include "desktop/compositor_desktop.h"
#include "desktop/compositor_receiver.h"
#include "desktop/compositor_side.h"
#include "desktop/platform_desktop.h"

namespace quillmere {

// Everything the program holds while a compositor answers for the desktop:
// the receiver on the program's bus name, the compositor's part put in, and
// the desktop the core asks. A report's way to the lines runs through here:
// the receiver checks it, the desktop takes it, and the program is told to
// look at once. The part is taken out when this ends, also when a quit
// signal has ended the loop.
class CompositorBinding {
  public:
    // How long the compositor's part may take to send its first report,
    // counted from Watch, before the program gives up on it.
    static constexpr std::chrono::milliseconds kFirstReportWithin{3000};

    // Whose word is taken as the compositor's.
    enum class Owner {
        // The owner of the compositor's bus name, only when it serves the
        // session's Wayland display (or is its child).
        MustServeTheDisplay,
        // Any owner: a stand-in compositor in a test.
        Unchecked,
    };

    struct Handlers {
        // A report was taken: the desktop's answer may have changed.
        std::function<void()> Reported;
        // The compositor left the session bus.
        DesktopLostHandler Gone;
        // The part sent nothing within kFirstReportWithin of Watch.
        DesktopLostHandler Silent;
    };

    // xwayland, which may be null, is the X11 binding on XWayland's display.
    // Throws DesktopUnavailable, with a message fit for the user, when the
    // program's bus name is taken, the compositor's owner is not the
    // display's server, or the part cannot be put in; nothing is left
    // behind then.
    CompositorBinding(std::unique_ptr<CompositorSide> side, QDBusConnection bus, Owner owner,
                      DesktopQueries* xwayland);
    ~CompositorBinding();
    CompositorBinding(const CompositorBinding&) = delete;
    CompositorBinding& operator=(const CompositorBinding&) = delete;

    // Starts handing on what happens, once the program can take it (its
    // event loop and window exist), and the wait for the first report.
    void Watch(Handlers handlers);

    DesktopQueries& Desktop() { return desktop_; }

  private:
    void OnReport(const CompositorReport& report);

    CompositorDesktop desktop_;
    std::unique_ptr<CompositorSide> side_;
    std::unique_ptr<CompositorReceiver> receiver_;
    Handlers handlers_;
    std::unique_ptr<QTimer> firstReportWait_;
    bool reported_ = false;
};

}  // namespace quillmere
