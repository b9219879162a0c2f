// Quillmere for Windows under Wine, on an X server of its own as
// tools/test-windows.sh sets it up (tests/soak/wine_soak.sh), under Win32
// windows of this process that never rest and a pointer put with
// SetCursorPos:
//
//     quillmere_win32_soak.exe PROGRAM MINUTES [SEED]
//
// The figures are the Windows process's own, as another Windows program
// reads them: its working set (GetProcessMemoryInfo) and its handle count
// (GetProcessHandleCount). The lines are read with WM_GETTEXT.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "desktop/win32_api.h"
// After windows.h, which it needs.
#include <psapi.h>

#include "desktop/win32_text.h"
#include "soak_allowances.h"
#include "soak_ledger.h"
#include "soak_run.h"
#include "support/win32_ui_driver.h"
#include "win32_child_program.h"
#include "win32_churn.h"

namespace quillmere::soak {
namespace {

using namespace std::chrono_literals;

// The check spells this name out in the class line it expects, so the two must change together.
constexpr wchar_t kCheckClass[] = L"QuillmereSoakCheck";
constexpr int kCheckWidth = 360;
constexpr int kCheckHeight = 240;

std::string Utf8(const std::wstring& text) {
    return Win32Utf16ToUtf8(text, text.size());
}

std::string HandleText(::HWND window) {
    // Four digits at least, more when needed: 0x2A gives "002A" and 0x1004A gives "1004A". The
    // mask keeps the low 32 bits, so eight digits are the most and the buffer holds them.
    char digits[16];
    std::snprintf(
        digits, sizeof digits, "%04lX",
        static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(window) & 0xFFFFFFFF));
    return digits;
}

// The program's three lines, static controls inside Panel1, top to bottom.
std::vector<::HWND> FindLines(::HWND form) {
    for (::HWND child = ::GetWindow(form, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        // The panel is recognised by its shape, not its class: the first child of the form with
        // exactly three children of its own is taken.
        std::vector<::HWND> lines;
        for (::HWND line = ::GetWindow(child, GW_CHILD); line != nullptr;
             line = ::GetWindow(line, GW_HWNDNEXT)) {
            lines.push_back(line);
        }
        if (lines.size() == 3) {
            // The order of siblings is their stacking order, which need not match their places on
            // the form. Callers rely on caption, class with handle, and size being at 0, 1 and 2.
            std::sort(lines.begin(), lines.end(), [](::HWND a, ::HWND b) {
                return testing::BoundsInParent(a).top < testing::BoundsInParent(b).top;
            });
            return lines;
        }
    }
    return {};
}

void RegisterCheckClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kCheckClass;
    ::RegisterClassExW(&windowClass);
}

class ProcessFigures {
  public:
    // The process is opened once and held. While the handle is open Windows does not give the id
    // to another process, so counting handles by id stays right.
    explicit ProcessFigures(DWORD id)
        : id_(id),
          process_(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id)) {}
    ~ProcessFigures() {
        if (process_ != nullptr) {
            ::CloseHandle(process_);
        }
    }
    // A copy would close the same handle twice.
    ProcessFigures(const ProcessFigures&) = delete;
    ProcessFigures& operator=(const ProcessFigures&) = delete;

    long long WorkingSetKiB() const {
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof counters;
        // Both figures use -1 for a value that could not be read.
        if (!::GetProcessMemoryInfo(process_, &counters, sizeof counters)) {
            return -1;
        }
        return static_cast<long long>(counters.WorkingSetSize / 1024);
    }

