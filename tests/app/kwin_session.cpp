#include "kwin_session.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>

#include <xcb/xcb.h>

#include "desktop_root.h"
#include "program_environment.h"

namespace quillmere::testing {
namespace {

using namespace std::chrono_literals;

// A listening socket at the given address; abstract when it starts with
// a zero byte.
int Listen(const std::string& address) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    std::memcpy(where.sun_path, address.data(), address.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + address.size());
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&where), length) != 0 ||
        listen(fd, 64) != 0) {
        if (fd >= 0) {
            close(fd);
        }
        return -1;
    }
    return fd;
}

bool OnBus(const std::string& sessionAddress, const char* name) {
    ChildProcess ask({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                      "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                      std::string("string:") + name},
                     {"DBUS_SESSION_BUS_ADDRESS=" + sessionAddress}, true);
    return ask.WaitForExit(5s) == 0 && ask.Stdout().find("boolean true") != std::string::npos;
}

}  // namespace

KWinSession::KWinSession(const std::string& sessionAddress,
                         const std::vector<Placement>& placements) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillmere-kwin-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("KWin session: cannot make a directory");
    }
    directory_ = pattern;
    sessionAddress_ = sessionAddress;
    if (sessionAddress_.empty()) {
        const std::string busSocket = directory_ + "/bus";
        sessionAddress_ = "unix:path=" + busSocket;
        bus_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                     "--address=" + sessionAddress_},
            std::vector<std::string>{});
        if (!WaitUntil([&] { return access(busSocket.c_str(), F_OK) == 0; })) {
            throw std::runtime_error("KWin session: dbus-daemon did not start");
        }
    }
    WriteRules(placements);
    WriteSettings();
    root_ = DesktopRoot::FromEnvironment();
    if (root_ && geteuid() != 0) {
        throw std::runtime_error("KWin session: KWin from " + root_->Path() +
                                 " needs root, for a mount namespace and chroot");
    }

    // The installed binary carries a file capability that containers may
    // not grant, and then does not start at all; a copy has none. Its name
    // must stay kwin_wayland: KWin's own Qt platform loads only under it.
    // The copy lies in this session's folder, which a root shares.
    const std::string installed =
        root_ ? root_->File("/usr/bin/kwin_wayland") : "/usr/bin/kwin_wayland";
    const std::filesystem::path binary = directory_ + "/bin/kwin_wayland";
    std::filesystem::create_directories(binary.parent_path());
    std::error_code copied;
    std::filesystem::copy_file(installed, binary, copied);
    if (copied) {
        throw std::runtime_error("KWin session: no " + installed + " (package kwin-wayland)");
    }

    {
        ChildProcess ask(InMountNamespace(root_ ? &*root_ : nullptr, {binary.string(), "--version"},
                                          {}, {directory_}),
                         {}, true);
        ask.WaitForExit(30s);
        std::smatch version;
        const std::string said = ask.Stdout();
        if (!std::regex_search(said, version, std::regex("kwin ([0-9]+)\\."))) {
            throw std::runtime_error("KWin session: kwin_wayland --version said \"" + said + "\"");
        }
        majorVersion_ = std::stoi(version[1]);
    }

    ClaimXDisplay();
    std::vector<std::string> command{binary.string(),
                                     "--virtual",
                                     "--width",
                                     "1280",
                                     "--height",
                                     "1024",
                                     "--socket",
                                     waylandDisplay_,
                                     "--no-lockscreen",
                                     "--no-global-shortcuts",
                                     "--no-kactivities",
                                     "--xwayland",
                                     "--xwayland-display",
                                     xDisplay_};
    for (const int fd : xListeners_) {
        command.insert(command.end(), {"--xwayland-fd", std::to_string(fd)});
    }
    if (root_) {
        // The script is loaded by its path in the build tree.
        command = InMountNamespace(&*root_, command, {}, {directory_, QUILLMERE_KWIN_SCRIPT_DIR});
    }
    // Its output goes to a file: KWin writes much, and would stop once a
    // pipe nobody reads were full.
    kwin_ = std::make_unique<ChildProcess>(
        WithOutputTo(LogPath(), command),
        std::vector<std::string>{"DBUS_SESSION_BUS_ADDRESS=" + sessionAddress_,
                                 "XDG_RUNTIME_DIR=" + directory_, "HOME=" + directory_,
                                 "XDG_CONFIG_HOME=" + directory_ + "/config", "DISPLAY",
                                 "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                 // For the tests' pointer only.
                                 "KWIN_WAYLAND_NO_PERMISSION_CHECKS=1"},
        false, xListeners_);
    // KWin holds the listening sockets now.
    for (const int fd : xListeners_) {
        close(fd);
    }
    xListeners_.clear();

    const std::string waylandSocket = WaylandSocket();
    if (!WaitUntil([&] { return OnBus(sessionAddress_, "org.kde.KWin"); }, 30s, 100ms) ||
        !WaitUntil([&] { return access(waylandSocket.c_str(), F_OK) == 0; }, 10s)) {
        throw std::runtime_error("KWin session: kwin_wayland did not start:\n" + Log());
    }
    // XWayland answers once its setup is done; until then the connection
    // waits in the socket's queue.
    xcb_connection_t* x = xcb_connect(xDisplay_.c_str(), nullptr);
    const bool xReady = xcb_connection_has_error(x) == 0;
    xcb_disconnect(x);
    if (!xReady) {
        throw std::runtime_error("KWin session: XWayland did not start:\n" + Log());
    }
}

