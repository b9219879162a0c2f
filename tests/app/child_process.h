#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace quillmere::testing {

// A program started with the test's environment and extra entries
// ("NAME=value"; "NAME" alone removes it). Killed at the end if it
// is still running.
class ChildProcess {
  public:
    ChildProcess(const std::string& path, const std::vector<std::string>& environment,
                 bool captureStderr = false);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }

    // The exit status, or -1 when it has not ended within the timeout.
    int WaitForExit(std::chrono::milliseconds timeout);
    // Everything it wrote on standard error, once it has ended.
    std::string Stderr();

  private:
    pid_t pid_ = -1;
    int stderrPipe_ = -1;
    int status_ = -1;
};

// Polls until the condition holds or the time is up.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10),
               std::chrono::milliseconds interval = std::chrono::milliseconds(10));

}  // namespace quillmere::testing