    // Counted in the system's table of handles, which Wine keeps as
    // Windows does; Wine's GetProcessHandleCount answers 0.
    long long Handles() const {
        using Query = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
        // Looked up by name at run time, once, and kept for later calls.
        static const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
            ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
        if (query == nullptr) {
            return -1;
        }
        constexpr ULONG kSystemExtendedHandleInformation = 64;
        constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);
        std::vector<char> table(1 << 20);
        ULONG needed = 0;
        LONG status = 0;
        // The table can grow between two calls, so the size reported by one may be too small for
        // the next; hence a loop and not a single retry. The buffer at least doubles each time,
        // from 1 MiB to 2 to 4, or goes straight to the reported size when that is larger.
        while ((status = query(kSystemExtendedHandleInformation, table.data(),
                               static_cast<ULONG>(table.size()), &needed)) == kInfoLengthMismatch) {
            table.resize(std::max<std::size_t>(table.size() * 2, needed));
        }
        if (status != 0) {
            return -1;
        }
        // The fields mirror the system's own layout, 40 bytes an entry in a 64-bit build. Changing
        // their order or types would make the loop below read the wrong places.
        struct Entry {
            PVOID Object;
            ULONG_PTR ProcessId;
            ULONG_PTR Handle;
            ULONG Access;
            USHORT BackTrace;
            USHORT Type;
            ULONG Attributes;
            ULONG Reserved;
        };
        ULONG_PTR entries = 0;
        // The table starts with two pointer-sized words, of which the first is the number of
        // entries. The entries follow them, at byte 16 in a 64-bit build.
        std::memcpy(&entries, table.data(), sizeof entries);
        const auto* entry = reinterpret_cast<const Entry*>(table.data() + 2 * sizeof(ULONG_PTR));
        long long count = 0;
        for (ULONG_PTR i = 0; i < entries; ++i) {
            // The table covers the handles of all processes, so those of the watched one are
            // picked out by its id.
            count += entry[i].ProcessId == id_ ? 1 : 0;
        }
        return count;
    }

  private:
    DWORD id_;
    HANDLE process_;
};

