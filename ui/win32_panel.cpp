/*
 * Implements a window class whose client area is filled, bevelled and optionally captioned, with a
 * sunken edge painted in the non-client area around it. Each window carries a PanelState on the
 * heap, reached through GWLP_USERDATA: PanelProc creates it in WM_NCCREATE and deletes it in
 * WM_NCDESTROY. The setters and WM_SETFONT change that state, and the painting functions read it
 * later, when WM_NCPAINT and WM_PAINT arrive. Until Win32SetPanelWidths is called, a panel has no
 * edge and a bevel one pixel wide.
 */
#include "ui/win32_panel.h"

#include <algorithm>
#include <string>

#include "ui/win32_classic_drawing.h"
#include "ui/win32_palette.h"

namespace quillmere::ui {
namespace {

constexpr wchar_t kPanelClass[] = L"TPanel";

struct PanelState {
    Win32PanelLook Look;
    FormPalette Palette = kClassicPalette;
    int EdgeWidth = 0;
    int BevelWidth = 1;
    // Borrowed: the panel never deletes it, so whoever sends WM_SETFONT must keep the font alive
    // until another replaces it. Null leaves the DC's own font in use.
    HFONT Font = nullptr;

    COLORREF Face() const {
        switch (Look.Colour) {
            case Win32PanelLook::Fill::Window:
                return Win32Colour(Palette.Window);
            case Win32PanelLook::Fill::ActiveCaption:
                return Win32Colour(Palette.ActiveCaption);
            case Win32PanelLook::Fill::Face:
                break;
        }
        return Win32Colour(Palette.Face);
    }

    COLORREF Text() const {
        return Win32Colour(Look.Colour == Win32PanelLook::Fill::ActiveCaption ? Palette.CaptionText
                                                                              : Palette.WindowText);
    }
};

// Null for a null handle or a window without state, which the setters take as nothing to do. The
// cast is unchecked, so pass only panels.
PanelState* StateOf(::HWND panel) {
    return reinterpret_cast<PanelState*>(::GetWindowLongPtrW(panel, GWLP_USERDATA));
}

// The sunken edge of a panel with a single border: an outer band of shadow
// and highlight, an inner one of dark shadow and light.
void PaintSunkenEdge(::HWND panel, const PanelState& state) {
    if (state.EdgeWidth <= 0) {
        return;
    }
    // The window DC has its origin at the window's corner and covers the edge, which a client DC
    // would clip away; hence the rectangle is moved to 0, 0 below.
    HDC dc = ::GetWindowDC(panel);
    if (dc == nullptr) {
        return;
    }
    RECT outer;
    ::GetWindowRect(panel, &outer);
    ::OffsetRect(&outer, -outer.left, -outer.top);
    const FormPalette& palette = state.Palette;
    // The outer band takes the odd pixel: an edge of 3 gives 2 outside and 1 inside, an edge of 1
    // gives 1 and 0.
    const int outerWidth = (state.EdgeWidth + 1) / 2;
    Win32DrawBevel(dc, outer, outerWidth, Win32Colour(palette.Shadow),
                   Win32Colour(palette.Highlight));
    ::InflateRect(&outer, -outerWidth, -outerWidth);
    Win32DrawBevel(dc, outer, state.EdgeWidth - outerWidth, Win32Colour(palette.DarkShadow),
                   Win32Colour(palette.Light));
    ::ReleaseDC(panel, dc);
}

void DrawCaption(::HWND panel, HDC dc, const PanelState& state, const RECT& inside) {
    const int length = ::GetWindowTextLengthW(panel);
    if (length <= 0 || inside.right <= inside.left || inside.bottom <= inside.top) {
        return;
    }
    // Room for the terminator GetWindowTextW writes; the resize then drops it and trims to the
    // characters really copied.
    std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
    caption.resize(static_cast<std::size_t>(::GetWindowTextW(panel, caption.data(), length + 1)));

    const HGDIOBJ oldFont = state.Font != nullptr ? ::SelectObject(dc, state.Font) : nullptr;
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    // One line of text height, centred.
    RECT line = inside;
    // With 20 pixels inside and text 14 high, the line starts 3 below the top. Text 24 high starts
    // 2 above it, and the clip keeps it off the bevel.
    line.top = inside.top + (inside.bottom - inside.top - metrics.tmHeight) / 2;
    ::IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
    Win32DrawTextLines(dc, line, caption, metrics.tmHeight, 1, state.Text());
    if (oldFont != nullptr) {
        ::SelectObject(dc, oldFont);
    }
}

void Paint(::HWND panel, const PanelState& state) {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(panel, &paint);
    RECT client;
    ::GetClientRect(panel, &client);
    Win32FillRect(dc, client, state.Face());
    const bool raised = state.Look.Inner == Win32PanelLook::Bevel::Raised;
    const COLORREF highlight = Win32Colour(state.Palette.Highlight);
    const COLORREF shadow = Win32Colour(state.Palette.Shadow);
    Win32DrawBevel(dc, client, state.BevelWidth, raised ? highlight : shadow,
                   raised ? shadow : highlight);
    if (state.Look.DrawsCaption) {
        RECT inside = client;
        ::InflateRect(&inside, -state.BevelWidth, -state.BevelWidth);
        DrawCaption(panel, dc, state, inside);
    }
    ::EndPaint(panel, &paint);
}

LRESULT CALLBACK PanelProc(::HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // The look is copied here, while CreateWindowExW is still running, so the caller's may be
        // a local variable.
        auto* state = new PanelState{*static_cast<const Win32PanelLook*>(create->lpCreateParams)};
        ::SetWindowLongPtrW(panel, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
    }
    PanelState* state = StateOf(panel);
    // Messages before WM_NCCREATE or after WM_NCDESTROY find no state.
    if (state == nullptr) {
        return ::DefWindowProcW(panel, message, wParam, lParam);
    }
    switch (message) {
        case WM_NCDESTROY:
            ::SetWindowLongPtrW(panel, GWLP_USERDATA, 0);
            delete state;
            break;
        case WM_NCCALCSIZE:
            if (wParam) {
                // The first rectangle comes in as the window's and goes out as the client area.
                auto* rects = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
                ::InflateRect(&rects->rgrc[0], -state->EdgeWidth, -state->EdgeWidth);
                // A panel smaller than its edges, such as one still 0 by 0 when its widths are
                // set, would turn inside out; it gets an empty client area instead.
                rects->rgrc[0].right = std::max(rects->rgrc[0].left, rects->rgrc[0].right);
                rects->rgrc[0].bottom = std::max(rects->rgrc[0].top, rects->rgrc[0].bottom);
                return 0;
            }
            break;
        case WM_NCPAINT:
            PaintSunkenEdge(panel, *state);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // all of it is painted in WM_PAINT
        case WM_PAINT:
            Paint(panel, *state);
            return 0;
        case WM_SETFONT:
            state->Font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam)) {
                ::InvalidateRect(panel, nullptr, TRUE);
            }
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(state->Font);
        case WM_SETTEXT: {
            // Stored first, since the caption is read back from the window when painting.
            const LRESULT result = ::DefWindowProcW(panel, message, wParam, lParam);
            ::InvalidateRect(panel, nullptr, TRUE);
            return result;
        }
        case WM_DRAWITEM:
            // The labels are drawn by the form, which knows their line height.
            return ::SendMessageW(::GetParent(panel), message, wParam, lParam);
        default:
            break;
    }
    return ::DefWindowProcW(panel, message, wParam, lParam);
}

