#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace quillmere::testing {

// A program started with its arguments and the test's environment plus
// extra entries ("NAME=value"; "NAME" alone removes it). Killed at the end
// if it is still running.
class ChildProcess {
  public:
    // The command is the program and its arguments. Unless its output is
    // captured, it goes nowhere. Of the test's open files only the ones
    // named in inherited stay open in the child, with their numbers.
    ChildProcess(const std::vector<std::string>& command,
                 const std::vector<std::string>& environment, bool captureOutput = false,
                 const std::vector<int>& inherited = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }

    // The exit status, or -1 when it has not ended within the timeout.
    int WaitForExit(std::chrono::milliseconds timeout);
    // What it has written so far on standard output and standard error.
    std::string Stdout();
    std::string Stderr();

  private:
    void Drain();

    pid_t pid_ = -1;
    int stdoutPipe_ = -1;
    int stderrPipe_ = -1;
    std::string stdout_;
    std::string stderr_;
    int status_ = -1;
};

// Polls until the condition holds or the time is up.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10),
               std::chrono::milliseconds interval = std::chrono::milliseconds(10));

}  // namespace quillmere::testing