KWinSession::~KWinSession() {
    kwin_.reset();
    bus_.reset();
    for (const int fd : xListeners_) {
        close(fd);
    }
    if (!xSocket_.empty()) {
        unlink(xSocket_.c_str());
    }
    if (!xLock_.empty()) {
        unlink(xLock_.c_str());
    }
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

std::string KWinSession::Log() const {
    std::ifstream file(LogPath());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> KWinSession::ClientEnvironment() const {
    return {"DBUS_SESSION_BUS_ADDRESS=" + sessionAddress_, "XDG_RUNTIME_DIR=" + directory_,
            "WAYLAND_DISPLAY=" + waylandDisplay_, "DISPLAY=" + xDisplay_,
            "XDG_SESSION_TYPE=wayland"};
}

void KWinSession::WriteRules(const std::vector<Placement>& placements) {
    std::filesystem::create_directories(directory_ + "/config");
    std::ofstream rules(directory_ + "/config/kwinrulesrc");
    std::string names;
    for (std::size_t i = 1; i <= placements.size(); ++i) {
        names += (i > 1 ? "," : "") + std::to_string(i);
    }
    rules << "[General]\ncount=" << placements.size() << "\nrules=" << names << "\n";
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const Placement& placement = placements[i];
        // Match 1 is an exact match; rule 2 forces the value.
        rules << "\n[" << i + 1 << "]\nDescription=" << placement.Class
              << "\nwmclass=" << placement.Class << "\nwmclassmatch=1\nposition=" << placement.Left
              << "," << placement.Top << "\npositionrule=2\n";
    }
}

// Every new window comes on top, as the tests open them: KWin 6 puts a
// window that may not take the focus below the active one.
void KWinSession::WriteSettings() {
    std::ofstream settings(directory_ + "/config/kwinrc");
    settings << "[Windows]\nFocusStealingPreventionLevel=0\n";
}

// The lock file claims the number against other X servers and other tests
// starting at the same time; the sockets are made here as a display manager
// would, at the path and in the abstract namespace.
void KWinSession::ClaimXDisplay() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        const std::string display = UnusedDisplay();
        const std::string number = display.substr(1);
        const std::string lock = "/tmp/.X" + number + "-lock";
        const int fd = open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0444);
        if (fd < 0) {
            continue;
        }
        char pid[16];
        const int length = std::snprintf(pid, sizeof pid, "%10d\n", static_cast<int>(getpid()));
        const bool written = write(fd, pid, static_cast<std::size_t>(length)) == length;
        close(fd);
        std::filesystem::create_directories("/tmp/.X11-unix");
        const std::string path = "/tmp/.X11-unix/X" + number;
        const int atPath = written ? Listen(path) : -1;
        const int abstract = atPath >= 0 ? Listen(std::string(1, '\0') + path) : -1;
        if (abstract >= 0) {
            xDisplay_ = display;
            xLock_ = lock;
            xSocket_ = path;
            xListeners_ = {atPath, abstract};
            return;
        }
        if (atPath >= 0) {
            close(atPath);
            unlink(path.c_str());
        }
        unlink(lock.c_str());
    }
    throw std::runtime_error("KWin session: no free X display");
}

}  // namespace quillmere::testing
