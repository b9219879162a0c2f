#pragma once

// Runs a program to its end with the wrapper's own standard handles, for the
// test wrappers that change a setting around it.
#include <cwchar>
#include <string>

#include "desktop/win32_api.h"
#include "support/win32_wine_path.h"

namespace quillmere::testing {

// The program and its arguments, each quoted; its exit code, or 2 when it
// cannot start.
inline DWORD RunToEnd(int count, wchar_t** command) {
    std::wstring commandLine = L"\"" + WindowsPath(command[0]) + L"\"";
    for (int i = 1; i < count; ++i) {
        commandLine += L" \"" + std::wstring(command[i]) + L"\"";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    DWORD exitCode = 2;
    if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                         &startup, &process)) {
        ::WaitForSingleObject(process.hProcess, INFINITE);
        ::GetExitCodeProcess(process.hProcess, &exitCode);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    } else {
        std::fwprintf(stderr, L"cannot start %ls\n", commandLine.c_str());
    }
    return exitCode;
}

}  // namespace quillmere::testing
