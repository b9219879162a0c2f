#include "ui/win32_main_form.h"

#include <windowsx.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "resources/win32_resource_ids.h"
#include "ui/form_keys.h"
#include "ui/form_title.h"
#include "ui/line_breaks.h"
#include "ui/line_stack.h"
#include "ui/miniature_clamp.h"
#include "ui/placement_text.h"
#include "ui/win32_classic_drawing.h"
#include "ui/win32_clipboard.h"
#include "ui/win32_dpi.h"
#include "ui/win32_palette.h"
#include "ui/win32_panel.h"
#include "ui/win32_wide_text.h"

namespace quillmere::ui {
namespace {

constexpr wchar_t kFormClass[] = L"TForm1";
// A thin fixed frame with the system menu and a minimise box; without a
// maximise box the system draws that one greyed.
constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kFormExtendedStyle = WS_EX_TOPMOST;
// No SS_NOTIFY: a static control without it is transparent to the pointer,
// which finds Panel1 under a label, as the layout has it. Drawn by the form,
// so that its lines lie the layout's line height apart.
constexpr DWORD kLabelStyle = WS_CHILD | WS_VISIBLE | SS_OWNERDRAW;

HFONT CreatePixelFont(const LayoutFont& designed, int pixelHeight) {
    const std::string family = designed.Family;
    const std::wstring face(family.begin(), family.end());  // ASCII
    return ::CreateFontW(-pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_SWISS, face.c_str());
}

HICON LoadProgramIcon(int systemMetricWidth, int systemMetricHeight) {
    return static_cast<HICON>(::LoadImageW(
        ::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(QUILLMERE_ICON), IMAGE_ICON,
        ::GetSystemMetrics(systemMetricWidth), ::GetSystemMetrics(systemMetricHeight), 0));
}

void RegisterFormClass(WNDPROC windowProc) {
    static const bool registered = [windowProc] {
        WNDCLASSEXW formClass{};
        formClass.cbSize = sizeof(formClass);
        formClass.lpfnWndProc = windowProc;
        formClass.hInstance = ::GetModuleHandleW(nullptr);
        formClass.hIcon = LoadProgramIcon(SM_CXICON, SM_CYICON);
        formClass.hIconSm = LoadProgramIcon(SM_CXSMICON, SM_CYSMICON);
        formClass.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        formClass.lpszClassName = kFormClass;
        return ::RegisterClassExW(&formClass) != 0;
    }();
    (void)registered;
}

std::wstring WindowText(::HWND window) {
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

RECT ClientBounds(::HWND window) {
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(window), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

}  // namespace

TForm1::TForm1(DesktopQueries& desktop)
    : image1_(QUILLMERE_MONITOR_BITMAP),
      readings_(desktop),
      tracker_(readings_, *this),
      targetResolution_(tracker_, desktop, *this) {
    RegisterFormClass(&TForm1::WindowProc);
    ::CreateWindowExW(kFormExtendedStyle, kFormClass, L"", kFormStyle, 0, 0, 0, 0, nullptr, nullptr,
                      ::GetModuleHandleW(nullptr), this);
}

TForm1::~TForm1() {
    if (window_ != nullptr) {
        ::DestroyWindow(window_);
    }
    for (HFONT font : {formFont_, labelFont_, titleStripFont_}) {
        if (font != nullptr) {
            ::DeleteObject(font);
        }
    }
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
        case WM_SHOWWINDOW:
            // The first look is taken before the first paint rather than a
            // timer's interval after it, so that the window never shows
            // empty lines.
            if (wParam != FALSE) {
                Timer1Timer();
            }
            return ::DefWindowProcW(window_, message, wParam, lParam);
        case WM_GETDPISCALEDSIZE: {
            // Windows then suggests a rectangle of this size with
            // WM_DPICHANGED, so the two agree.
            *reinterpret_cast<SIZE*>(lParam) = OuterSizeAtDpi(static_cast<int>(wParam));
            return TRUE;
        }
        case WM_DPICHANGED:
            OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_SYSCOLORCHANGE:
        case WM_SETTINGCHANGE:
            OnColoursChanged();
            return ::DefWindowProcW(window_, message, wParam, lParam);
        case WM_LBUTTONDOWN:
            OnPointer(PointerEvent::Down, point);
            return 0;
        case WM_MOUSEMOVE:
            OnPointer(PointerEvent::Move, point);
            return 0;
        case WM_LBUTTONUP:
            OnPointer(PointerEvent::Up, point);
            return 0;
        case WM_CAPTURECHANGED:
            // lParam is the window that takes the mouse, not a point.
            OnPointer(PointerEvent::CaptureLost, POINT{-1, -1});
            return 0;
        case WM_KEYDOWN:
            OnKeyDown(wParam);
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
    palette_ = Win32FormPalette();
    CreateComponents();
    HMENU systemMenu = ::GetSystemMenu(window_, FALSE);
    for (const UINT command : {SC_MAXIMIZE, SC_SIZE}) {
        ::EnableMenuItem(systemMenu, command, MF_BYCOMMAND | MF_GRAYED);
    }
    ApplyDpi(Win32WindowDpi(window_));
    SizeClientArea();
    // Centred on the primary screen, frame included.
    RECT outer;
    ::GetWindowRect(window_, &outer);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    ::SetWindowPos(window_, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                   (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const LayoutBounds& miniature = layout_.PWin;
    PlaceMiniature(miniature.Left, miniature.Top, miniature.Width, miniature.Height);
    ::SetTimer(window_, Timer1, layout::kTimerInterval, nullptr);
    FormCreate();
}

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
    ::SetWindowTextW(P3, Win32Utf8ToUtf16(layout::kTitleStripAtStart).c_str());
    for (::HWND panel : {Panel1, PWin, P3}) {
        Win32SetPanelPalette(panel, palette_);
    }
}

void TForm1::ApplyDpi(int dpi) {
    layout_ = LayoutAtDpi(dpi);
    // The old fonts go once the components have taken the new ones.
    const HFONT oldFonts[] = {formFont_, labelFont_, titleStripFont_};
    formFont_ = CreatePixelFont(layout::kFormFont, layout_.FormFontHeight);
    labelFont_ = CreatePixelFont(layout::kLabelFont, layout_.LabelFontHeight);
    titleStripFont_ = CreatePixelFont(layout::kTitleStripFont, layout_.TitleStripFontHeight);

    image1_.Place(layout::kImage1.Left, layout::kImage1.Top, dpi);
    for (const ResolutionPreset& preset : kResolutionPresets) {
        speedButtons_.SetBounds(preset.Tag, Win32Rect(layout_.SpeedButtons[preset.Tag]));
    }

    Win32SetPanelWidths(Panel1, layout_.Panel1EdgeWidth, layout_.BevelWidth);
    const LayoutBounds& panel1 = layout_.Panel1;
    ::SetWindowPos(Panel1, nullptr, panel1.Left, panel1.Top, panel1.Width, panel1.Height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    for (::HWND label : {LWin, LSize, LName}) {
        ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(labelFont_), TRUE);
    }
    StackLabels();

    Win32SetPanelWidths(PWin, 0, layout_.BevelWidth);
    Win32SetPanelWidths(P3, 0, layout_.BevelWidth);
    ::SendMessageW(P3, WM_SETFONT, reinterpret_cast<WPARAM>(titleStripFont_), TRUE);
    StackTitleStrip();

    ::InvalidateRect(window_, nullptr, FALSE);
    for (HFONT font : oldFonts) {
        if (font != nullptr) {
            ::DeleteObject(font);
        }
    }
}

SIZE TForm1::OuterSizeAtDpi(int dpi) const {
    const ScaledLayout scaled = LayoutAtDpi(dpi);
    return Win32OuterSize(scaled.ClientWidth, scaled.ClientHeight, kFormStyle, kFormExtendedStyle,
                          dpi);
}

void TForm1::SizeClientArea() {
    const SIZE outer = OuterSizeAtDpi(layout_.Dpi);
    ::SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    MakeClientAreaExact();
}

void TForm1::MakeClientAreaExact() {
    // The frame drawn may differ from the one computed for the DPI, as under
    // Wine, which draws every frame at the system's DPI: the client area is
    // what must come out right. On Windows this moves nothing.
    RECT outer, client;
    ::GetWindowRect(window_, &outer);
    ::GetClientRect(window_, &client);
    if (client.right != layout_.ClientWidth || client.bottom != layout_.ClientHeight) {
        ::SetWindowPos(window_, nullptr, 0, 0,
                       outer.right - outer.left + layout_.ClientWidth - client.right,
                       outer.bottom - outer.top + layout_.ClientHeight - client.bottom,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TForm1::OnDpiChanged(int dpi, const RECT& suggested) {
    // The miniature keeps its place on the pictured screen, which scales
    // with everything else.
    const RECT miniature = ClientBounds(PWin);
    const int oldDpi = layout_.Dpi;
    ApplyDpi(dpi);
    const auto scale = [&](LONG edge) { return ::MulDiv(edge, dpi, oldDpi); };
    PlaceMiniature(scale(miniature.left), scale(miniature.top),
                   scale(miniature.right) - scale(miniature.left),
                   scale(miniature.bottom) - scale(miniature.top));
    // Where Windows suggests, at the size the form answered for this DPI.
    ::SetWindowPos(window_, nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left, suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    MakeClientAreaExact();
}

void TForm1::OnColoursChanged() {
    // High contrast may have come or gone, or the system's colours changed.
    palette_ = Win32FormPalette();
    for (::HWND panel : {Panel1, PWin, P3}) {
        Win32SetPanelPalette(panel, palette_);
    }
    ::RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void TForm1::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(window_, &paint);
    ::SetDCBrushColor(dc, Win32Colour(palette_.Face));
    ::FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    image1_.Paint(dc);
    speedButtons_.Paint(dc, formFont_, palette_, layout_.BevelWidth);
    ::EndPaint(window_, &paint);
}

void TForm1::OnDrawItem(const DRAWITEMSTRUCT& item) {
    // One of the labels: its lines the layout's line height apart, black on
    // the panel's face.
    Win32FillRect(item.hDC, item.rcItem, Win32Colour(palette_.Face));
    const HGDIOBJ oldFont = ::SelectObject(item.hDC, labelFont_);
    Win32DrawTextLines(item.hDC, item.rcItem, WindowText(item.hwndItem), layout_.LabelLineHeight,
                       SIZE_MAX, Win32Colour(palette_.WindowText));
    ::SelectObject(item.hDC, oldFont);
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

void TForm1::OnPointer(PointerEvent event, POINT point) {
    const PresetGroup::Response response = speedButtons_.Handle(event, point);
    if (speedButtons_.Held()) {
        // Held until released, also when released outside the form.
        if (::GetCapture() != window_) {
            ::SetCapture(window_);
        }
    } else if (event == PointerEvent::Up && ::GetCapture() == window_) {
        ::ReleaseCapture();
    }
    if (response.Repaint) {
        RepaintSpeedButtons();
    }
    if (response.Click) {
        SpeedButton1Click(*response.Click);
    }
}

void TForm1::OnKeyDown(WPARAM key) {
    const auto command = CommandForKey(static_cast<int>(key), ::GetKeyState(VK_CONTROL) < 0,
                                       ::GetKeyState(VK_MENU) < 0);
    if (!command) {
        return;
    }
    if (command->What == FormKeyCommand::Action::Copy) {
        CopyDescription();
        return;
    }
    // Exactly as a click: the group's rule, then SpeedButton1Click.
    const PresetGroup::Response response = speedButtons_.PressByKey(command->Tag);
    RepaintSpeedButtons();
    if (response.Click) {
        SpeedButton1Click(*response.Click);
    }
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
    constexpr UINT kCopy = 1;
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenuW(menu, MF_STRING, kCopy, L"Copy");
    const UINT chosen = static_cast<UINT>(::TrackPopupMenu(
        menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, window_, nullptr));
    ::DestroyMenu(menu);
    if (chosen == kCopy) {
        CopyDescription();
    }
    return true;
}

void TForm1::CopyDescription() {
    Win32CopyToClipboard(window_, CopyText(shown_));
}

void TForm1::FormCreate() {
    targetResolution_.ChooseDefault();
}

void TForm1::StartWithTarget(TargetSize size) {
    speedButtons_.RaiseAll();
    RepaintSpeedButtons();
    targetResolution_.ChooseSize(size);
}

void TForm1::SpeedButton1Click(int tag) {
    targetResolution_.ChooseByTag(tag);
}

void TForm1::Timer1Timer() {
    tracker_.Tick(ReferenceBounds(), readings_.HoldKeyState());
}

ReferenceRect TForm1::ReferenceBounds() const {
    const LayoutBounds& imRef = layout_.ImRef;
    return {imRef.Left, imRef.Top, imRef.Width, imRef.Height};
}

void TForm1::ShowCaptionLine(const std::string& text) {
    shown_.CaptionLine = text;
    SetLabelCaption(LWin, text);
}

void TForm1::ShowTitleStrip(const std::string& text) {
    ::SetWindowTextW(P3, Win32Utf8ToUtf16(text).c_str());
}

void TForm1::ShowClassLine(const std::string& text) {
    shown_.ClassLine = text;
    SetLabelCaption(LName, text);
}

void TForm1::ShowSizeLine(const std::string& text) {
    shown_.SizeLine = text;
    SetLabelCaption(LSize, text);
}

void TForm1::PlaceMiniature(std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height) {
    const LayoutBounds bounds = ClampMiniature(left, top, width, height);
    ::SetWindowPos(PWin, nullptr, bounds.Left, bounds.Top, bounds.Width, bounds.Height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    StackTitleStrip();
    // Placed last in an update, when the window's rectangle has been read.
    if (const std::optional<TRect>& rect = readings_.LastRect()) {
        shown_.Placement = PlacementText(*rect, tracker_.TargetW, tracker_.TargetH);
    }
}

void TForm1::ShowWindowCaption(const std::string& text) {
    shown_.WindowCaption = text;
    ShowTitle();
}

void TForm1::ShowHolding(HoldKey key) {
    holding_ = key;
    ShowTitle();
}

void TForm1::ShowTitle() {
    // The tooltip shows it whole, as the title bar cannot.
    const std::wstring title = Win32Utf8ToUtf16(FormTitle(shown_.WindowCaption, holding_));
    if (title == tooltip_.Text()) {
        return;
    }
    ::SetWindowTextW(window_, title.c_str());
    tooltip_.SetText(title);
    // Said outright: not every system tells screen readers of a new title.
    ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window_, OBJID_WINDOW, CHILDID_SELF);
}

void TForm1::SetLabelCaption(::HWND label, const std::string& text) {
    ::SetWindowTextW(label, Win32Utf8ToUtf16(text).c_str());
    StackLabels();
}

void TForm1::StackLabels() {
    // From the top of Panel1's inside, by position, not by creation order;
    // each label as high as its lines. Panel1 clips what no longer fits.
    RECT inside;
    ::GetClientRect(Panel1, &inside);
    const ::HWND labels[] = {LWin, LName, LSize};
    std::vector<int> lineCounts;
    for (::HWND label : labels) {
        const std::wstring text = WindowText(label);
        lineCounts.push_back(static_cast<int>(SplitLines(std::wstring_view(text)).size()));
    }
    const std::vector<LayoutBounds> stacked =
        StackLines(inside.right, layout_.BevelWidth, layout_.LabelLineHeight, lineCounts);
    for (std::size_t i = 0; i < stacked.size(); ++i) {
        const LayoutBounds& bounds = stacked[i];
        ::SetWindowPos(labels[i], nullptr, bounds.Left, bounds.Top, bounds.Width, bounds.Height,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        // An owner-drawn static does not repaint itself for new text.
        ::InvalidateRect(labels[i], nullptr, FALSE);
    }
}

void TForm1::StackTitleStrip() {
    // Along the top of PWin inside its bevel, keeping its height.
    RECT inside;
    ::GetClientRect(PWin, &inside);
    const int oneLine[] = {1};
    const LayoutBounds strip =
        StackLines(inside.right, layout_.BevelWidth, layout_.TitleStripHeight, oneLine).front();
    ::SetWindowPos(P3, nullptr, strip.Left, strip.Top, strip.Width, strip.Height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::RepaintSpeedButtons() {
    for (const ResolutionPreset& preset : kResolutionPresets) {
        ::InvalidateRect(window_, &speedButtons_.Bounds(preset.Tag), FALSE);
    }
}

}  // namespace quillmere::ui
