#include "gnome_shell_session.h"

#include <dirent.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>

namespace quillmere::testing {
namespace {

using namespace std::chrono_literals;

namespace fs = std::filesystem;

const QString kShellName = QStringLiteral("org.gnome.Shell");
const QString kRemoteDesktopName = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString kRemoteSessionInterface = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");
// The evdev code of the left Shift key.
constexpr unsigned kLeftShift = 42;
// A shell on a busy two-core machine takes a while.
constexpr auto kShellStart = 60s;

std::string ConnectionName(const std::string& directory) {
    return "quillmere-gnome-" + fs::path(directory).filename().string();
}

int RunToEnd(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
    ChildProcess child(command, environment);
    return child.WaitForExit(30s);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> CommandLineOf(pid_t pid) {
    const std::string raw = ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
    std::vector<std::string> args;
    std::string arg;
    for (char c : raw) {
        if (c == '\0') {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += c;
        }
    }
    return args;
}

// X servers' lock files that name the process: a shell that is ended
// leaves those of its XWayland behind.
void RemoveLocksOf(pid_t pid) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator("/tmp", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".X", 0) == 0 && name.size() > 7 &&
            name.compare(name.size() - 5, 5, "-lock") == 0 &&
            std::atoi(ReadFile(entry.path().string()).c_str()) == pid) {
            fs::remove(entry.path(), error);
        }
    }
}

pid_t ParentOf(pid_t pid) {
    // The fourth field of stat; the second, the name, is in parentheses.
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream rest(stat.substr(close + 2));
    char state = 0;
    pid_t parent = -1;
    rest >> state >> parent;
    return parent;
}

}  // namespace

GnomeShellSession::GnomeShellSession(const Options& options) {
    if (geteuid() != 0) {
        throw std::runtime_error(
            "GNOME Shell session: needs root, for a mount namespace of its own");
    }
    std::string pattern = (fs::temp_directory_path() / "quillmere-gnome-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("GNOME Shell session: cannot make a directory");
    }
    directory_ = pattern;
    try {
        root_ = DesktopRoot::FromEnvironment();
        Start(options);
    } catch (...) {
        Stop();
        throw;
    }
}

void GnomeShellSession::Start(const Options& options) {
    static std::atomic<int> sessions{0};
    busName_ = "quillmere-gnome-" + std::to_string(getpid()) + "-" + std::to_string(sessions++);
    const std::string sessionBus = "unix:path=" + directory_ + "/session-bus";
    const std::string systemBus = "unix:path=" + directory_ + "/system-bus";
    environment_ = {
        "HOME=" + directory_,
        "XDG_RUNTIME_DIR=" + directory_,
        "XDG_CONFIG_HOME=" + directory_ + "/config",
        "XDG_DATA_HOME=" + directory_ + "/data",
        "XDG_CACHE_HOME=" + directory_ + "/cache",
        "DBUS_SESSION_BUS_ADDRESS=" + sessionBus,
        "DBUS_SYSTEM_BUS_ADDRESS=" + systemBus,
        "WAYLAND_DISPLAY=" + busName_,
        "XDG_SESSION_TYPE=wayland",
        "XDG_CURRENT_DESKTOP=GNOME",
        "NO_AT_BRIDGE=1",
        "DISPLAY",
        "XAUTHORITY",
        "GSETTINGS_BACKEND",
    };
    if (root_) {
        // The gnome-shell a program finds is the one that runs, as on a
        // desktop with one shell installed.
        const fs::path wrapper = fs::path(directory_) / "bin/gnome-shell";
        fs::create_directories(wrapper.parent_path());
        std::ofstream(wrapper) << "#!/bin/sh\nexec chroot '" << root_->Path()
                               << "' /usr/bin/gnome-shell \"$@\"\n";
        fs::permissions(wrapper, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        environment_.push_back("PATH=" + wrapper.parent_path().string() + ":" +
                               (path != nullptr ? path : "/usr/bin:/bin"));
    }
    sessionBus_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                 "--address=" + sessionBus},
        environment_);
    // The shell asks the system bus for logind, accounts and the like; a
    // second session daemon answers that none of them is there.
    systemBus_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                 "--address=" + systemBus},
        environment_);
    if (!WaitUntil([&] {
            return access((directory_ + "/session-bus").c_str(), F_OK) == 0 &&
                   access((directory_ + "/system-bus").c_str(), F_OK) == 0;
        })) {
        throw std::runtime_error("GNOME Shell session: dbus-daemon did not start");
    }

    auto gsettings = [&](const std::string& schema, const std::string& key,
                         const std::string& value) {
        if (RunToEnd({"gsettings", "set", schema, key, value}, environment_) != 0) {
            throw std::runtime_error("GNOME Shell session: gsettings set " + schema + " " + key +
                                     " failed");
        }
    };
    gsettings("org.gnome.mutter", "center-new-windows", "true");
    // A window minimised or closed is gone at once, as the tests expect,
    // whatever a version's animations are.
    gsettings("org.gnome.desktop.interface", "enable-animations", "false");
    if (options.WithExtension) {
        // GNOME 45 and later load only the module form, 43 and 44 only the
        // legacy one.
        const fs::path extension = fs::path(QUILLMERE_GNOME_EXTENSION_DIR) /
                                   (ShellMajorVersion() >= 45 ? "module" : "legacy") /
                                   QUILLMERE_GNOME_EXTENSION_UUID;
        const fs::path extensions = fs::path(directory_) / "data/gnome-shell/extensions";
        fs::create_directories(extensions);
        const fs::path installed = extensions / extension.filename();
        fs::copy(extension, installed, fs::copy_options::recursive);
        // As the installer lists them.
        std::ofstream programs(installed / "programs.json");
        programs << "[";
        for (std::size_t i = 0; i < options.Programs.size(); ++i) {
            programs << (i > 0 ? ", " : "") << "\"" << options.Programs[i] << "\"";
        }
        programs << "]\n";
        gsettings("org.gnome.shell", "enabled-extensions",
                  std::string("['") + QUILLMERE_GNOME_EXTENSION_UUID + "']");
    }

    withXWayland_ = options.WithXWayland;
    // Inside a root the extension looks for the listed programs where they
    // lie outside, to compare them with what a process runs.
    shared_ = {directory_};
    for (const std::string& program : options.Programs) {
        shared_.push_back(fs::path(program).parent_path().string());
    }
    // GNOME 51 refuses --replace on any command line.
    takesReplace_ = RunToEnd({"gnome-shell", "--replace", "--version"}, environment_) == 0;
    StartShell();
}

