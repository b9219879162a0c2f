// Starts Quillmere on Windows: the command line, the desktop, then the one
// window, then the message loop until that window is closed.
#include "desktop/win32_api.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/win32_command_line.h"
#include "desktop/platform_desktop.h"
#include "desktop/win32_text.h"
#include "ui/win32_main_form.h"
#include "ui/win32_wide_text.h"

namespace {

// The arguments after the program's name, as UTF-8, as the C runtime split
// them before wWinMain. CommandLineToArgvW would load SHELL32, and with it
// much of the shell, before the window can show.
std::vector<std::string> Arguments() {
    std::vector<std::string> arguments;
    for (int i = 1; __wargv != nullptr && i < __argc; ++i) {
        const std::wstring argument = __wargv[i];
        arguments.push_back(quillmere::Win32Utf16ToUtf8(argument, argument.size()));
    }
    return arguments;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    const quillmere::app::Win32CommandLine commandLine =
        quillmere::app::ParseWin32CommandLine(Arguments());
    if (!commandLine.Problem.empty()) {
        // A GUI program has no console to say it on.
        ::MessageBoxW(nullptr, quillmere::ui::Win32Utf8ToUtf16(commandLine.Problem).c_str(),
                      L"Quillmere", MB_OK | MB_ICONERROR);
        return 2;
    }

    // Makes the process DPI aware before the first window exists.
    const std::unique_ptr<quillmere::DesktopQueries> desktop = quillmere::OpenPlatformDesktop();

    quillmere::ui::TForm1 form1(*desktop);
    if (form1.Form1() == nullptr) {
        return 1;
    }
    if (commandLine.Target) {
        form1.Model().StartWithTarget(*commandLine.Target);
    }
    ::ShowWindow(form1.Form1(), showCommand);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
