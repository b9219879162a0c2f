// Not a test: shows the form describing a window of a fixed desktop and
// writes what the screen shows of it, frame included, as a binary PPM, so
// that the pictures of two builds can be compared pixel by pixel. Under
// Wine, quillmere_win32_at_dpi runs it at another DPI.
// Usage: quillmere_win32_form_picture OUTPUT.ppm
#include <cstdint>
#include <cstdio>
#include <vector>

#include "desktop/win32_api.h"
#include "support/form_picture_desktop.h"
#include "support/win32_dc_pixels.h"
#include "support/win32_ui_driver.h"
#include "ui/win32_main_form.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fwprintf(stderr, L"usage: %ls OUTPUT.ppm\n", argv[0]);
        return 2;
    }
    quillmere::testing::FormPictureDesktop desktop;
    quillmere::ui::TForm1 form(desktop);
    ::ShowWindow(form.Form1(), SW_SHOWNOACTIVATE);
    ::UpdateWindow(form.Form1());
    form.Timer1Timer();
    quillmere::testing::PumpUntil([&] { return !::GetUpdateRect(form.Form1(), nullptr, TRUE); });
    quillmere::testing::PumpFor(std::chrono::milliseconds(300));

    RECT outer;
    ::GetWindowRect(form.Form1(), &outer);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    HDC screen = ::GetDC(nullptr);
    const std::vector<std::uint32_t> pixels =
        quillmere::testing::Win32DcPixels(screen, outer.left, outer.top, width, height);
    ::ReleaseDC(nullptr, screen);
    if (pixels.empty()) {
        std::fwprintf(stderr, L"cannot read the screen\n");
        return 1;
    }

    std::FILE* out = _wfopen(argv[1], L"wb");
    if (out == nullptr) {
        std::fwprintf(stderr, L"cannot write %ls\n", argv[1]);
        return 1;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", width, height);
    for (const std::uint32_t pixel : pixels) {
        const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16),
                                      static_cast<unsigned char>(pixel >> 8),
                                      static_cast<unsigned char>(pixel)};
        std::fwrite(rgb, 1, 3, out);
    }
    std::fclose(out);
    return 0;
}