int GnomeShellSession::ShellMajorVersion() const {
    ChildProcess ask({"gnome-shell", "--version"}, environment_, true);
    std::smatch version;
    const std::string said = (ask.WaitForExit(30s), ask.Stdout());
    if (!std::regex_search(said, version, std::regex("GNOME Shell ([0-9]+)"))) {
        throw std::runtime_error("GNOME Shell session: gnome-shell --version said \"" + said +
                                 "\" (is gnome-shell installed?)");
    }
    return std::stoi(version[1]);
}

void GnomeShellSession::StartShell(bool replace) {
    // Inside a root, by its path: the PATH given leads to the wrapper.
    std::vector<std::string> shell{
        root_ ? "/usr/bin/gnome-shell" : "gnome-shell",
        "--headless",
        "--wayland",
        "--virtual-monitor",
        std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight),
        "--wayland-display",
        busName_};
    if (replace) {
        shell.push_back("--replace");
    }
    // In the shell's own mount namespace XWayland's sockets go to a folder
    // of its own, so that the display it picks cannot clash with another X
    // server's socket.
    std::string setup;
    if (withXWayland_) {
        setup =
            "mkdir -p -m 1777 \"$root/tmp/.X11-unix\" &&\n"
            "    mount -t tmpfs quillmere \"$root/tmp/.X11-unix\" || exit 125";
    } else {
        shell.push_back("--no-x11");
    }
    shell_ = std::make_unique<ChildProcess>(
        WithOutputTo(directory_ + "/shell.log",
                     InMountNamespace(root_ ? &*root_ : nullptr, shell, setup, shared_)),
        environment_);
    WaitForShell();
    if (withXWayland_) {
        xDisplay_.clear();
        FindXWayland();
        environment_.push_back("DISPLAY=" + xDisplay_);
        environment_.push_back("XAUTHORITY=" + xAuthority_);
    }
    WaitForExtensions();
}

void GnomeShellSession::LogInAgain() {
    // The remote desktop session and the pointer's place go with the shell.
    remoteSession_.clear();
    pointerX_ = pointerY_ = -1;
    EndShell();
    // The bus frees the shell's name a moment after the process ends, and a
    // shell started before then refuses to run; on a loaded machine the
    // bus has been seen to hold it for longer than any wait, so the next
    // shell replaces the owner if it is still there, where it can.
    WaitUntil([&] { return !Bus().interface()->isServiceRegistered(kShellName).value(); },
              takesReplace_ ? 5s : kShellStart, 50ms);
    if (withXWayland_) {
        environment_.resize(environment_.size() - 2);
    }
    StartShell(takesReplace_);
}

GnomeShellSession::~GnomeShellSession() {
    Stop();
}

void GnomeShellSession::Stop() {
    if (!remoteSession_.isEmpty()) {
        Bus().call(QDBusMessage::createMethodCall(kRemoteDesktopName, remoteSession_,
                                                  kRemoteSessionInterface, QStringLiteral("Stop")),
                   QDBus::Block, 2000);
    }
    QDBusConnection::disconnectFromBus(QString::fromStdString(ConnectionName(directory_)));
    EndShell();
    systemBus_.reset();
    sessionBus_.reset();
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
}

