/*
 * Starts a program with fork and exec, collects its output through pipes and makes sure it is gone
 * when its ChildProcess is. The constructor makes the pipes and calls Spawn; from then on
 * WaitForExit, Stdout and Stderr move whatever the pipes hold into strings by way of Drain. A
 * status_ of -1 means the child has not been reaped yet, which tells the destructor whether to
 * stop it.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace quillmere::testing {

namespace {

using namespace std::chrono_literals;

void StopProcess(pid_t pid) {
    // To kill, 0 or a negative number means a whole group of processes, not one child.
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    // Allows 200 waits of 10 ms, about two seconds, for an orderly end before SIGKILL. The last
    // waitpid can block, as SIGKILL cannot be ignored, and it leaves no zombie.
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
            int stdoutFd, int stderrFd, const std::vector<int>& inherited) {
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    // Ends with the test even if the test dies first.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    for (const std::string& entry : environment) {
        // Only the first equals sign splits the entry, so "A=b=c" sets A to "b=c".
        const auto equals = entry.find('=');
        if (equals == std::string::npos) {
            unsetenv(entry.c_str());
        } else {
            setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
        }
    }
    const int null = open("/dev/null", O_RDWR);
    // The standard streams must be in place before the loop below closes the descriptors they are
    // copied from. A stream without a pipe gets /dev/null.
    dup2(null, STDIN_FILENO);
    dup2(stdoutFd >= 0 ? stdoutFd : null, STDOUT_FILENO);
    dup2(stderrFd >= 0 ? stderrFd : null, STDERR_FILENO);
    for (int fd = 3; fd < 1024; ++fd) {
        if (std::find(inherited.begin(), inherited.end(), fd) == inherited.end()) {
            close(fd);
        }
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails. _exit skips the exit handlers and buffered output that the
    // child copied from the test; 127 is the shell's status for a command not found.
    _exit(127);
}

// A pipe whose reading end never blocks; {-1, -1} when not wanted.
std::pair<int, int> OutputPipe(bool wanted) {
    int fds[2] = {-1, -1};
    if (!wanted) {
        return {-1, -1};
    }
    if (pipe(fds) != 0) {
        throw std::runtime_error("cannot make a pipe for the output");
    }
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    return {fds[0], fds[1]};
}

void ReadAvailable(int fd, std::string& into) {
    char buffer[4096];
    for (;;) {
        // A missing pipe counts as end of file. An empty pipe gives an error other than EINTR,
        // which ends the loop too, so only an interrupted read is tried again.
        const ssize_t count = fd >= 0 ? read(fd, buffer, sizeof buffer) : 0;
        if (count > 0) {
            into.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            return;
        }
    }
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command,
                           const std::vector<std::string>& environment, bool captureOutput,
                           const std::vector<int>& inherited) {
    const auto [outRead, outWrite] = OutputPipe(captureOutput);
    const auto [errRead, errWrite] = OutputPipe(captureOutput);
    pid_ = Spawn(command, environment, outWrite, errWrite, inherited);
    if (captureOutput) {
        // While the test held a writing end, the reading end would never report end of file.
        close(outWrite);
        close(errWrite);
    }
    stdoutPipe_ = outRead;
    stderrPipe_ = errRead;
}

ChildProcess::~ChildProcess() {
    // Once reaped, the process id may belong to another process, so it must not be signalled.
    if (status_ < 0) {
        StopProcess(pid_);
    }
    for (const int fd : {stdoutPipe_, stderrPipe_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

int ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
    WaitUntil(
        [this] {
            // A child that fills a pipe would never end.
            Drain();
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                // A child ended by a signal reports 128 plus its number, as shells do: SIGTERM,
                // 15, gives 143. The status is kept, so later calls return it although waitpid no
                // longer knows the child.
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            return status_ >= 0;
        },
        timeout);
    return status_;
}

std::string ChildProcess::Stdout() {
    Drain();
    return stdout_;
}

std::string ChildProcess::Stderr() {
    Drain();
    return stderr_;
}

void ChildProcess::Drain() {
    ReadAvailable(stdoutPipe_, stdout_);
    ReadAvailable(stderrPipe_, stderr_);
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
               std::chrono::milliseconds interval) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the clock, so a timeout of 0 still tests it once.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(interval);
    }
    return true;
}

}  // namespace quillmere::testing
