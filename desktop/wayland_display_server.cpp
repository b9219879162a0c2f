/*
 * Finds which process serves a Wayland socket and how another process relates to it. The server's
 * pid comes from connecting to the socket and asking the kernel for its peer; parents and
 * executables are read from /proc. Failures give an empty optional or "unknown", not an exception
 * of their own.
 */
#include "desktop/wayland_display_server.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace quillmere {

std::optional<pid_t> WaylandDisplayServer(const std::string& runtimeFolder,
                                          const std::string& waylandDisplay) {
    const std::string name = waylandDisplay.empty() ? "wayland-0" : waylandDisplay;
    const std::string path = name.front() == '/' ? name : runtimeFolder + "/" + name;
    sockaddr_un address{};
    // A path that fills sun_path would leave no room for the closing zero, which the copy below
    // includes.
    if (path.front() != '/' || path.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<pid_t> server;
    // For a listening socket the kernel reports the process that called listen, which need not be
    // the one that accepts clients.
    ucred credentials{};
    socklen_t length = sizeof credentials;
    // The connection is closed at once: the server sees a client come and
    // go, and is asked nothing.
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
        credentials.pid > 0) {
        server = credentials.pid;
    }
    close(fd);
    return server;
}

std::optional<pid_t> ParentOf(pid_t process) {
    // A process that has ended leaves the text empty, so no bracket is found and the answer is
    // nothing.
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // "pid (name) state ppid …", where the name may hold anything.
    const std::size_t nameEnd = text.rfind(')');
    // Searching from the end matters: in "42 (a) b) S 7" the first bracket would give "b" as the
    // state, the last gives parent 7.
    if (nameEnd == std::string::npos) {
        return std::nullopt;
    }
    char state = 0;
    long parent = 0;
    if (std::sscanf(text.c_str() + nameEnd + 1, " %c %ld", &state, &parent) != 2 || parent <= 0) {
        return std::nullopt;
    }
    return static_cast<pid_t>(parent);
}

// Only one generation is looked at, so a grandchild of the server does not count. An unreadable
// parent compares unequal to any pid.
bool IsDisplayServerOrItsChild(pid_t process, pid_t server) {
    return process > 0 && (process == server || ParentOf(process) == server);
}

std::string ExecutableOf(pid_t process) {
    std::error_code error;
    const auto path =
        std::filesystem::read_symlink("/proc/" + std::to_string(process) + "/exe", error);
    return error ? std::string("unknown") : path.string();
}

}  // namespace quillmere
