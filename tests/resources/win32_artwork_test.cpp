// The Windows resources hold the very pictures drawn in the XPM files, and
// the program carries its manifest and version information.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/win32_api.h"
#include "resources/win32_resource_ids.h"
#include "ui/win32_bitmap_info.h"
#include "support/win32_wine_path.h"

namespace {

using quillmere::testing::WindowsPath;

// An XPM as generate_artwork.py writes it: the quoted strings are the
// header, the colours and the rows of one-character codes.
struct Xpm {
    // Both sizes stay 0 when the file cannot be read, so the tests' size assertions stop them
    // before they index Rows.
    int Width = 0;
    int Height = 0;
    std::map<char, std::string> Colours;  // "#RRGGBB" or "None"
    std::vector<std::string> Rows;
};

// Takes what lies between the first and the last quote of each line, so the file must hold at most
// one string per line. Lines without a pair of quotes are passed over.
Xpm ReadXpm(const std::string& path) {
    std::ifstream file(path);
    std::vector<std::string> strings;
    std::string line;
    while (std::getline(file, line)) {
        const auto open = line.find('"');
        const auto close = line.rfind('"');
        // A line with a single quote gives the same position twice, which the second condition
        // turns away.
        if (open != std::string::npos && close > open) {
            strings.push_back(line.substr(open + 1, close - open - 1));
        }
    }
    Xpm xpm;
    if (strings.empty()) {
        return xpm;
    }
    int count = 0;
    // The header's first three numbers are width, height and number of colours; whatever follows
    // them is left unread.
    std::istringstream(strings[0]) >> xpm.Width >> xpm.Height >> count;
    for (int i = 1; i <= count; ++i) {
        const std::string& entry = strings[static_cast<std::size_t>(i)];
        // The code is taken by position because it may itself be a space: "  c None" has code ' ',
        // the search finds " c " at 1, and the colour starts at 4.
        xpm.Colours[entry[0]] = entry.substr(entry.find(" c ") + 3);
    }
    // With six colours, strings 1 to 6 are the colours and the rows start at string 7.
    xpm.Rows.assign(strings.begin() + 1 + count, strings.end());
    return xpm;
}

// COLORREF keeps red in its lowest byte, so the parsed number cannot be used as it is: "#80BFB0"
// becomes 0x00B0BF80. "None" would make stoul throw, so callers that may meet it check for it
// first.
COLORREF ToColour(const std::string& hex) {
    const auto value = std::stoul(hex.substr(1), nullptr, 16);
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// The bitmap's pixels as 0x00RRGGBB, top row first.
std::vector<std::uint32_t> Pixels(HBITMAP bitmap, int width, int height) {
    // GetDIBits converts from the bitmap's own depth to the one asked for, so a picture with a
    // colour table and an icon's mask are read the same way. The bitmap must not be selected into
    // a device context during the call.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    BITMAPINFO info = quillmere::ui::Win32TopDownBitmapInfo(width, height);
    HDC screen = ::GetDC(nullptr);
    ::GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

// Reorders the bytes as ToColour does and drops the top one, so leftover alpha cannot upset a
// comparison: 0xFF000080 becomes RGB(0, 0, 128).
COLORREF AsColour(std::uint32_t pixel) {
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

TEST(Win32Artwork, TheBitmapIsTheMonitorPicture) {
    const Xpm xpm = ReadXpm(QUILLMERE_RESOURCES_DIR "/monitor.xpm");
    ASSERT_EQ(xpm.Width, 184);
    ASSERT_EQ(xpm.Height, 169);
    // LR_CREATEDIBSECTION keeps the depth stored in the resource instead of converting to the
    // screen's, which the check of bmBitsPixel below depends on. Sizes of 0 ask for the picture's
    // actual size.
    auto* bitmap = static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr),
                                                     MAKEINTRESOURCEW(QUILLMERE_MONITOR_BITMAP),
                                                     IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr);
    BITMAP header{};
    ::GetObjectW(bitmap, sizeof(header), &header);
    EXPECT_EQ(header.bmWidth, xpm.Width);
    EXPECT_EQ(header.bmHeight, xpm.Height);
    // Six colours: a colour table, not 24 bits a pixel.
    EXPECT_LE(header.bmBitsPixel, 8);
    const std::vector<std::uint32_t> pixels = Pixels(bitmap, xpm.Width, xpm.Height);
    // Differences are added up and checked once, so a wrong picture gives one failure rather than
    // up to 31096.
    int different = 0;
    for (int y = 0; y < xpm.Height; ++y) {
        for (int x = 0; x < xpm.Width; ++x) {
            const COLORREF expected = ToColour(xpm.Colours.at(xpm.Rows[y][x]));
            different += AsColour(pixels[static_cast<std::size_t>(y * xpm.Width + x)]) != expected;
        }
    }
    EXPECT_EQ(different, 0);
    ::DeleteObject(bitmap);
}

TEST(Win32Artwork, TheIconIsTheMonitorIconWithItsMask) {
    const Xpm xpm = ReadXpm(QUILLMERE_RESOURCES_DIR "/icon.xpm");
    ASSERT_EQ(xpm.Width, 32);
    auto* icon = static_cast<HICON>(::LoadImageW(
        ::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(QUILLMERE_ICON), IMAGE_ICON, 32, 32, 0));
    ASSERT_NE(icon, nullptr);
    // GetIconInfo hands out new copies of both bitmaps, which the caller must delete apart from
    // the icon.
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(icon, &info));
    const std::vector<std::uint32_t> colour = Pixels(info.hbmColor, 32, 32);
    const std::vector<std::uint32_t> mask = Pixels(info.hbmMask, 32, 32);
    int different = 0;
    int transparent = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const auto at = static_cast<std::size_t>(y * 32 + x);
            const std::string& expected = xpm.Colours.at(xpm.Rows[y][x]);
            // A set mask bit leaves the background alone; converted to 32 bits it reads as white,
            // a cleared one as black.
            const bool clear = (mask[at] & 0xFFFFFF) != 0;
            if (expected == "None") {
                different += !clear;
                transparent += 1;
            } else {
                // An opaque pixel must be both unmasked and of the right colour. For a transparent
                // one only the mask counts.
                different += clear || AsColour(colour[at]) != ToColour(expected);
            }
        }
    }
    EXPECT_EQ(different, 0);
    EXPECT_GT(transparent, 0);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    ::DestroyIcon(icon);
}

