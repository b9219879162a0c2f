/*
 * Starts a program and follows it through the process handle, which this object owns until its
 * destructor. MainWindow searches the desktop afresh at each call, so a caller can repeat it until
 * the window is shown.
 */
#include "support/win32_child_program.h"

#include <stdexcept>

#include "support/win32_wine_path.h"

namespace quillmere::testing {
namespace {

// Carries the wanted process and class into Visit through EnumWindows' parameter, and the match
// back out.
struct Search {
    DWORD ProcessId;
    const wchar_t* ClassName;
    ::HWND Found;
};

BOOL CALLBACK Visit(::HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<Search*>(parameter);
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    wchar_t className[64] = {};
    ::GetClassNameW(window, className, 64);
    if (processId == search->ProcessId && ::IsWindowVisible(window) &&
        std::wstring(className) == search->ClassName) {
        search->Found = window;
        // FALSE ends the enumeration, so the first match is kept.
        return FALSE;
    }
    return TRUE;
}

}  // namespace

ChildProgram::ChildProgram(const std::wstring& path, const std::wstring& arguments) {
    std::wstring commandLine = L"\"" + WindowsPath(path) + L"\"";
    if (!arguments.empty()) {
        commandLine += L" " + arguments;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // With no separate application name, the program is taken from the command line, hence the
    // quotes around a path that may contain spaces. CreateProcessW may write to that buffer, so it
    // must not be constant.
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process_)) {
        throw std::runtime_error("Win32: could not start the program");
    }
}

ChildProgram::~ChildProgram() {
    if (IsRunning()) {
        ::TerminateProcess(process_.hProcess, 1);
        ::WaitForSingleObject(process_.hProcess, 5000);
    }
    ::CloseHandle(process_.hThread);
    ::CloseHandle(process_.hProcess);
}

bool ChildProgram::IsRunning() const {
    return ::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

long long ChildProgram::WaitForExit(std::chrono::milliseconds timeout) {
    if (::WaitForSingleObject(process_.hProcess, static_cast<DWORD>(timeout.count())) !=
        WAIT_OBJECT_0) {
        return -1;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process_.hProcess, &code);
    // The unsigned code is widened, so an exit code of 0xFFFFFFFF returns 4294967295 and not the
    // -1 of a timeout.
    return code;
}

::HWND ChildProgram::MainWindow(const wchar_t* className) const {
    Search search{process_.dwProcessId, className, nullptr};
    ::EnumWindows(&Visit, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

}  // namespace quillmere::testing
