// Runs a program as if the desktop were set to another DPI: Wine reads its
// DPI from the user's LogPixels value when a program starts. The value is
// put back afterwards. Test use only, under Wine: Windows itself takes a new
// DPI only at the next sign-in.
//
// Usage: quillmere_win32_at_dpi DPI PROGRAM [ARGUMENT...]
#include <cwchar>
#include <string>

#include "desktop/win32_api.h"
#include "support/win32_run_to_end.h"

namespace {

using quillmere::testing::RunToEnd;

constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
constexpr wchar_t kLogPixels[] = L"LogPixels";

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: %ls DPI PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_READ | KEY_WRITE,
                          nullptr, &key, nullptr) != ERROR_SUCCESS) {
        std::fwprintf(stderr, L"cannot open HKCU\\%ls\n", kDesktopKey);
        return 2;
    }
    DWORD previous = 0;
    DWORD size = sizeof(previous);
    const bool hadValue =
        ::RegQueryValueExW(key, kLogPixels, nullptr, nullptr, reinterpret_cast<BYTE*>(&previous),
                           &size) == ERROR_SUCCESS;
    const DWORD dpi = static_cast<DWORD>(std::wcstoul(argv[1], nullptr, 10));
    ::RegSetValueExW(key, kLogPixels, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                     sizeof(dpi));

    const DWORD exitCode = RunToEnd(argc - 2, argv + 2);

    if (hadValue) {
        ::RegSetValueExW(key, kLogPixels, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&previous),
                         sizeof(previous));
    } else {
        ::RegDeleteValueW(key, kLogPixels);
    }
    ::RegCloseKey(key);
    return static_cast<int>(exitCode);
}
