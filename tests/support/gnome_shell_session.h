#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QDBusConnection>
#include <QVariantMap>

#include "child_process.h"
#include "desktop_root.h"

namespace quillmere::testing {

// GNOME Shell, headless on a virtual 1280x1024 monitor, in a session of
// the test's own: its own session bus, a stand-in system bus, and HOME and
// the XDG folders in a temporary directory. New windows are centred in
// the work area, so that a test knows where a window lands. This machine's
// shell, or the one in the root that QUILLMERE_DESKTOP_ROOT names (see
// DesktopRoot).
class GnomeShellSession {
  public:
    struct Options {
        // The extension is installed and enabled before the shell starts.
        bool WithExtension = true;
        // XWayland, in a mount namespace of the shell's own so that the
        // display it picks cannot clash with another X server's socket.
        bool WithXWayland = true;
        // The executables the installed extension may talk to, as the
        // installer lists them in its programs.json.
        std::vector<std::string> Programs;
    };

    static constexpr int kScreenWidth = 1280;
    static constexpr int kScreenHeight = 1024;

    explicit GnomeShellSession(const Options& options);
    ~GnomeShellSession();
    GnomeShellSession(const GnomeShellSession&) = delete;
    GnomeShellSession& operator=(const GnomeShellSession&) = delete;

    // Entries for ChildProcess that put a program into this session.
    const std::vector<std::string>& Environment() const { return environment_; }
    const std::string& Directory() const { return directory_; }
    // XWayland's display and its authority file; empty without XWayland.
    const std::string& XDisplay() const { return xDisplay_; }
    const std::string& XAuthority() const { return xAuthority_; }
    pid_t ShellPid() const { return shell_->Pid(); }
    std::string ShellLog() const;

    QDBusConnection Bus() const;
    // The unique name behind org.gnome.Shell.
    QString ShellOwner() const;
    // org.gnome.Shell.Extensions' answer for the uuid; empty when unknown.
    QVariantMap ExtensionInfo(const QString& uuid) const;
    void EnableExtension(const QString& uuid, bool enable) const;

    // Ends the shell and starts it again on the same settings and folders,
    // as logging out and in again does.
    void LogInAgain();

    // Moves the pointer in one motion, as a person's mouse would, through
    // Mutter's remote desktop interface.
    void MovePointerTo(int x, int y);
    // Presses and lets go the left button where the pointer is.
    void Click();
    // Sets or clears Shift on the virtual keyboard.
    void HoldShift(bool down);

  private:
    void Start(const Options& options);
    void Stop();
    // A shell that replaces takes the name from an owner the bus has not
    // yet let go of.
    void StartShell(bool replace = false);
    void EndShell();
    // From gnome-shell --version, of the shell that runs.
    int ShellMajorVersion() const;
    QString RemoteDesktopSession();
    void WaitForShell();
    void WaitForExtensions();
    void FindXWayland();

    std::string directory_;
    std::string busName_;
    std::vector<std::string> environment_;
    std::optional<DesktopRoot> root_;
    std::unique_ptr<ChildProcess> sessionBus_;
    std::unique_ptr<ChildProcess> systemBus_;
    std::unique_ptr<ChildProcess> shell_;
    bool withXWayland_ = true;
    // The folders the shell sees at their own paths inside a root.
    std::vector<std::string> shared_;
    bool takesReplace_ = true;
    std::string xDisplay_;
    std::string xAuthority_;
    QString remoteSession_;
    int pointerX_ = -1;
    int pointerY_ = -1;
};

}  // namespace quillmere::testing
