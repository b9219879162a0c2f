/*
 * Starts programs for the tests with fork and exec, collects their exit status and standard error,
 * and polls for conditions. A status_ below zero means the child has not been reaped: WaitForExit
 * fills it in, and the destructor stops the child only while it is still unset. Standard error
 * comes through a pipe whose read end the object owns.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace quillmere::testing {

namespace {

using namespace std::chrono_literals;

void StopProcess(pid_t pid) {
    // kill() with 0 or -1 would signal a whole group or every process it may reach, and a failed
    // fork leaves -1 here.
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    // Up to 200 rounds of 10 ms give the child about two seconds to end on SIGTERM before it is
    // killed.
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        std::this_thread::sleep_for(10ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            int stderrFd) {
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    // Ends with the test even if the test dies first.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    for (const std::string& entry : environment) {
        // Split at the first equals sign, so "A=b=c" sets A to "b=c".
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
    // Only after the dup2 calls, which have already copied what the child keeps onto 0 to 2.
    for (int fd = 3; fd < 1024; ++fd) {
        close(fd);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when exec fails. _exit skips the exit handlers and stdio buffers copied from
    // the test process.
    _exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& environment,
                           bool captureStderr) {
    int pipeFds[2] = {-1, -1};
    if (captureStderr && pipe(pipeFds) != 0) {
        throw std::runtime_error("cannot make a pipe for standard error");
    }
    pid_ = Spawn({path}, environment, pipeFds[1]);
    if (captureStderr) {
        // The parent's copy of the write end must go, or Stderr would never read an end of file.
        close(pipeFds[1]);
        stderrPipe_ = pipeFds[0];
    }
}

ChildProcess::~ChildProcess() {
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
                // A death by signal becomes 128 plus its number, so SIGTERM (15) gives 143. A
                // later call finds nothing to reap and keeps this value.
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
    while (stderrPipe_ >= 0 && (count = read(stderrPipe_, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tried before the deadline is looked at, so it runs at least once, even with
    // a timeout of zero.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(interval);
    }
    return true;
}

}  // namespace quillmere::testing
