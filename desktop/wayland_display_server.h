#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace quillmere {

// The process that serves the session's Wayland display, as the kernel
// names it for the display's socket (SO_PEERCRED): a fact no other process
// can forge, unlike a bus name, which anyone may take while it is free.
// WAYLAND_DISPLAY may be a name in the runtime folder or an absolute path;
// nothing when the socket cannot be reached.
std::optional<pid_t> WaylandDisplayServer(const std::string& runtimeFolder,
                                          const std::string& waylandDisplay);

// Whether process is the display server or a child of it: Plasma's
// kwin_wayland_wrapper holds the socket and hands it to the KWin it starts.
bool IsDisplayServerOrItsChild(pid_t process, pid_t server);

// What a process runs, for messages: its executable's path, or "unknown".
std::string ExecutableOf(pid_t process);

// The parent of a process; nothing when it cannot be read.
std::optional<pid_t> ParentOf(pid_t process);

}  // namespace quillmere