// What an icon drawn with DrawIconEx leaves on a background of one colour.
std::vector<std::uint32_t> DrawnOver(HICON icon, int size, COLORREF background) {
    BITMAPINFO info = quillmere::ui::Win32TopDownBitmapInfo(size, size);
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    // The section's memory belongs to the bitmap, so bits is valid only until target is deleted.
    HBITMAP target = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The old bitmap is put back before the clean-up, because one still selected into a device
    // context cannot be deleted.
    const HGDIOBJ old = ::SelectObject(dc, target);
    const RECT all{0, 0, size, size};
    HBRUSH brush = ::CreateSolidBrush(background);
    ::FillRect(dc, &all, brush);
    ::DeleteObject(brush);
    ::DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    ::GdiFlush();
    // GDI may hold drawing back in a batch; only after the flush above does the memory surely show
    // the icon.
    const auto* first = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels(first, first + size * size);
    ::SelectObject(dc, old);
    ::DeleteObject(target);
    ::DeleteDC(dc);
    return pixels;
}

// The sizes of the images in the program's icon, as its directory lists them.
std::vector<int> IconSizes() {
    HMODULE module = ::GetModuleHandleW(nullptr);
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(QUILLMERE_ICON),
                                  MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    // An empty list differs from the expected sizes, so a missing icon fails the test.
    if (found == nullptr) {
        return {};
    }
    const auto* directory = static_cast<const BYTE*>(::LockResource(::LoadResource(module, found)));
    // A 6-byte header, whose last word is the count, then 14-byte entries
    // that start with the width.
    const int count = directory[4] | directory[5] << 8;
    std::vector<int> sizes;
    for (int i = 0; i < count; ++i) {
        // The third entry, for example, starts at byte 34. The width is a single byte, in which
        // 256 would be stored as 0.
        sizes.push_back(directory[6 + 14 * i]);
    }
    return sizes;
}

