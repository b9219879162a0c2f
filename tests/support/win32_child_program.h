#pragma once

#include <chrono>
#include <string>

#include "desktop/win32_api.h"

namespace quillmere::testing {

// A program started with CreateProcess, as Explorer starts one; ended by
// force at the end if it is still running. A Unix path to it is taken as
// Wine's Z: drive sees it.
class ChildProgram {
  public:
    // The arguments are appended to the quoted path as they stand.
    explicit ChildProgram(const std::wstring& path, const std::wstring& arguments = L"");
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    DWORD Id() const { return process_.dwProcessId; }
    bool IsRunning() const;
    // The exit code, or -1 when it has not ended within the timeout.
    long long WaitForExit(std::chrono::milliseconds timeout);

    // Its visible top-level window of this class, or none yet.
    ::HWND MainWindow(const wchar_t* className) const;

  private:
    PROCESS_INFORMATION process_{};
};

}  // namespace quillmere::testing
