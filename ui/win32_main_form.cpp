#include "ui/win32_main_form.h"

#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "resources/win32_resource_ids.h"
#include "ui/form_keys.h"
#include "ui/form_title.h"
#include "ui/placement_text.h"
#include "ui/win32_clipboard.h"
#include "ui/win32_dpi.h"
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
// which finds Panel1 under a label, as the layout has it.
constexpr DWORD kLabelStyle = WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP;

COLORREF ButtonFace() {
    return RGB(layout::kButtonFace.Red, layout::kButtonFace.Green, layout::kButtonFace.Blue);
}

HFONT CreatePixelFont(const LayoutFont& designed, int dpi) {
    const std::string family = designed.Family;
    const std::wstring face(family.begin(), family.end());  // ASCII
    return ::CreateFontW(-ScaleToDpi(designed.PixelHeight, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                         FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face.c_str());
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

// How many lines the label's text takes, counted by the system's own text
// drawing, which ends a line at CR LF, CR or LF. An empty text takes one.
int LinesOf(::HWND label, HFONT font) {
    const std::wstring text = WindowText(label);
    HDC dc = ::GetDC(label);
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    RECT bounds{0, 0, SHRT_MAX, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &bounds,
                DT_CALCRECT | DT_LEFT | DT_EXPANDTABS);
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(label, dc);
    const int lineHeight = std::max(1, static_cast<int>(metrics.tmHeight));
    return std::max(1, static_cast<int>(bounds.bottom - bounds.top + lineHeight - 1) / lineHeight);
}

int FontHeight(::HWND window, HFONT font) {
    HDC dc = ::GetDC(window);
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(window, dc);
    return metrics.tmHeight;
}

// A window is at most 32767 pixels wide or high, while the tracker may ask
// for anything up to the limits of 32-bit integers. Each edge is held to a
// range half that wide, still far wider than the form, which keeps exactly
// the part that can be seen.
constexpr std::int64_t kEdgeLimit = SHRT_MAX / 2;

int ClampEdge(std::int64_t edge) {
    return static_cast<int>(std::clamp(edge, -kEdgeLimit, kEdgeLimit));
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
        case WM_TIMER:
            OnTimer(wParam);
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_LBUTTONDOWN:
            OnLeftButtonDown(point);
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(point);
            return 0;
        case WM_LBUTTONUP:
            OnLeftButtonUp(point);
            return 0;
        case WM_CAPTURECHANGED:
            OnCaptureChanged();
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
    CreateComponents();
    HMENU systemMenu = ::GetSystemMenu(window_, FALSE);
    for (const UINT command : {SC_MAXIMIZE, SC_SIZE}) {
        ::EnableMenuItem(systemMenu, command, MF_BYCOMMAND | MF_GRAYED);
    }
    ApplyDpi(Win32WindowDpi(window_));
    // Centred on the primary screen, frame included.
    RECT outer;
    ::GetWindowRect(window_, &outer);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    ::SetWindowPos(window_, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                   (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const LayoutBounds miniature = ScaleToDpi(layout::kPWin, dpi_);
    PlaceMiniature(miniature.Left, miniature.Top, miniature.Width, miniature.Height);
    ::SetTimer(window_, Timer1, layout::kTimerInterval, nullptr);
    tooltip_.Attach(window_);
    FormCreate();
}

void TForm1::CreateComponents() {
    speedButtons_.SetDown(kDefaultPresetTag);

    Win32PanelLook panel1;
    panel1.Border = Win32PanelLook::Edge::Sunken;
    panel1.FaceColour = ButtonFace();
    Panel1 = Win32CreatePanel(window_, panel1);

    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    for (::HWND* label : {&LWin, &LSize, &LName}) {
        *label = ::CreateWindowExW(0, L"STATIC", L"", kLabelStyle, 0, 0, 0, 0, Panel1, nullptr,
                                   instance, nullptr);
    }

    Win32PanelLook pWin;
    pWin.FaceSystemColour = COLOR_WINDOW;
    PWin = Win32CreatePanel(window_, pWin);
    // New child windows go below their older siblings; PWin lies above Panel1.
    ::SetWindowPos(PWin, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    Win32PanelLook p3;
    p3.Inner = Win32PanelLook::Bevel::Lowered;
    p3.FaceSystemColour = COLOR_ACTIVECAPTION;
    p3.DrawsCaption = true;
    p3.CaptionColour = RGB(255, 255, 255);
    P3 = Win32CreatePanel(PWin, p3);
    ::SetWindowTextW(P3, Win32Utf8ToUtf16(layout::kTitleStripAtStart).c_str());
}

void TForm1::ApplyDpi(int dpi) {
    dpi_ = dpi;
    // The old fonts go once the components have taken the new ones.
    const HFONT oldFonts[] = {formFont_, labelFont_, titleStripFont_};
    formFont_ = CreatePixelFont(layout::kFormFont, dpi);
    labelFont_ = CreatePixelFont(layout::kLabelFont, dpi);
    titleStripFont_ = CreatePixelFont(layout::kTitleStripFont, dpi);

    image1_.Place(layout::kImage1.Left, layout::kImage1.Top, dpi);
    imRef_ = ScaleToDpi(layout::kImRef, dpi);
    for (const ResolutionPreset& preset : kResolutionPresets) {
        speedButtons_.SetBounds(preset.Tag,
                                Win32Rect(ScaleToDpi(layout::kSpeedButtons[preset.Tag], dpi)));
    }

    const int bevel = ScaleToDpi(layout::kBevelWidth, dpi);
    Win32SetPanelWidths(Panel1, ScaleToDpi(layout::kPanel1EdgeWidth, dpi), bevel);
    const LayoutBounds panel1 = ScaleToDpi(layout::kPanel1, dpi);
    ::SetWindowPos(Panel1, nullptr, panel1.Left, panel1.Top, panel1.Width, panel1.Height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    for (::HWND label : {LWin, LSize, LName}) {
        ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(labelFont_), TRUE);
    }
    StackLabels();

    Win32SetPanelWidths(PWin, 0, bevel);
    Win32SetPanelWidths(P3, 0, bevel);
    ::SendMessageW(P3, WM_SETFONT, reinterpret_cast<WPARAM>(titleStripFont_), TRUE);
    StackTitleStrip();

    SizeClientArea(ScaleToDpi(layout::kClientWidth, dpi), ScaleToDpi(layout::kClientHeight, dpi));
    ::InvalidateRect(window_, nullptr, FALSE);
    for (HFONT font : oldFonts) {
        if (font != nullptr) {
            ::DeleteObject(font);
        }
    }
}

void TForm1::SizeClientArea(int width, int height) {
    const SIZE outer = Win32OuterSize(width, height, kFormStyle, kFormExtendedStyle, dpi_);
    ::SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The frame drawn may differ from the one computed for the DPI, as under
    // Wine, which draws every frame at the system's DPI: the client area is
    // what must come out right.
    RECT client;
    ::GetClientRect(window_, &client);
    if (client.right != width || client.bottom != height) {
        ::SetWindowPos(window_, nullptr, 0, 0, outer.cx + width - client.right,
                       outer.cy + height - client.bottom,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void TForm1::OnDpiChanged(int dpi, const RECT& suggested) {
    // The miniature keeps its place on the pictured screen, which scales
    // with everything else.
    const RECT miniature = ClientBounds(PWin);
    const int oldDpi = dpi_;
    ApplyDpi(dpi);
    const auto scale = [&](LONG edge) { return ::MulDiv(edge, dpi, oldDpi); };
    PlaceMiniature(scale(miniature.left), scale(miniature.top),
                   scale(miniature.right) - scale(miniature.left),
                   scale(miniature.bottom) - scale(miniature.top));
    ::SetWindowPos(window_, nullptr, suggested.left, suggested.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(window_, &paint);
    ::SetDCBrushColor(dc, ButtonFace());
    ::FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    image1_.Paint(dc);
    speedButtons_.Paint(dc, formFont_);
    ::EndPaint(window_, &paint);
}

void TForm1::OnTimer(UINT_PTR id) {
    if (id == Timer1) {
        Timer1Timer();
    }
}

void TForm1::OnLeftButtonDown(POINT point) {
    if (speedButtons_.Press(point)) {
        // Held until released, also when released outside the form.
        ::SetCapture(window_);
        RepaintSpeedButtons();
    }
}

void TForm1::OnMouseMove(POINT point) {
    if (speedButtons_.Move(point)) {
        RepaintSpeedButtons();
    }
}

void TForm1::OnLeftButtonUp(POINT point) {
    const std::optional<int> pressed = speedButtons_.Release(point);
    if (::GetCapture() == window_) {
        ::ReleaseCapture();
    }
    RepaintSpeedButtons();
    if (pressed) {
        SpeedButton1Click(*pressed);
    }
}

void TForm1::OnCaptureChanged() {
    if (speedButtons_.Cancel()) {
        RepaintSpeedButtons();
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
    speedButtons_.PressByKey(command->Tag);
    RepaintSpeedButtons();
    SpeedButton1Click(command->Tag);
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
    return {imRef_.Left, imRef_.Top, imRef_.Width, imRef_.Height};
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
    const int x1 = ClampEdge(left);
    const int y1 = ClampEdge(top);
    const int x2 = ClampEdge(std::int64_t{left} + width);
    const int y2 = ClampEdge(std::int64_t{top} + height);
    ::SetWindowPos(PWin, nullptr, x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1),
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
    // Setting the text tells screen readers of the new name
    // (EVENT_OBJECT_NAMECHANGE); the tooltip shows it whole.
    const std::wstring title = Win32Utf8ToUtf16(FormTitle(shown_.WindowCaption, holding_));
    ::SetWindowTextW(window_, title.c_str());
    tooltip_.SetText(title);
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
    const int inset = ScaleToDpi(layout::kBevelWidth, dpi_);
    const int lineHeight =
        std::max(ScaleToDpi(layout::kLabelLineHeight, dpi_), FontHeight(Panel1, labelFont_));
    int top = inset;
    for (::HWND label : {LWin, LName, LSize}) {
        const int height = LinesOf(label, labelFont_) * lineHeight;
        ::SetWindowPos(label, nullptr, inset, top,
                       std::max(0, static_cast<int>(inside.right) - 2 * inset), height,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        top += height;
    }
}

void TForm1::StackTitleStrip() {
    // Along the top of PWin inside its bevel, keeping its height.
    RECT inside;
    ::GetClientRect(PWin, &inside);
    const int inset = ScaleToDpi(layout::kBevelWidth, dpi_);
    ::SetWindowPos(P3, nullptr, inset, inset,
                   std::max(0, static_cast<int>(inside.right) - 2 * inset),
                   ScaleToDpi(layout::kTitleStripHeight, dpi_), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm1::RepaintSpeedButtons() {
    for (const ResolutionPreset& preset : kResolutionPresets) {
        ::InvalidateRect(window_, &speedButtons_.Bounds(preset.Tag), FALSE);
    }
}

}  // namespace quillmere::ui