int Soak(const std::wstring& program, double minutes, std::uint32_t seed) {
    const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    ::SetCursorPos(0, 0);
    // The pointer is already in the top left corner when the program starts, which is also where
    // the PointerWalk below begins.
    testing::ChildProgram quillmere(program);
    ::HWND form = nullptr;
    // The condition stores the window it finds, so form is set once the wait succeeds.
    if (!testing::PumpUntil([&] { return (form = quillmere.MainWindow(L"TForm1")) != nullptr; },
                            60s)) {
        std::cout << "FAIL: the program's window was not shown" << std::endl;
        return 1;
    }
    // The handles are looked up once and used for the whole run.
    const std::vector<::HWND> lines = FindLines(form);
    if (lines.size() != 3) {
        std::cout << "FAIL: the program's three lines were not found" << std::endl;
        return 1;
    }
    const auto readLines = [&] {
        return "[" + testing::ReadWindowText(lines[0]) + "] [" + testing::ReadWindowText(lines[1]) +
               "] [" + testing::ReadWindowText(lines[2]) + "]";
    };
    ProcessFigures figures(quillmere.Id());
    RegisterCheckClass();

    Win32Churn churn(screen, seed);
    // The walk gets a seed of its own, so that it does not repeat the churn's random sequence, yet
    // both follow from the one seed that is printed.
    PointerWalk walk({screen.left, screen.top, screen.right, screen.bottom}, seed + 1);
    int checks = 0;
    // Wine answers 0 for GDI and USER objects (GetGuiResources): a GDI leak
    // shows in the working set alone.
    SoakLedger ledger({WorkingSet(), Handles()}, std::cout);
    SoakParts parts;
    // The parts hold references to the locals of this function, which outlive the call to RunSoak.
    parts.Churn = [&] { churn.Step(); };
    parts.MovePointer = [&] {
        const TPoint to = walk.Next([&] {
            const POINT point = churn.SomePointOnAWindow();
            return TPoint{point.x, point.y};
        });
        ::SetCursorPos(to.X, to.Y);
    };
    parts.Figures = [&]() -> std::vector<long long> {
        // The order must match the ledger's list above: working set, then handles.
        return {figures.WorkingSetKiB(), figures.Handles()};
    };
    parts.ProgramRuns = [&] {
        if (quillmere.IsRunning()) {
            return true;
        }
        // The process has already ended, so a wait of no time is enough to fetch its exit code.
        std::cout << "FAIL: the program ended with exit code " << quillmere.WaitForExit(0ms)
                  << std::endl;
        return false;
    };
    parts.DescribesTheWindowUnderThePointer = [&](const std::string& when) {
        // This is all it takes to stop the churn: RunSoak calls the parts one after another, so no
        // step can come in between. Later steps open windows again.
        churn.CloseAll();
        // Away first, then onto a window on the other side of the screen
        // from the program's.
        ::SetCursorPos(screen.right - 5, screen.bottom - 5);
        RECT formArea{};
        ::GetWindowRect(form, &formArea);
        // On a screen 1280 wide, a form from 100 to 500 has its centre at 300, in the left half,
        // so the check window goes to 1280 - 40 - 360 = 880. For a form from 800 to 1200 it goes
        // to 40.
        const int left = (formArea.left + formArea.right) / 2 > screen.right / 2
                             ? 40
                             : screen.right - 40 - kCheckWidth;
        // The counter makes each title new, so the second check cannot pass on lines left over
        // from the first. The rest mixes Cyrillic, Chinese characters, Hebrew and one character
        // that needs a surrogate pair in UTF-16.
        const std::wstring title = L"Soak check " + std::to_wstring(++checks) +
                                   L" \u2014 \u041F\u0440\u043E\u0432\u0435\u0440\u043A\u0430 "
                                   L"\u2014 \u78BA\u8A8D \u2014 \U0001D11E \u2014 "
                                   L"\u05D1\u05D3\u05D9\u05E7\u05D4";
        // A popup without a border has no frame to add to its size, so the expected line can name
        // the same width and height as are passed here.
        const ::HWND window = ::CreateWindowExW(
            WS_EX_TOOLWINDOW, kCheckClass, title.c_str(), WS_POPUP | WS_VISIBLE, left, 300,
            kCheckWidth, kCheckHeight, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ::SetCursorPos(left + kCheckWidth / 2, 300 + kCheckHeight / 2);
        // The program needs a moment to notice the new window, so the lines are read again and
        // again for up to 20 seconds. All three must match in the same look.
        const bool named = testing::PumpUntil(
            [&] {
                return testing::ReadWindowText(lines[0]) == "Caption: " + Utf8(title) &&
                       testing::ReadWindowText(lines[1]) ==
                           "Class: QuillmereSoakCheck, Handle :" + HandleText(window) &&
                       testing::ReadWindowText(lines[2]) == "Size: " + std::to_string(kCheckWidth) +
                                                                "x" + std::to_string(kCheckHeight);
            },
            20s);
        // The lines are printed before the window is destroyed, while they can still describe it.
        std::cout << (named ? "ok  " : "FAIL") << " " << when
                  << ", the lines name the window under the pointer: " << readLines() << std::endl;
        ::DestroyWindow(window);
        return named;
    };
    parts.Showing = [&] {
        // The cut is made in UTF-16 units and not in bytes. A caption line of 75 units is shown as
        // its first 60 and an ellipsis, one of exactly 60 in full.
        const std::wstring caption = Utf16(testing::ReadWindowText(lines[0]));
        return Win32Utf16ToUtf8(caption, 60) + (caption.size() > 60 ? "…" : "");
    };
    parts.WaitUntil = [](std::chrono::steady_clock::time_point until) {
        // A time already past gives a wait of 0 ms. The cast drops fractions, so a wait may end
        // just under a millisecond early; RunSoak's loop then finds nothing due and waits again.
        testing::PumpFor(std::max(0ms, std::chrono::duration_cast<std::chrono::milliseconds>(
                                           until - std::chrono::steady_clock::now())));
    };
    const int status = RunSoak(SoakSchedule::ForMinutes(minutes), ledger, parts);
    ::PostMessageW(form, WM_CLOSE, 0, 0);
    // The close message is posted, not sent, so a program that hangs cannot block this thread; it
    // fails here after 20 seconds instead. An unclean end makes the status 1 even when the soak
    // itself passed.
    if (quillmere.WaitForExit(20s) != 0) {
        std::cout << "FAIL: the program did not end cleanly when its window was closed"
                  << std::endl;
        return 1;
    }
    return status;
}

}  // namespace
}  // namespace quillmere::soak

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::cerr << "usage: quillmere_win32_soak.exe PROGRAM MINUTES [SEED]\n";
        return 2;
    }
    // Wrong usage returns 2. Whatever throws from here on, such as minutes that are not a positive
    // number, is printed as a failure and returns 1.
    try {
        const std::string minutesText = quillmere::soak::Utf8(argv[2]);
        const double minutes = quillmere::soak::MinutesArgument(minutesText.c_str());
        // Without a third argument the seed is random. It is printed before the soak starts, so
        // that a run can be started again with the same one.
        const auto seed = static_cast<std::uint32_t>(argc > 3 ? std::wcstoul(argv[3], nullptr, 10)
                                                              : std::random_device{}());
        std::cout << "Wine soak, seed " << seed << std::endl;
        return quillmere::soak::Soak(argv[1], minutes, seed);
    } catch (const std::exception& error) {
        std::cout << "FAIL: " << error.what() << std::endl;
        return 1;
    }
}
