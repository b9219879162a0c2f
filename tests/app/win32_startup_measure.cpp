// Not a test: measures two programs, started alternately, each ROUNDS
// times: the time from CreateProcess to its first visible window, and its
// working set one second later. Prints the medians. (Idle CPU is measured
// from outside: Wine's GetProcessTimes does not count it.)
//
// Usage: quillmere_win32_startup_measure ROUNDS PROGRAM BASELINE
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
};

// Carries the question into the enumeration and the answer out of it, by pointer through the
// LPARAM. Found stays null when no window matches.
struct WindowSearch {
    DWORD ProcessId;
    ::HWND Found;
};

BOOL CALLBACK VisitWindow(::HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    // WS_CAPTION is two style bits, WS_BORDER and WS_DLGFRAME together. Comparing with the whole
    // mask keeps out a window that has a border but no title bar.
    if (owner == search->ProcessId && ::IsWindowVisible(window) &&
        (::GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION) == WS_CAPTION) {
        search->Found = window;
        // FALSE ends the enumeration, so a later match cannot replace the first.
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

// Runs the program once, from creation to exit, and blocks throughout, so two measured programs do
// not overlap unless one outlasts the ten seconds given to it for closing.
Sample Measure(const wchar_t* path) {
    Sample sample;
    const auto start = Clock::now();
    ChildProgram program(path);
    ::HWND window = nullptr;
    while ((window = AnyVisibleWindow(program.Id())) == nullptr) {
        ::Sleep(1);
    }
    // Read before the one-second pause, which therefore does not count. Polling with Sleep(1)
    // makes the figure coarse by a millisecond or more.
    sample.StartMilliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();

    ::Sleep(1000);
    HANDLE process =
        ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, program.Id());
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    ::GetProcessMemoryInfo(process, &memory, sizeof(memory));
    sample.WorkingSetKilobytes = static_cast<double>(memory.WorkingSetSize) / 1024.0;
    ::CloseHandle(process);
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    program.WaitForExit(std::chrono::seconds(10));
    return sample;
}

// Sorts its own copy and needs at least one value. For 10, 20, 30, 40 middle is 2, giving (20 +
// 30) / 2 = 25; for 10, 20, 30 it is 1, giving 20.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The two medians are taken separately, so they may come from different rounds.
void Report(const wchar_t* name, const std::vector<Sample>& samples) {
    std::vector<double> start, memory;
    for (const Sample& s : samples) {
        start.push_back(s.StartMilliseconds);
        memory.push_back(s.WorkingSetKilobytes);
    }
    std::wprintf(L"%ls: start %.0f ms, working set %.0f KiB (medians of %zu)\n", name,
                 Median(start), Median(memory), samples.size());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fwprintf(stderr, L"usage: %ls ROUNDS PROGRAM BASELINE\n", argv[0]);
        return 2;
    }
    // _wtoi yields 0 for text that is no number; raising that to 1 keeps the lists given to Median
    // from being empty.
    const int rounds = std::max(1, _wtoi(argv[1]));
    std::vector<Sample> program, baseline;
    for (int round = 0; round < rounds; ++round) {
        program.push_back(Measure(argv[2]));
        baseline.push_back(Measure(argv[3]));
    }
    Report(argv[2], program);
    Report(argv[3], baseline);
    return 0;
}
