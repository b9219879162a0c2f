// The form keeps its classic look under any colour scheme of the system,
// and follows the system's colours throughout under high contrast. Run
// once under the scheme the tests start with and once with Windows 10's
// default colours in the registry (see win32_ui_tests.cmake).
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_desktop.h"
#include "support/win32_colour_schemes.h"
#include "support/win32_dc_pixels.h"
#include "support/win32_ui_driver.h"
#include "ui/win32_main_form.h"

namespace quillmere::ui {
namespace {

using quillmere::testing::FakeDesktop;
using quillmere::testing::kSchemeColours;
using quillmere::testing::PumpUntil;
using quillmere::testing::Win32DcPixels;

// The form's client area as it shows, its child windows included.
struct Shown {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;  // 0x00RRGGBB, top row first

    COLORREF At(int x, int y) const {
        const std::uint32_t pixel = Pixels[static_cast<std::size_t>(y * Width + x)];
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
};

Shown ShownClientArea(::HWND form) {
    ::RedrawWindow(form, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpUntil([&] { return !::GetUpdateRect(form, nullptr, FALSE); });
    RECT client;
    ::GetClientRect(form, &client);
    Shown shown{client.right, client.bottom, {}};
    // Without DCX_CLIPCHILDREN: what the children show is read too.
    HDC source = ::GetDCEx(form, nullptr, DCX_CACHE);
    shown.Pixels = Win32DcPixels(source, 0, 0, shown.Width, shown.Height);
    ::ReleaseDC(form, source);
    return shown;
}

// Sets the system's colours for the test's span, and puts them back.
class SystemColours {
  public:
    SystemColours() {
        for (const auto& colour : kSchemeColours) {
            indices_.push_back(colour.Index);
            saved_.push_back(::GetSysColor(colour.Index));
        }
    }
    ~SystemColours() { Set(saved_); }
    SystemColours(const SystemColours&) = delete;
    SystemColours& operator=(const SystemColours&) = delete;

    void Set(const std::vector<COLORREF>& colours) {
        ::SetSysColors(static_cast<int>(indices_.size()), indices_.data(), colours.data());
    }

  private:
    std::vector<int> indices_;
    std::vector<COLORREF> saved_;
};

class ColourSchemeTest : public ::testing::Test {
  protected:
    ColourSchemeTest() {
        ::ShowWindow(form.Form1(), SW_SHOWNOACTIVATE);
        // Something in every part: the lines, the strip on the miniature.
        desktop.AddWindow(0x3F0, {100, 100, 500, 400}, "Notes", "NoteWindow");
        desktop.Pointer = {300, 250};
        PumpUntil([&] { return testing::ReadWindowText(form.LWin) == "Caption: Notes"; });
    }

    static bool StartedUnderWindows10() {
        return ::GetSysColor(COLOR_BTNFACE) == kSchemeColours[0].Windows10;
    }

    FakeDesktop desktop;
    TForm1 form{desktop};
};

TEST_F(ColourSchemeTest, KeepsItsLookUnderEitherScheme) {
    const Shown before = ShownClientArea(form.Form1());
    SystemColours colours;
    std::vector<COLORREF> other;
    for (const auto& colour : kSchemeColours) {
        other.push_back(StartedUnderWindows10() ? colour.Classic : colour.Windows10);
    }
    colours.Set(other);
    const Shown after = ShownClientArea(form.Form1());

    int different = 0;
    for (std::size_t at = 0; at < before.Pixels.size(); ++at) {
        different += before.Pixels[at] != after.Pixels[at];
    }
    EXPECT_EQ(different, 0) << "started under "
                            << (StartedUnderWindows10() ? "Windows 10's" : "the classic")
                            << " colours";

    // What a person sees: the classic grey face, a white outer edge above
    // and left of an up button, black below and right of it, a navy strip.
    if (form.Dpi() == 96) {
        const COLORREF grey = RGB(192, 192, 192);
        EXPECT_EQ(after.At(8, 15), grey) << "SpeedButton1's face";
        EXPECT_EQ(after.At(5, 15), RGB(255, 255, 255)) << "SpeedButton1's left edge";
        EXPECT_EQ(after.At(69, 15), RGB(0, 0, 0)) << "SpeedButton1's right edge";
        EXPECT_EQ(after.At(2, 175), grey) << "the form between the buttons and Panel1";
        EXPECT_EQ(after.At(260, 190), grey) << "Panel1 beside the lines";
        const RECT strip = testing::BoundsInParent(form.P3);
        const RECT miniature = testing::BoundsInParent(form.PWin);
        EXPECT_EQ(after.At(miniature.left + strip.right - 2, miniature.top + strip.top + 2),
                  RGB(0, 0, 128))
            << "the title strip";
    }
}

TEST_F(ColourSchemeTest, FollowsTheSystemColoursUnderHighContrast) {
    HIGHCONTRASTW highContrast{};
    highContrast.cbSize = sizeof(highContrast);
    ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(highContrast), &highContrast, 0);
    const DWORD savedFlags = highContrast.dwFlags;
    highContrast.dwFlags |= HCF_HIGHCONTRASTON;
    ::SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof(highContrast), &highContrast,
                            SPIF_SENDCHANGE);
    HIGHCONTRASTW now{};
    now.cbSize = sizeof(now);
    ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(now), &now, 0);
    if (!(now.dwFlags & HCF_HIGHCONTRASTON)) {
        GTEST_SKIP() << "the system keeps no high contrast setting (Wine does not)";
    }

    // White on black, as high contrast black has it, with a green caption.
    SystemColours colours;
    std::vector<COLORREF> contrast;
    for (const auto& colour : kSchemeColours) {
        const bool text = colour.Index == COLOR_BTNTEXT || colour.Index == COLOR_WINDOWTEXT ||
                          colour.Index == COLOR_CAPTIONTEXT || colour.Index == COLOR_BTNHIGHLIGHT;
        contrast.push_back(colour.Index == COLOR_ACTIVECAPTION ? RGB(0, 255, 0)
                           : text                              ? RGB(255, 255, 255)
                                                               : RGB(0, 0, 0));
    }
    colours.Set(contrast);
    const Shown shown = ShownClientArea(form.Form1());

    highContrast.dwFlags = savedFlags;
    ::SystemParametersInfoW(SPI_SETHIGHCONTRAST, sizeof(highContrast), &highContrast,
                            SPIF_SENDCHANGE);
    if (form.Dpi() == 96) {
        EXPECT_EQ(shown.At(8, 15), RGB(0, 0, 0)) << "SpeedButton1's face";
        EXPECT_EQ(shown.At(260, 190), RGB(0, 0, 0)) << "Panel1 beside the lines";
        const RECT strip = testing::BoundsInParent(form.P3);
        const RECT miniature = testing::BoundsInParent(form.PWin);
        EXPECT_EQ(shown.At(miniature.left + strip.right - 2, miniature.top + strip.top + 2),
                  RGB(0, 255, 0))
            << "the title strip";
    }
}

}  // namespace
}  // namespace quillmere::ui
