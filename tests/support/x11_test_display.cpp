#include "x11_test_display.h"

#include "x11_test_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quillmere::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kStartTimeout = 15s;

[[noreturn]] void Fail(const std::string& message) {
    throw std::runtime_error("test display: " + message);
}

// Starts a program whose output is of no interest; it dies with the tests.
pid_t Spawn(std::vector<std::string> arguments, const std::string& display, int keepOpen) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        Fail(std::string("fork: ") + std::strerror(errno));
    }
    if (child > 0) {
        return child;
    }
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) {
        _exit(127);
    }
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != keepOpen) {
            close(fd);
        }
    }
    if (!display.empty()) {
        setenv("DISPLAY", display.c_str(), 1);
    }
    execvp(argv[0], argv.data());
    _exit(127);
}

void Stop(pid_t& process, int signal) {
    if (process <= 0) {
        return;
    }
    kill(process, signal);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (waitpid(process, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(process, SIGKILL);
            waitpid(process, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(5ms);
    }
    process = -1;
}

}  // namespace

TestDisplay::TestDisplay(WindowManager manager, int screens, int width, int height) {
    StartServer(screens, width, height);
    if (manager != WindowManager::None) {
        StartWindowManager(manager);
    }
}

TestDisplay::~TestDisplay() {
    probe_.reset();
    Stop(windowManager_, SIGTERM);
    Stop(server_, SIGTERM);
}

void TestDisplay::KillServer() {
    if (server_ > 0) {
        kill(server_, SIGKILL);
    }
}

// Xvfb picks a free display itself and writes its number to the pipe once
// it accepts connections.
void TestDisplay::StartServer(int screens, int width, int height) {
    int ready[2];
    if (pipe(ready) != 0) {
        Fail(std::string("pipe: ") + std::strerror(errno));
    }
    const std::string size = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> arguments{"Xvfb",      "-displayfd", std::to_string(ready[1]),
                                       "-nolisten", "tcp",        "-noreset"};
    for (int screen = 0; screen < screens; ++screen) {
        arguments.insert(arguments.end(), {"-screen", std::to_string(screen), size});
    }
    server_ = Spawn(arguments, "", ready[1]);
    close(ready[1]);

    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (number.empty() || number.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd waiting{ready[0], POLLIN, 0};
        char buffer[16];
        ssize_t got = 0;
        if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0 ||
            (got = read(ready[0], buffer, sizeof buffer)) <= 0) {
            close(ready[0]);
            Stop(server_, SIGKILL);
            Fail("Xvfb did not start (is the package xvfb installed?)");
        }
        number.append(buffer, static_cast<std::size_t>(got));
    }
    close(ready[0]);
    number.pop_back();
    name_ = ":" + number;
}

void TestDisplay::StartWindowManager(WindowManager manager) {
    std::vector<std::string> arguments;
    if (manager == WindowManager::Metacity) {
        // Settings from the schemas' defaults, whatever the user running the
        // tests has chosen.
        arguments = {"env", "GSETTINGS_BACKEND=memory", "metacity", "--sm-disable"};
    } else {
        arguments = {"openbox", "--sm-disable"};
        // The packaged configuration, whatever the user running the tests has.
        if (access("/etc/xdg/openbox/rc.xml", R_OK) == 0) {
            arguments.insert(arguments.end(), {"--config-file", "/etc/xdg/openbox/rc.xml"});
        }
    }
    windowManager_ = Spawn(arguments, name_, -1);
    WaitForWindowManager(manager == WindowManager::Metacity ? "metacity" : "openbox");
}

// The window manager is ready once it frames a window. It announces itself
// earlier than that, and a window shown in between may never be managed, so
// the probe is shown again until it is. The probe's connection stays open:
// a later client would otherwise be given the same window ids while the
// window manager may still be forgetting the probe.
void TestDisplay::WaitForWindowManager(const std::string& name) {
    probe_ = std::make_unique<TestClient>(name_);
    xcb_connection_t* connection = probe_->Raw();
    const xcb_atom_t wmState = probe_->Atom("WM_STATE");
    const xcb_window_t probe = probe_->CreateHidden();

    bool managed = false;
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (!managed && std::chrono::steady_clock::now() < deadline) {
        xcb_map_window(connection, probe);
        for (int i = 0; i < 20 && !managed; ++i) {
            xcb_get_property_reply_t* reply = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, probe, wmState, XCB_ATOM_ANY, 0, 2),
                nullptr);
            managed = reply != nullptr && reply->type != XCB_ATOM_NONE;
            std::free(reply);
            if (!managed) {
                std::this_thread::sleep_for(10ms);
            }
        }
    }
    if (!managed) {
        Fail(name + " did not start (is the package " + name + " installed?)");
    }
    probe_->Destroy(probe);
    probe_->WaitForEmptyDesktop();
}

}  // namespace quillmere::testing