void GnomeShellSession::EndShell() {
    if (!shell_) {
        return;
    }
    const pid_t pid = shell_->Pid();
    shell_.reset();
    RemoveLocksOf(pid);
}

std::string GnomeShellSession::ShellLog() const {
    return ReadFile(directory_ + "/shell.log");
}

QDBusConnection GnomeShellSession::Bus() const {
    return QDBusConnection::connectToBus(
        QString::fromStdString("unix:path=" + directory_ + "/session-bus"),
        QString::fromStdString(ConnectionName(directory_)));
}

QString GnomeShellSession::ShellOwner() const {
    const QDBusReply<QString> owner = Bus().interface()->serviceOwner(kShellName);
    return owner.isValid() ? owner.value() : QString();
}

QVariantMap GnomeShellSession::ExtensionInfo(const QString& uuid) const {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kShellName, QStringLiteral("/org/gnome/Shell"),
        QStringLiteral("org.gnome.Shell.Extensions"), QStringLiteral("GetExtensionInfo"));
    call << uuid;
    const QDBusReply<QVariantMap> reply = Bus().call(call, QDBus::Block, 5000);
    return reply.isValid() ? reply.value() : QVariantMap();
}

void GnomeShellSession::EnableExtension(const QString& uuid, bool enable) const {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kShellName, QStringLiteral("/org/gnome/Shell"),
        QStringLiteral("org.gnome.Shell.Extensions"),
        enable ? QStringLiteral("EnableExtension") : QStringLiteral("DisableExtension"));
    call << uuid;
    const QDBusReply<bool> reply = Bus().call(call, QDBus::Block, 5000);
    if (!reply.isValid() || !reply.value()) {
        throw std::runtime_error("GNOME Shell session: cannot enable or disable " +
                                 uuid.toStdString());
    }
}

