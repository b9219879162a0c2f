// Not a test: measures programs, started in turn, each ROUNDS times: the
// time from CreateProcess to its first visible window; the time
// until the screen shows, inside that window, at least 90 per cent of the
// dark pixels (text, lines, edges) that it shows 1.5 s after the window
// appeared; and the working set then. Prints the medians. (Idle CPU is
// measured from outside: Wine's GetProcessTimes does not count it.)
//
// Usage: quillmere_win32_startup_measure ROUNDS PROGRAM...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "support/readable_picture.h"
#include "support/win32_dc_pixels.h"
#include "support/win32_child_program.h"

#include <psapi.h>

namespace {

using Clock = std::chrono::steady_clock;
using quillmere::testing::ChildProgram;
using quillmere::testing::FirstReadable;
using quillmere::testing::Median;
using quillmere::testing::Picture;

struct Sample {
    double StartMilliseconds = 0;
    double PictureMilliseconds = 0;
    double WorkingSetKilobytes = 0;
};

// Which pixels of the window's inside the screen shows dark, read from the
// screen as another program would see it.
std::vector<bool> ScreenDarkPixels(::HWND window) {
    RECT inside{};
    ::GetClientRect(window, &inside);
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    HDC screen = ::GetDC(nullptr);
    const std::vector<std::uint32_t> pixels =
        quillmere::testing::Win32DcPixels(screen, origin.x, origin.y, inside.right, inside.bottom);
    ::ReleaseDC(nullptr, screen);
    return quillmere::testing::DarkPixels(pixels);
}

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

Sample Measure(const wchar_t* path) {
    Sample sample;
    const auto start = Clock::now();
    ChildProgram program(path);
    ::HWND window = nullptr;
    while ((window = AnyVisibleWindow(program.Id())) == nullptr) {
        ::Sleep(1);
    }
    const auto shown = Clock::now();
    sample.StartMilliseconds = std::chrono::duration<double, std::milli>(shown - start).count();

    // Nothing tells another program that a window was painted: the screen
    // is read every millisecond or so until 1.5 s after the window appeared.
    std::vector<Picture> pictures;
    do {
        std::vector<bool> dark = ScreenDarkPixels(window);
        pictures.push_back(
            {std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
             std::move(dark)});
        ::Sleep(1);
    } while (Clock::now() - shown < std::chrono::milliseconds(1500));
    sample.PictureMilliseconds = FirstReadable(pictures);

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

void Report(const wchar_t* name, const std::vector<Sample>& samples) {
    std::vector<double> start, picture, memory;
    for (const Sample& s : samples) {
        start.push_back(s.StartMilliseconds);
        picture.push_back(s.PictureMilliseconds);
        memory.push_back(s.WorkingSetKilobytes);
    }
    std::wprintf(L"%ls: window shown %.0f ms, text shown %.0f ms, working set %.0f KiB "
                 L"(medians of %zu)\n",
                 name, Median(start), Median(picture), Median(memory), samples.size());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: %ls ROUNDS PROGRAM...\n", argv[0]);
        return 2;
    }
    const int rounds = std::max(1, _wtoi(argv[1]));
    std::vector<std::vector<Sample>> samples(static_cast<std::size_t>(argc - 2));
    for (int round = 0; round < rounds; ++round) {
        for (int program = 2; program < argc; ++program) {
            samples[static_cast<std::size_t>(program - 2)].push_back(Measure(argv[program]));
        }
    }
    for (int program = 2; program < argc; ++program) {
        Report(argv[program], samples[static_cast<std::size_t>(program - 2)]);
    }
    return 0;
}
