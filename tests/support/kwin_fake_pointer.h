#pragma once

#include <string>

struct wl_display;
struct org_kde_kwin_fake_input;

namespace quillmere::testing {

// Moves KWin's own pointer, the one its scripts see, through KWin's
// fake-input protocol. KWin offers the protocol to any client only when it
// was started with KWIN_WAYLAND_NO_PERMISSION_CHECKS=1, as the tests do.
// (A pointer moved on XWayland stays inside XWayland.)
class KWinFakePointer {
  public:
    // The Wayland socket, as an absolute path. Throws std::runtime_error
    // when KWin cannot be reached or offers no fake input.
    explicit KWinFakePointer(const std::string& socketPath);
    ~KWinFakePointer();
    KWinFakePointer(const KWinFakePointer&) = delete;
    KWinFakePointer& operator=(const KWinFakePointer&) = delete;

    // Returns once KWin has handled the move.
    void MoveTo(double x, double y);
    // A left click where the pointer is.
    void Click();

  private:
    void RoundTrip();

    wl_display* display_ = nullptr;
    org_kde_kwin_fake_input* input_ = nullptr;
};

}  // namespace quillmere::testing