void GnomeShellSession::WaitForShell() {
    const bool answering = WaitUntil(
        [&] {
            if (shell_->WaitForExit(0ms) != -1) {
                return true;
            }
            // The remote desktop interface comes last among those the
            // tests need, once the shell has set up its stage; both names
            // owned by this shell, not by one logged out of.
            const auto ownedByShell = [&](const QString& name) {
                const QDBusReply<uint> owner = Bus().interface()->servicePid(name);
                return owner.isValid() && static_cast<pid_t>(owner.value()) == shell_->Pid();
            };
            // GNOME 45 and later export the shell's own object a second or
            // two after taking its name.
            QDBusMessage version = QDBusMessage::createMethodCall(
                kShellName, QStringLiteral("/org/gnome/Shell"),
                QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
            version << kShellName << QStringLiteral("ShellVersion");
            return ownedByShell(kShellName) && ownedByShell(kRemoteDesktopName) &&
                   access((directory_ + "/" + busName_).c_str(), F_OK) == 0 &&
                   Bus().call(version, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
        },
        kShellStart, 50ms);
    if (!answering || shell_->WaitForExit(0ms) != -1) {
        throw std::runtime_error(
            "GNOME Shell session: the shell did not start (is gnome-shell "
            "installed?); its log:\n" +
            ShellLog());
    }
}

// GNOME 45 and later load extensions one by one after the shell has
// started; a session counts as logged in once each enabled extension that
// is installed has left the states on the way.
void GnomeShellSession::WaitForExtensions() {
    ChildProcess ask({"gsettings", "get", "org.gnome.shell", "enabled-extensions"}, environment_,
                     true);
    ask.WaitForExit(30s);
    const std::string enabled = ask.Stdout();
    const fs::path installed = fs::path(directory_) / "data/gnome-shell/extensions";
    std::vector<QString> uuids;
    const std::regex quoted("'([^']+)'");
    for (auto it = std::sregex_iterator(enabled.begin(), enabled.end(), quoted);
         it != std::sregex_iterator(); ++it) {
        if (fs::exists(installed / (*it)[1].str())) {
            uuids.push_back(QString::fromStdString((*it)[1].str()));
        }
    }
    // On the way: DOWNLOADING 5, INITIALIZED 6, DEACTIVATING 7 and
    // ACTIVATING 8; and GNOME 48 marks an extension ERROR (3) while it
    // loads, until it sets the outcome, telling a real error by its text.
    const auto settled = [](const QVariantMap& info) {
        const int state = info.value(QStringLiteral("state")).toInt();
        return state == 1 || state == 2 || state == 4 ||
               (state == 3 && !info.value(QStringLiteral("error")).toString().isEmpty());
    };
    const bool loaded = WaitUntil(
        [&] {
            for (const QString& uuid : uuids) {
                if (!settled(ExtensionInfo(uuid))) {
                    return false;
                }
            }
            return true;
        },
        kShellStart, 50ms);
    if (!loaded) {
        throw std::runtime_error(
            "GNOME Shell session: the shell did not load its extensions; its log:\n" + ShellLog());
    }
}

void GnomeShellSession::FindXWayland() {
    const bool found = WaitUntil(
        [&] {
            DIR* proc = opendir("/proc");
            if (proc == nullptr) {
                return false;
            }
            while (dirent* entry = readdir(proc)) {
                const pid_t pid = std::atoi(entry->d_name);
                if (pid <= 0 || ParentOf(pid) != shell_->Pid()) {
                    continue;
                }
                const std::vector<std::string> args = CommandLineOf(pid);
                if (args.size() < 2 || fs::path(args[0]).filename() != "Xwayland") {
                    continue;
                }
                xDisplay_ = args[1];
                for (size_t i = 2; i + 1 < args.size(); ++i) {
                    if (args[i] == "-auth") {
                        xAuthority_ = args[i + 1];
                    }
                }
            }
            closedir(proc);
            return !xDisplay_.empty();
        },
        kShellStart, 50ms);
    if (!found) {
        throw std::runtime_error("GNOME Shell session: XWayland did not start; the shell's log:\n" +
                                 ShellLog());
    }
}

QString GnomeShellSession::RemoteDesktopSession() {
    if (!remoteSession_.isEmpty()) {
        return remoteSession_;
    }
    const QDBusReply<QDBusObjectPath> created = Bus().call(
        QDBusMessage::createMethodCall(
            kRemoteDesktopName, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
            QStringLiteral("org.gnome.Mutter.RemoteDesktop"), QStringLiteral("CreateSession")),
        QDBus::Block, 5000);
    if (!created.isValid()) {
        throw std::runtime_error("GNOME Shell session: no remote desktop session: " +
                                 created.error().message().toStdString());
    }
    remoteSession_ = created.value().path();
    const QDBusMessage started =
        Bus().call(QDBusMessage::createMethodCall(kRemoteDesktopName, remoteSession_,
                                                  kRemoteSessionInterface, QStringLiteral("Start")),
                   QDBus::Block, 5000);
    if (started.type() != QDBusMessage::ReplyMessage) {
        throw std::runtime_error("GNOME Shell session: the remote desktop session did not start: " +
                                 started.errorMessage().toStdString());
    }
    return remoteSession_;
}

void GnomeShellSession::MovePointerTo(int x, int y) {
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) {
        throw std::invalid_argument("GNOME Shell session: the pointer stays on the screen");
    }
    const QString session = RemoteDesktopSession();
    auto move = [&](double dx, double dy) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kRemoteDesktopName, session, kRemoteSessionInterface,
                                           QStringLiteral("NotifyPointerMotionRelative"));
        call << dx << dy;
        const QDBusMessage reply = Bus().call(call, QDBus::Block, 5000);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            throw std::runtime_error("GNOME Shell session: the pointer did not move: " +
                                     reply.errorMessage().toStdString());
        }
    };
    // Absolute motion wants a screen cast stream; relative motion does not.
    // The first moves pin the pointer to the bottom-right corner, away from
    // the hot corner's barrier, and from there every position is known.
    // One way at a time: after one long diagonal move GNOME 51 left the
    // pointer on the top edge.
    if (pointerX_ < 0) {
        move(10 * kScreenWidth, 0);
        move(0, 10 * kScreenHeight);
        pointerX_ = kScreenWidth - 1;
        pointerY_ = kScreenHeight - 1;
    }
    move(x - pointerX_, y - pointerY_);
    pointerX_ = x;
    pointerY_ = y;
}

void GnomeShellSession::Click() {
    constexpr int kLeftButton = 0x110;  // BTN_LEFT
    for (const bool pressed : {true, false}) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            kRemoteDesktopName, RemoteDesktopSession(), kRemoteSessionInterface,
            QStringLiteral("NotifyPointerButton"));
        call << kLeftButton << pressed;
        const QDBusMessage reply = Bus().call(call, QDBus::Block, 5000);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            throw std::runtime_error("GNOME Shell session: the button was not pressed: " +
                                     reply.errorMessage().toStdString());
        }
    }
}

void GnomeShellSession::HoldShift(bool down) {
    QDBusMessage call = QDBusMessage::createMethodCall(kRemoteDesktopName, RemoteDesktopSession(),
                                                       kRemoteSessionInterface,
                                                       QStringLiteral("NotifyKeyboardKeycode"));
    call << kLeftShift << down;
    const QDBusMessage reply = Bus().call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        throw std::runtime_error("GNOME Shell session: Shift was not pressed: " +
                                 reply.errorMessage().toStdString());
    }
}

}  // namespace quillmere::testing
