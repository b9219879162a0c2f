/*
 * Starts and stops the processes that tests run against: a virtual X server, a window manager and
 * the program under test. Spawn forks and executes, and StopProcess ends and reaps. A session
 * starts the server first, learns its display number through a pipe, then starts openbox on that
 * display and polls until it has announced itself. ChildProcess keeps the exit status and, if
 * asked, the read end of a pipe on standard error. WaitUntil is the polling loop behind the waits
 * for openbox and for a program's exit.
 */
#include "x_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

#include <xcb/xcb.h>

namespace quillmere::testing {

namespace {

using namespace std::chrono_literals;

void StopProcess(pid_t pid) {
    // kill with 0 or -1 would signal the test's own process group or every process it may signal;
    // -1 is what a failed fork leaves behind.
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    // Gives the process about two seconds, 200 waits of 10 ms, to end by itself before it is
    // killed. Either way it is reaped, so no zombie stays.
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Reads the display number Xvfb writes once it accepts connections.
std::string ReadDisplayNumber(int fd) {
    std::string number;
    pollfd ready{fd, POLLIN, 0};
    // The ten seconds start anew for each byte. A timeout, the end of the pipe or a newline ends
    // the number, so "5\n" gives "5" and a server that dies early gives an empty string.
    while (poll(&ready, 1, 10000) > 0) {
        char c = 0;
        if (read(fd, &c, 1) != 1 || c == '\n') {
            break;
        }
        number += c;
    }
    return number;
}

bool WindowManagerIsRunning(const std::string& display) {
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    bool running = false;
    if (xcb_connection_has_error(connection) == 0) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const char name[] = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        if (atom != nullptr) {
            xcb_get_property_reply_t* property = xcb_get_property_reply(
                connection,
                xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
            // A window manager that follows the EWMH convention puts one window id, four bytes, in
            // this property on the root. Without one the length is 0.
            running = property != nullptr && xcb_get_property_value_length(property) == 4;
            std::free(property);
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
    return running;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            int stderrFd, int keepFd = -1) {
    const pid_t pid = fork();
    // The parent leaves here, with -1 if the fork failed. Everything below runs in the child, so
    // the test's own environment and descriptors stay as they are.
    if (pid != 0) {
        return pid;
    }
    // Ends with the test even if the test dies first.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    for (const std::string& entry : environment) {
        // Split at the first equals sign, so a value may contain more of them.
        const auto equals = entry.find('=');
        if (equals == std::string::npos) {
            unsetenv(entry.c_str());
        } else {
            setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
        }
    }
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(stderrFd >= 0 ? stderrFd : null, STDERR_FILENO);
    // Must come after the dup2 calls, since it closes the original of stderrFd. The child thus
    // also drops its copies of pipe ends that belong to the test.
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != keepFd) {
            close(fd);
        }
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails. _exit leaves out the exit handlers and buffered output
    // inherited from the test; WaitForExit reports 127.
    _exit(127);
}

}  // namespace

XSession::XSession(int width, int height) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        throw std::runtime_error("cannot make a pipe for Xvfb");
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // Without -noreset the server resets whenever its last client leaves,
    // and a client that connects during the reset is turned away.
    server_ = Spawn({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", screen,
                     "-nolisten", "tcp", "-noreset"},
                    {}, -1, pipeFds[1]);
    // While the test held a write end too, a server that died would not show as the end of the
    // pipe.
    close(pipeFds[1]);
    const std::string number = ReadDisplayNumber(pipeFds[0]);
    close(pipeFds[0]);
    if (number.empty()) {
        StopProcess(server_);
        throw std::runtime_error("Xvfb did not start");
    }
    display_ = ":" + number;

    windowManager_ = Spawn({"openbox", "--sm-disable"}, {"DISPLAY=" + display_}, -1);
    if (!WaitUntil([this] { return WindowManagerIsRunning(display_); })) {
        // The destructor does not run when the constructor throws, so both processes are stopped
        // by hand.
        StopProcess(windowManager_);
        StopProcess(server_);
        throw std::runtime_error("openbox did not start on " + display_);
    }
}

XSession::~XSession() {
    // In reverse order of starting, as the window manager is a client of the server.
    StopProcess(windowManager_);
    StopProcess(server_);
}

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& environment,
                           bool captureStderr) {
    // Without capture both stay -1, which Spawn turns into /dev/null.
    int pipeFds[2] = {-1, -1};
    if (captureStderr && pipe(pipeFds) != 0) {
        throw std::runtime_error("cannot make a pipe for standard error");
    }
    pid_ = Spawn({path}, environment, pipeFds[1]);
    if (captureStderr) {
        close(pipeFds[1]);
        stderrPipe_ = pipeFds[0];
    }
}

ChildProcess::~ChildProcess() {
    // Once the status is known the process has been reaped and its id may belong to another one,
    // so it must not be signalled.
    if (status_ < 0) {
        StopProcess(pid_);
    }
    if (stderrPipe_ >= 0) {
        close(stderrPipe_);
    }
}

int ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
    WaitUntil(
        [this] {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                // A signal is told apart as in a shell: exit code 3 gives 3, death by SIGKILL
                // gives 128 + 9 = 137. The stored status lets later calls return at once.
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            return status_ >= 0;
        },
        timeout);
    return status_;
}

std::string ChildProcess::Stderr() {
    std::string text;
    char buffer[512];
    ssize_t count = 0;
    // Blocks until the last write end is closed. What was read is gone from the pipe, so a second
    // call returns only what came after.
    while (stderrPipe_ >= 0 && (count = read(stderrPipe_, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tried before the clock, so it runs at least once even with a timeout of
    // zero, and once more after the last sleep.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(interval);
    }
    return true;
}

}  // namespace quillmere::testing
