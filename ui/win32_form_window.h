#pragma once

#include <optional>
#include <string>

#include "desktop/win32_api.h"
#include "ui/model/form_keys.h"
#include "ui/model/form_layout.h"

namespace quillmere::ui {

// A thin fixed frame with the system menu and a minimise box; without a
// maximise box the system draws that one greyed.
inline constexpr DWORD kWin32FormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
inline constexpr DWORD kWin32FormExtendedStyle = WS_EX_TOPMOST;

// Makes the form's window, hidden and of no size yet, of the class TForm1
// with the program's icon; form comes back in WM_NCCREATE.
void Win32CreateFormWindow(WNDPROC windowProc, void* form);

// A font of the layout's family at this many pixels of character height.
HFONT Win32CreatePixelFont(const LayoutFont& designed, int pixelHeight);

// The height of a line of the font as GDI draws it.
int Win32TextHeight(::HWND window, HFONT font);

std::wstring Win32WindowText(::HWND window);

// Shows the lines' menu at the screen point and waits for a choice.
std::optional<FormCommand> Win32ChooseFromLinesMenu(::HWND owner, POINT screen);

}  // namespace quillmere::ui
