// Runs a program with Windows 10's default colours, set as Windows' own
// settings do: written where Windows keeps the user's colour scheme,
// HKCU\Control Panel\Colors, and given to the running session with
// SetSysColors (which Wine, for one, holds above the registry's values).
// Both are put back afterwards. Test use only.
//
// Usage: quillmere_win32_with_colours PROGRAM [ARGUMENT...]
#include <cwchar>
#include <string>
#include <vector>

#include "desktop/win32_api.h"
#include "support/win32_colour_schemes.h"
#include "support/win32_run_to_end.h"

namespace {

using quillmere::testing::kSchemeColours;
using quillmere::testing::RunToEnd;

constexpr wchar_t kColoursKey[] = L"Control Panel\\Colors";

// "R G B", as the registry holds a colour.
std::wstring RegistryText(COLORREF colour) {
    return std::to_wstring(GetRValue(colour)) + L" " + std::to_wstring(GetGValue(colour)) + L" " +
           std::to_wstring(GetBValue(colour));
}

struct Saved {
    bool Present = false;
    std::vector<BYTE> Data;
    DWORD Type = REG_SZ;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fwprintf(stderr, L"usage: %ls PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, kColoursKey, 0, nullptr, 0, KEY_READ | KEY_WRITE,
                          nullptr, &key, nullptr) != ERROR_SUCCESS) {
        std::fwprintf(stderr, L"cannot open HKCU\\%ls\n", kColoursKey);
        return 2;
    }
    // What Windows 10 shows until the user chooses otherwise.
    std::vector<Saved> saved(kSchemeColours.size());
    for (std::size_t i = 0; i < kSchemeColours.size(); ++i) {
        DWORD size = 0;
        Saved& value = saved[i];
        if (::RegQueryValueExW(key, kSchemeColours[i].Name, nullptr, &value.Type, nullptr, &size) ==
            ERROR_SUCCESS) {
            value.Data.resize(size);
            value.Present = ::RegQueryValueExW(key, kSchemeColours[i].Name, nullptr, &value.Type,
                                               value.Data.data(), &size) == ERROR_SUCCESS;
        }
        const std::wstring text = RegistryText(kSchemeColours[i].Windows10);
        ::RegSetValueExW(key, kSchemeColours[i].Name, 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    }

    std::vector<int> indices;
    std::vector<COLORREF> before, windows10;
    for (const auto& colour : kSchemeColours) {
        indices.push_back(colour.Index);
        before.push_back(::GetSysColor(colour.Index));
        windows10.push_back(colour.Windows10);
    }
    ::SetSysColors(static_cast<int>(indices.size()), indices.data(), windows10.data());

    const DWORD exitCode = RunToEnd(argc - 1, argv + 1);

    ::SetSysColors(static_cast<int>(indices.size()), indices.data(), before.data());
    for (std::size_t i = 0; i < kSchemeColours.size(); ++i) {
        if (saved[i].Present) {
            ::RegSetValueExW(key, kSchemeColours[i].Name, 0, saved[i].Type, saved[i].Data.data(),
                             static_cast<DWORD>(saved[i].Data.size()));
        } else {
            ::RegDeleteValueW(key, kSchemeColours[i].Name);
        }
    }
    ::RegCloseKey(key);
    return static_cast<int>(exitCode);
}
