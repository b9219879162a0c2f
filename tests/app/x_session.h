#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace quillmere::testing {

// Xvfb on a display it picks itself, with openbox on it. Both are stopped,
// and waited for, when the session ends.
class XSession {
  public:
    XSession(int width, int height);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Such as ":5".
    const std::string& Display() const { return display_; }

  private:
    std::string display_;
    pid_t server_ = -1;
    pid_t windowManager_ = -1;
};

// A program started with the session's display and extra environment
// entries ("NAME=value"; "NAME" alone removes it). Killed at the end if it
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