void RegisterPanelClass() {
    // The static's initialiser runs once, so only the first panel registers the class.
    static const bool registered = [] {
        WNDCLASSEXW panelClass{};
        panelClass.cbSize = sizeof(panelClass);
        // Bevels lie along the edges: a new size repaints the whole panel.
        panelClass.style = CS_HREDRAW | CS_VREDRAW;
        panelClass.lpfnWndProc = PanelProc;
        panelClass.hInstance = ::GetModuleHandleW(nullptr);
        panelClass.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        panelClass.lpszClassName = kPanelClass;
        return ::RegisterClassExW(&panelClass) != 0;
    }();
    (void)registered;
}

}  // namespace

::HWND Win32CreatePanel(::HWND parent, const Win32PanelLook& look) {
    RegisterPanelClass();
    return ::CreateWindowExW(0, kPanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0,
                             0, parent, nullptr, ::GetModuleHandleW(nullptr),
                             const_cast<Win32PanelLook*>(&look));
}

void Win32SetPanelWidths(::HWND panel, int edgeWidth, int bevelWidth) {
    PanelState* state = StateOf(panel);
    if (state == nullptr) {
        return;
    }
    // Set before SetWindowPos: SWP_FRAMECHANGED sends WM_NCCALCSIZE at once, which reads
    // EdgeWidth.
    state->EdgeWidth = edgeWidth;
    state->BevelWidth = bevelWidth;
    // The client area changes with the edge.
    ::SetWindowPos(panel, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(panel, nullptr, TRUE);
}

void Win32SetPanelPalette(::HWND panel, const FormPalette& palette) {
    PanelState* state = StateOf(panel);
    if (state == nullptr) {
        return;
    }
    // RDW_FRAME brings in the edge, which a plain invalidation of the client area would leave in
    // the old colours.
    state->Palette = palette;
    ::RedrawWindow(panel, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
}

}  // namespace quillmere::ui
