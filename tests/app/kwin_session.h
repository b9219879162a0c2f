#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "desktop_root.h"

namespace quillmere::testing {

// KWin as a Plasma Wayland session runs it, headless: on the virtual
// backend with one 1280x1024 output, on a D-Bus session of its own, with
// XWayland on a free display whose sockets this object makes. Fake input is
// open to every client, for the tests' pointer. Ends with this object.
// This machine's KWin, or the one in the root that QUILLMERE_DESKTOP_ROOT
// names (see DesktopRoot), which then needs the test to run as root.
class KWinSession {
  public:
    // Where KWin puts the frame of every window of a class, whatever the
    // window asks for: a window rule, as a user would set one.
    struct Placement {
        std::string Class;
        int Left;
        int Top;
    };

    // On the session bus given, or on one of its own when none is. Throws
    // std::runtime_error, naming what is missing, when KWin does not come
    // up.
    explicit KWinSession(const std::string& sessionAddress = {},
                         const std::vector<Placement>& placements = {});
    ~KWinSession();
    KWinSession(const KWinSession&) = delete;
    KWinSession& operator=(const KWinSession&) = delete;

    const std::string& SessionAddress() const { return sessionAddress_; }
    const std::string& RuntimeDirectory() const { return directory_; }
    const std::string& WaylandDisplay() const { return waylandDisplay_; }
    std::string WaylandSocket() const { return directory_ + "/" + waylandDisplay_; }
    const std::string& XDisplay() const { return xDisplay_; }
    pid_t KWinPid() const { return kwin_->Pid(); }
    // 5 or 6: KWin 6 no longer tells scripts an X11 window's id.
    int MajorVersion() const { return majorVersion_; }

    // For a client of this session: its bus, runtime folder and both
    // displays.
    std::vector<std::string> ClientEnvironment() const;

    // What KWin has written so far, its scripts' print() included.
    std::string Log() const;

  private:
    void ClaimXDisplay();
    void WriteRules(const std::vector<Placement>& placements);
    void WriteSettings();
    std::string LogPath() const { return directory_ + "/kwin.log"; }

    std::string directory_;
    std::string sessionAddress_;
    std::string waylandDisplay_ = "wayland-quillmere";
    std::string xDisplay_;
    std::string xLock_;
    std::string xSocket_;
    std::vector<int> xListeners_;
    int majorVersion_ = 0;
    std::optional<DesktopRoot> root_;
    std::unique_ptr<ChildProcess> bus_;
    std::unique_ptr<ChildProcess> kwin_;
};

}  // namespace quillmere::testing
