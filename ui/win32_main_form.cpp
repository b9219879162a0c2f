#include "ui/win32_main_form.h"

#include <windowsx.h>

#include "resources/win32_resource_ids.h"
#include "ui/win32_dpi.h"
#include "ui/win32_form_window.h"
#include "ui/win32_palette.h"
#include "ui/win32_panel.h"

namespace quillmere::ui {

TForm1::TForm1(DesktopQueries& desktop)
    : image1_(QUILLMERE_MONITOR_BITMAP), model_(desktop, *this) {
    Win32CreateFormWindow(&TForm1::WindowProc, this);
}

TForm1::~TForm1() {
    if (window_ != nullptr) {
        ::DestroyWindow(window_);
    }
    DeleteFonts();
}

LRESULT CALLBACK TForm1::WindowProc(::HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form =
            static_cast<TForm1*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->window_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->window_ = nullptr;
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    return form->HandleMessage(message, wParam, lParam);
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const auto pointer = [&](PointerEvent event) {
        model_.Pointer(event, PresetAt(model_.Layout(), point.x, point.y));
        return 0;
    };
    switch (message) {
        case WM_CREATE:
            OnCreate();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // all of it is painted in WM_PAINT
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_DRAWITEM:
            OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_TIMER:
            OnTimer(wParam);
            return 0;
        case WM_WINDOWPOSCHANGED:
            // The first look is taken as soon as the window is on the
            // screen, so that a pointer resting where it appears finds the
            // form itself, and before the first paint, so that the window
            // never shows empty lines.
            if (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_SHOWWINDOW) {
                Timer1Timer();
            }
            return ::DefWindowProcW(window_, message, wParam, lParam);
        case WM_GETDPISCALEDSIZE:
            // Windows then suggests a rectangle of this size with
            // WM_DPICHANGED, so the two agree.
            *reinterpret_cast<SIZE*>(lParam) = OuterSizeAtDpi(static_cast<int>(wParam));
            return TRUE;
        case WM_DPICHANGED:
            OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_SYSCOLORCHANGE:
        case WM_SETTINGCHANGE:
            OnColoursChanged();
            return ::DefWindowProcW(window_, message, wParam, lParam);
        case WM_LBUTTONDOWN:
            return pointer(PointerEvent::Down);
        case WM_MOUSEMOVE:
            return pointer(PointerEvent::Move);
        case WM_LBUTTONUP:
            return pointer(PointerEvent::Up);
        case WM_CAPTURECHANGED:
            // lParam is the window that takes the mouse, not a point.
            model_.Pointer(PointerEvent::CaptureLost, std::nullopt);
            return 0;
        case WM_KEYDOWN:
            model_.Key(static_cast<int>(wParam), ::GetKeyState(VK_CONTROL) < 0,
                       ::GetKeyState(VK_MENU) < 0);
            return 0;
        case WM_CONTEXTMENU:
            if (OnContextMenu(reinterpret_cast<::HWND>(wParam), point)) {
                return 0;
            }
            return ::DefWindowProcW(window_, message, wParam, lParam);
        case WM_SYSCOMMAND:
            // The size is fixed: no maximising, from the menu, the caption
            // or the keyboard, and no sizing.
            if ((wParam & 0xFFF0) == SC_MAXIMIZE || (wParam & 0xFFF0) == SC_SIZE) {
                return 0;
            }
            return ::DefWindowProcW(window_, message, wParam, lParam);
        case WM_DESTROY:
            ::KillTimer(window_, Timer1);
            // The main window: closing it ends the program.
            ::PostQuitMessage(0);
            return 0;
        default:
            return ::DefWindowProcW(window_, message, wParam, lParam);
    }
}

void TForm1::OnCreate() {
    CreateComponents();
    HMENU systemMenu = ::GetSystemMenu(window_, FALSE);
    for (const UINT command : {SC_MAXIMIZE, SC_SIZE}) {
        ::EnableMenuItem(systemMenu, command, MF_BYCOMMAND | MF_GRAYED);
    }
    OnColoursChanged();
    FormCreate();
    SizeClientArea();
    CentreOnPrimaryScreen();
    ::SetTimer(window_, Timer1, layout::kTimerInterval, nullptr);
}

void TForm1::FormCreate() {
    const int dpi = Win32WindowDpi(window_);
    model_.FormCreate({.ComponentDpi = dpi, .DeviceDpi = dpi});
}

void TForm1::SpeedButton1Click(int tag) {
    model_.SpeedButton1Click(tag);
}

void TForm1::Timer1Timer() {
    model_.Look();
}

void TForm1::OnTimer(UINT_PTR id) {
    if (id == Timer1) {
        // Made after the first picture rather than before it.
        if (!tooltipAttached_) {
            tooltipAttached_ = true;
            tooltip_.Attach(window_);
        }
        Timer1Timer();
    }
}

SIZE TForm1::OuterSizeAtDpi(int dpi) const {
    const ScaledLayout scaled = LayoutAtDpi(dpi);
    return Win32OuterSize(scaled.ClientWidth, scaled.ClientHeight, kWin32FormStyle,
                          kWin32FormExtendedStyle, dpi);
}

void TForm1::SizeClientArea() {
    const SIZE outer = OuterSizeAtDpi(model_.Scale().DeviceDpi);
    ::SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    MakeClientAreaExact();
}

void TForm1::MakeClientAreaExact() {
    // The frame drawn may differ from the one computed for the DPI, as under
    // Wine, which draws every frame at the system's DPI: the client area is
    // what must come out right. On Windows this moves nothing.
    const ScaledLayout& layout = model_.Layout();
    RECT outer, client;
    ::GetWindowRect(window_, &outer);
    ::GetClientRect(window_, &client);
    if (client.right != layout.ClientWidth || client.bottom != layout.ClientHeight) {
        ::SetWindowPos(window_, nullptr, 0, 0,
                       outer.right - outer.left + layout.ClientWidth - client.right,
                       outer.bottom - outer.top + layout.ClientHeight - client.bottom,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TForm1::CentreOnPrimaryScreen() {
    RECT outer;
    ::GetWindowRect(window_, &outer);
    const LayoutBounds centred =
        CentredIn({0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)},
                  outer.right - outer.left, outer.bottom - outer.top);
    ::SetWindowPos(window_, nullptr, centred.Left, centred.Top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::OnDpiChanged(int dpi, const RECT& suggested) {
    model_.ChangeScale({.ComponentDpi = dpi, .DeviceDpi = dpi});
    // Where Windows suggests, at the size the form answered for this DPI.
    ::SetWindowPos(window_, nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left, suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    MakeClientAreaExact();
}

void TForm1::OnColoursChanged() {
    // High contrast may have come or gone, or the system's colours changed.
    model_.ColoursChanged(Win32HighContrast(), Win32SystemPalette());
}

bool TForm1::OnContextMenu(::HWND clicked, POINT screen) {
    // The lines' panel only; the labels inside it let the pointer through.
    if (clicked != Panel1) {
        return false;
    }
    if (screen.x == -1 && screen.y == -1) {  // from the keyboard
        RECT panel;
        ::GetWindowRect(Panel1, &panel);
        screen = {panel.left, panel.top};
    }
    if (const std::optional<FormCommand> chosen = Win32ChooseFromLinesMenu(window_, screen)) {
        model_.Run(*chosen);
    }
    return true;
}

}  // namespace quillmere::ui
