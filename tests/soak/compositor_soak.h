#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "core/desktop_types.h"
#include "soak_ledger.h"

namespace quillmere::soak {

// A native Wayland window the program's lines must name, where the
// compositor put it.
struct NativeWindow {
    std::unique_ptr<testing::ChildProcess> Process;
    TRect Frame;
    // How the class line begins for it.
    std::string ClassLine;
};

// One headless compositor session, as the soak under a compositor needs
// it.
class SoakCompositor {
  public:
    virtual ~SoakCompositor() = default;

    virtual std::string Name() const = 0;
    // The session bus, on which the accessibility bus is found too.
    virtual std::string SessionAddress() const = 0;
    // For the program, and for the windows of other programs.
    virtual std::vector<std::string> ProgramEnvironment() const = 0;
    virtual std::vector<std::string> ClientEnvironment() const = 0;
    // XWayland's display; this process can connect to it.
    virtual std::string XDisplay() const = 0;
    virtual void MovePointer(TPoint to) = 0;

    // The compositor's own figures, watched beside the program's.
    virtual std::vector<Watched> WatchedFigures() const = 0;
    virtual std::vector<long long> Figures() = 0;
    // Whether the compositor's side for the program is in place.
    virtual bool SideInPlace() = 0;

    // Opens a native window of this title and returns once it is shown.
    virtual NativeWindow OpenNativeWindow(const std::string& title) = 0;

    // What the compositor has written, to tell why a soak failed.
    virtual std::string Log() const = 0;
};

// The soak under a compositor: the program, X11 windows churned through
// XWayland, native ones churned by the program waylandWindows
// (quillmere_soak_wayland_windows), and the pointer moved through the
// compositor. Returns the exit status.
int RunCompositorSoak(SoakCompositor& compositor, const std::string& program,
                      const std::string& waylandWindows, double minutes, std::uint32_t seed);

}  // namespace quillmere::soak
