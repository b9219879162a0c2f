// The Win32 form's components, and how it shows what the model tells it.
#include "ui/win32_main_form.h"

#include "ui/win32_classic_drawing.h"
#include "ui/win32_clipboard.h"
#include "ui/win32_dpi.h"
#include "ui/win32_form_window.h"
#include "ui/win32_palette.h"
#include "ui/win32_panel.h"
#include "ui/win32_speed_buttons.h"
#include "ui/win32_wide_text.h"

namespace quillmere::ui {
namespace {

// No SS_NOTIFY: a static control without it is transparent to the pointer,
// which finds Panel1 under a label, as the layout has it. Drawn by the form,
// so that its lines lie the model's line height apart.
constexpr DWORD kLabelStyle = WS_CHILD | WS_VISIBLE | SS_OWNERDRAW;

void Place(::HWND window, const LayoutBounds& bounds) {
    ::SetWindowPos(window, nullptr, bounds.Left, bounds.Top, bounds.Width, bounds.Height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void TForm1::CreateComponents() {
    Win32PanelLook panel1;
    panel1.Border = Win32PanelLook::Edge::Sunken;
    Panel1 = Win32CreatePanel(window_, panel1);

    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    for (::HWND* label : {&LWin, &LSize, &LName}) {
        *label = ::CreateWindowExW(0, L"STATIC", L"", kLabelStyle, 0, 0, 0, 0, Panel1, nullptr,
                                   instance, nullptr);
    }

    Win32PanelLook pWin;
    pWin.Colour = Win32PanelLook::Fill::Window;
    PWin = Win32CreatePanel(window_, pWin);
    // New child windows go below their older siblings; PWin lies above Panel1.
    ::SetWindowPos(PWin, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    Win32PanelLook p3;
    p3.Inner = Win32PanelLook::Bevel::Lowered;
    p3.Colour = Win32PanelLook::Fill::ActiveCaption;
    p3.DrawsCaption = true;
    P3 = Win32CreatePanel(PWin, p3);
}

void TForm1::DeleteFonts() {
    for (HFONT font : {formFont_, labelFont_, titleStripFont_}) {
        if (font != nullptr) {
            ::DeleteObject(font);
        }
    }
}

::HWND TForm1::Label(FormLine line) const {
    switch (line) {
        case FormLine::LName:
            return LName;
        case FormLine::LSize:
            return LSize;
        case FormLine::LWin:
            break;
    }
    return LWin;
}

void TForm1::OnPaint() {
    const FormPalette& palette = model_.Palette();
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(window_, &paint);
    Win32FillRect(dc, paint.rcPaint, Win32Colour(palette.Face));
    image1_.Paint(dc);
    Win32PaintSpeedButtons(dc, formFont_, model_.Layout(), model_.Presets(), palette,
                           model_.Layout().BevelWidth);
    ::EndPaint(window_, &paint);
}

void TForm1::OnDrawItem(const DRAWITEMSTRUCT& item) {
    // One of the labels, on the panel's face.
    const FormPalette& palette = model_.Palette();
    Win32FillRect(item.hDC, item.rcItem, Win32Colour(palette.Face));
    const HGDIOBJ oldFont = ::SelectObject(item.hDC, labelFont_);
    Win32DrawTextLines(item.hDC, item.rcItem, Win32WindowText(item.hwndItem),
                       model_.Labels().LineHeight, SIZE_MAX, Win32Colour(palette.WindowText));
    ::SelectObject(item.hDC, oldFont);
}

void TForm1::PlaceComponents(const ScaledLayout& components, int deviceDpi) {
    // The old fonts go once the components have taken the new ones.
    const HFONT oldFonts[] = {formFont_, labelFont_, titleStripFont_};
    formFont_ = Win32CreatePixelFont(layout::kFormFont, components.FormFontHeight);
    labelFont_ = Win32CreatePixelFont(layout::kLabelFont, components.LabelFontHeight);
    titleStripFont_ =
        Win32CreatePixelFont(layout::kTitleStripFont, components.TitleStripFontHeight);
    labelTextHeight_ = Win32TextHeight(window_, labelFont_);

    image1_.Place(layout::kImage1.Left, layout::kImage1.Top, deviceDpi);
    Win32SetPanelWidths(Panel1, components.Panel1EdgeWidth, components.BevelWidth);
    Place(Panel1, components.Panel1);
    for (::HWND label : {LWin, LSize, LName}) {
        ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(labelFont_), TRUE);
    }
    Win32SetPanelWidths(PWin, 0, components.BevelWidth);
    Win32SetPanelWidths(P3, 0, components.BevelWidth);
    ::SendMessageW(P3, WM_SETFONT, reinterpret_cast<WPARAM>(titleStripFont_), TRUE);
    ::InvalidateRect(window_, nullptr, FALSE);
    for (HFONT font : oldFonts) {
        if (font != nullptr) {
            ::DeleteObject(font);
        }
    }
}

void TForm1::ShowLine(FormLine line, const std::string& text) {
    ::SetWindowTextW(Label(line), Win32Utf8ToUtf16(text).c_str());
    // An owner-drawn static does not repaint itself for new text.
    ::InvalidateRect(Label(line), nullptr, FALSE);
}

void TForm1::PlaceLabels(const LabelPlaces& places) {
    for (const FormLine line : kFormLines) {
        Place(Label(line), places.Bounds[static_cast<std::size_t>(line)]);
        ::InvalidateRect(Label(line), nullptr, FALSE);
    }
}

void TForm1::ShowTitleStrip(const std::string& text) {
    ::SetWindowTextW(P3, Win32Utf8ToUtf16(text).c_str());
}

void TForm1::PlaceMiniature(const MiniaturePlace& place) {
    Place(PWin, place.PWin);
    // P3 is PWin's child.
    Place(P3, {place.P3.Left - place.PWin.Left, place.P3.Top - place.PWin.Top, place.P3.Width,
               place.P3.Height});
}

void TForm1::ShowTitle(const std::string& title) {
    const std::wstring text = Win32Utf8ToUtf16(title);
    ::SetWindowTextW(window_, text.c_str());
    // The tooltip shows it whole, as the title bar cannot.
    tooltip_.SetText(text);
    // Said outright: not every system tells screen readers of a new title.
    ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window_, OBJID_WINDOW, CHILDID_SELF);
}

void TForm1::ShowPresets(const PresetLooks& looks) {
    for (const LayoutBounds& button : model_.Layout().SpeedButtons) {
        const RECT bounds = Win32Rect(button);
        ::InvalidateRect(window_, &bounds, FALSE);
    }
    // Held until released, also when released outside the form.
    if (looks.Held) {
        if (::GetCapture() != window_) {
            ::SetCapture(window_);
        }
    } else if (::GetCapture() == window_) {
        ::ReleaseCapture();
    }
}

void TForm1::ShowPalette(const FormPalette& palette) {
    for (::HWND panel : {Panel1, PWin, P3}) {
        Win32SetPanelPalette(panel, palette);
    }
    ::RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void TForm1::PutOnClipboard(const std::string& text) {
    Win32CopyToClipboard(window_, text);
}

}  // namespace quillmere::ui