TEST(Win32Artwork, TheIconComesAtTheSizesWindowsAsksFor) {
    // Small and large icons at 100 %, 125 % and 150 %.
    EXPECT_EQ(IconSizes(), (std::vector<int>{16, 20, 24, 32, 48}));
}

// Draws the icon over two backgrounds and compares the results. A pixel that differs must show
// each background exactly; one that stays the same must have a colour of the drawing. A
// half-blended edge differs yet matches neither background, so it counts as wrong.
TEST(Win32Artwork, TheIconLetsTheBackgroundThroughWhereItIsTransparent) {
    const Xpm xpm = ReadXpm(QUILLMERE_RESOURCES_DIR "/icon.xpm");
    std::vector<COLORREF> drawn;
    for (const auto& [code, colour] : xpm.Colours) {
        if (colour != "None") {
            drawn.push_back(ToColour(colour));
        }
    }
    // A blue caption, and a colour unlike any in the drawing.
    const COLORREF caption = RGB(0, 0, 128), orange = RGB(255, 128, 0);
    for (const int size : {16, 20, 24, 32, 48}) {
        auto* icon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr),
                                                     MAKEINTRESOURCEW(QUILLMERE_ICON), IMAGE_ICON,
                                                     size, size, 0));
        ASSERT_NE(icon, nullptr) << size;
        const std::vector<std::uint32_t> overCaption = DrawnOver(icon, size, caption);
        const std::vector<std::uint32_t> overOrange = DrawnOver(icon, size, orange);
        int transparent = 0, wrong = 0;
        for (std::size_t at = 0; at < overCaption.size(); ++at) {
            const COLORREF a = AsColour(overCaption[at]), b = AsColour(overOrange[at]);
            if (a != b) {
                // Shows what lies beneath, unchanged.
                ++transparent;
                wrong += a != caption || b != orange;
            } else {
                wrong += std::find(drawn.begin(), drawn.end(), a) == drawn.end();
            }
        }
        EXPECT_EQ(wrong, 0) << size;
        // Around the stand and the screen's corners, at every size.
        EXPECT_GT(transparent, size * size / 8) << size;
        // At size 32, more than 128 and fewer than 512 of the 1024 pixels must be transparent.
        EXPECT_LT(transparent, size * size / 2) << size;
        ::DestroyIcon(icon);
    }
}

// Looks in one fixed string table of the version block; a name that is absent there, or has no
// text, gives an empty string. The result is a copy, while value points into the block.
std::wstring VersionString(const std::vector<char>& block, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!::VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0) {
        return {};
    }
    return static_cast<const wchar_t*>(value);
}

TEST(Win32Program, CarriesItsVersionAndAManifestThatMakesItDpiAware) {
    const std::wstring program = WindowsPath(QUILLMERE_PROGRAM_W);
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(program.c_str(), &ignored);
    // A size of 0 means that the version information could not be found, and there would be
    // nothing to read.
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(::GetFileVersionInfoW(program.c_str(), 0, size, block.data()));
    EXPECT_EQ(VersionString(block, L"ProductName"), L"Quillmere");
    EXPECT_EQ(VersionString(block, L"FileVersion"), QUILLMERE_VERSION_W);
    // Points into block after the query, so it must not outlive it and is not freed.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    // Loading as a data file makes the resources readable without running the program's code.
    HMODULE module = ::LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr);
    const auto* text = static_cast<const char*>(::LockResource(::LoadResource(module, found)));
    // A resource has no closing null, so its length comes from SizeofResource. The copy also stays
    // valid after FreeLibrary.
    const std::string manifest(text, ::SizeofResource(module, found));
    for (const char* setting : {"PerMonitorV2", "true/pm", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
                                "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "asInvoker"}) {
        EXPECT_NE(manifest.find(setting), std::string::npos) << setting;
    }
    EXPECT_EQ(manifest.find("Common-Controls"), std::string::npos);
    ::FreeLibrary(module);
}

}  // namespace
