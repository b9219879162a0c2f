// Starts Quillmere on Windows: the desktop first, then the one window, then
// the message loop until that window is closed.
#include <memory>

#include "desktop/platform_desktop.h"
#include "desktop/win32_api.h"
#include "ui/win32_main_form.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    // Makes the process DPI aware before the first window exists.
    const std::unique_ptr<quillmere::DesktopQueries> desktop = quillmere::OpenPlatformDesktop();

    quillmere::ui::TForm1 form1(*desktop);
    if (form1.Form1() == nullptr) {
        return 1;
    }
    ::ShowWindow(form1.Form1(), showCommand);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
