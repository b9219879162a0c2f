#pragma once

#include <memory>

#include <QDBusConnection>

#include "app/qt_compositors.h"
#include "desktop/compositor_desktop.h"
#include "desktop/compositor_receiver.h"
#include "desktop/platform_desktop.h"

namespace quillmere::app {

// Everything the program holds while a compositor answers for the desktop:
// the receiver on the program's bus name, the compositor's side put in, and
// the desktop the core asks. The side is taken out when this ends, also
// when SIGINT or SIGTERM has ended the loop.
class CompositorBinding {
  public:
    // xwayland, which may be null, is the X11 binding on XWayland's display.
    // onGone is called when the compositor leaves the bus. Throws
    // DesktopUnavailable, with a message fit for the user, when the
    // program's bus name is taken or the side cannot be put in; nothing is
    // left behind then.
    CompositorBinding(const CompositorEntry& entry, QDBusConnection bus, DesktopQueries* xwayland,
                      DesktopLostHandler onGone);
    ~CompositorBinding();
    CompositorBinding(const CompositorBinding&) = delete;
    CompositorBinding& operator=(const CompositorBinding&) = delete;

    DesktopQueries& Desktop() { return desktop_; }

  private:
    CompositorDesktop desktop_;
    std::unique_ptr<CompositorReceiver> receiver_;
    std::unique_ptr<CompositorSide> side_;
};

}  // namespace quillmere::app
