// Not a test: measures two programs, started alternately, each ROUNDS
// times: the time from CreateProcess to its first visible window, its
// working set one second later, and the CPU time it takes over IDLE
// seconds with the pointer resting. Prints the medians.
//
// Usage: quillmere_win32_startup_measure ROUNDS IDLE PROGRAM BASELINE
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "win32_child_program.h"

#include <psapi.h>

namespace {

using Clock = std::chrono::steady_clock;
using quillmere::testing::ChildProgram;

struct Sample {
    double StartMilliseconds = 0;
    double WorkingSetKilobytes = 0;
    double IdleCpuPercent = 0;
};

struct WindowSearch {
    DWORD ProcessId;
    ::HWND Found;
};

BOOL CALLBACK VisitWindow(::HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == search->ProcessId && ::IsWindowVisible(window) &&
        (::GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) {
        search->Found = window;
        return FALSE;
    }
    return TRUE;
}

// Its first window with a caption that is visible.
::HWND AnyVisibleWindow(DWORD processId) {
    WindowSearch search{processId, nullptr};
    ::EnumWindows(&VisitWindow, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

double CpuSeconds(HANDLE process) {
    FILETIME created, exited, kernel, user;
    ::GetProcessTimes(process, &created, &exited, &kernel, &user);
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) / 1e7;
}

Sample Measure(const wchar_t* path, int idleSeconds) {
    Sample sample;
    const auto start = Clock::now();
    ChildProgram program(path);
    ::HWND window = nullptr;
    while ((window = AnyVisibleWindow(program.Id())) == nullptr) {
        ::Sleep(1);
    }
    sample.StartMilliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();

    ::Sleep(1000);
    HANDLE process =
        ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, program.Id());
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    ::GetProcessMemoryInfo(process, &memory, sizeof(memory));
    sample.WorkingSetKilobytes = static_cast<double>(memory.WorkingSetSize) / 1024.0;

    if (idleSeconds > 0) {
        const double before = CpuSeconds(process);
        ::Sleep(static_cast<DWORD>(idleSeconds) * 1000);
        sample.IdleCpuPercent = 100.0 * (CpuSeconds(process) - before) / idleSeconds;
    }
    ::CloseHandle(process);
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    program.WaitForExit(std::chrono::seconds(10));
    return sample;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void Report(const wchar_t* name, const std::vector<Sample>& samples) {
    std::vector<double> start, memory, cpu;
    for (const Sample& s : samples) {
        start.push_back(s.StartMilliseconds);
        memory.push_back(s.WorkingSetKilobytes);
        cpu.push_back(s.IdleCpuPercent);
    }
    std::wprintf(L"%ls: start %.0f ms, working set %.0f KiB, idle CPU %.2f %% (medians of %zu)\n",
                 name, Median(start), Median(memory), Median(cpu), samples.size());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 5) {
        std::fwprintf(stderr, L"usage: %ls ROUNDS IDLE_SECONDS PROGRAM BASELINE\n", argv[0]);
        return 2;
    }
    const int rounds = std::max(1, _wtoi(argv[1]));
    const int idle = std::max(0, _wtoi(argv[2]));
    ::SetCursorPos(5, 5);
    std::vector<Sample> program, baseline;
    for (int round = 0; round < rounds; ++round) {
        program.push_back(Measure(argv[3], idle));
        baseline.push_back(Measure(argv[4], idle));
    }
    Report(argv[3], program);
    Report(argv[4], baseline);
    return 0;
}
