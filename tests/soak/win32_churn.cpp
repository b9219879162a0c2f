/*
 * Keeps a small, changing set of real Win32 windows, with every random choice drawn from one
 * seeded generator. Step draws a change, bends it to the limits on the number of windows, then
 * opens, closes or alters one. Each window's record holds its handle, last area, shown state and
 * controls, and later steps and SomePointOnAWindow work from that record, so a change to a window
 * must update it too. Win32 lets only the creating thread destroy a window, so steps and
 * destruction belong on one thread.
 */
#include "win32_churn.h"

#include <algorithm>
#include <stdexcept>

#include "mixed_script_titles.h"

namespace quillmere::soak {
namespace {

constexpr wchar_t kChurnClass[] = L"QuillmereSoakWindow";
// Enough windows to overlap and stack, few enough for a shared machine.
constexpr std::size_t kMostWindows = 14;
constexpr std::size_t kFewestWindows = 3;

void RegisterChurnClass() {
    // The static runs the registration once per process, since registering the same class name
    // again would fail. A failure is remembered as well, so later calls throw too.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = ::DefWindowProcW;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.lpszClassName = kChurnClass;
        return ::RegisterClassExW(&windowClass) != 0;
    }();
    if (!registered) {
        throw std::runtime_error("Win32: could not register the soak's window class");
    }
}

}  // namespace

std::wstring Utf16(const std::string& utf8) {
    // MultiByteToWideChar takes a length of zero for an error, so empty text is answered here.
    if (utf8.empty()) {
        return {};
    }
    // The first call only measures. As the length is passed explicitly, no terminator is counted:
    // the two bytes of "é" give 1, and a four-byte character gives 2, a surrogate pair.
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                          length);
    return text;
}

Win32Churn::Win32Churn(RECT area, std::uint32_t seed) : area_(area), random_(seed) {
    RegisterChurnClass();
}

Win32Churn::~Win32Churn() {
    CloseAll();
}

// The count must be at least 1, because 0 - 1 would wrap round to the largest size_t.
std::size_t Win32Churn::Pick(std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
}

std::wstring Win32Churn::SomeTitle() {
    return Utf16(MixedScriptTitles()[Pick(MixedScriptTitles().size())]);
}

RECT Win32Churn::SomeArea() {
    const int width = std::uniform_int_distribution<int>(40, 520)(random_);
    const int height = std::uniform_int_distribution<int>(30, 420)(random_);
    // The max keeps the range valid when the window is wider than the area. In an area from 0 to
    // 800, a width of 520 leaves 0 to 280 for the left edge; in one from 0 to 400 the left edge is
    // 0 and the window reaches past the right.
    const int left = std::uniform_int_distribution<int>(
        area_.left, std::max<int>(area_.left, area_.right - width))(random_);
    const int top = std::uniform_int_distribution<int>(
        area_.top, std::max<int>(area_.top, area_.bottom - height))(random_);
    return {left, top, left + width, top + height};
}

void Win32Churn::Step() {
    enum Change { OpenTopLevel, OpenPopup, CloseOne, Rename, Reshape, ShowHide, Control };
    // The weights follow the order of the enum and add up to 17, so a rename comes 4 times in 17
    // and a popup once.
    std::discrete_distribution<int> weights{3, 1, 3, 4, 3, 2, 1};
    auto change = static_cast<Change>(weights(random_));
    // The limits override the draw. After CloseAll the next steps therefore open top-level windows
    // until three exist, and at fourteen an opening turns into a closing. This also ensures that
    // Pick below has a window to choose from.
    if (windows_.size() < kFewestWindows) {
        change = OpenTopLevel;
    } else if (windows_.size() >= kMostWindows && (change == OpenTopLevel || change == OpenPopup)) {
        change = CloseOne;
    }
    if (change == OpenTopLevel || change == OpenPopup) {
        Open(change == OpenPopup);
        return;
    }
    const std::size_t index = Pick(windows_.size());
    Window& window = windows_[index];
    switch (change) {
        case CloseOne:
            Close(index);
            break;
        case Rename:
            ::SetWindowTextW(window.Handle, SomeTitle().c_str());
            break;
        case Reshape:
            // The new area is recorded because SomePointOnAWindow aims by it. A hidden window may
            // be reshaped as well.
            window.Area = SomeArea();
            ::SetWindowPos(window.Handle, nullptr, window.Area.left, window.Area.top,
                           window.Area.right - window.Area.left,
                           window.Area.bottom - window.Area.top, SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        // SW_SHOWNA shows the window without activating it, so the focus stays where it was.
        case ShowHide:
            ::ShowWindow(window.Handle, window.Shown ? SW_HIDE : SW_SHOWNA);
            window.Shown = !window.Shown;
            break;
        case Control:
            AddOrRemoveControl(window);
            break;
        default:
            break;
    }
}

void Win32Churn::Open(bool popup) {
    Window window;
    window.Area = SomeArea();
    // Popups stay above others, as menus and tooltips do.
    const DWORD style = popup ? WS_POPUP | WS_BORDER : WS_OVERLAPPEDWINDOW;
    const DWORD extendedStyle = popup ? WS_EX_TOOLWINDOW | WS_EX_TOPMOST : 0;
    window.Handle = ::CreateWindowExW(
        extendedStyle, kChurnClass, SomeTitle().c_str(), style | WS_VISIBLE, window.Area.left,
        window.Area.top, window.Area.right - window.Area.left, window.Area.bottom - window.Area.top,
        nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    // A window that could not be created leaves no record, so the other methods meet no null
    // handle.
    if (window.Handle != nullptr) {
        windows_.push_back(window);
    }
}

// Destroying a window destroys its child controls too, so their handles are simply dropped with
// the record. Erasing shifts the later indexes and invalidates references to those records.
void Win32Churn::Close(std::size_t index) {
    ::DestroyWindow(windows_[index].Handle);
    windows_.erase(windows_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Win32Churn::CloseAll() {
    while (!windows_.empty()) {
        Close(windows_.size() - 1);
    }
}

void Win32Churn::AddOrRemoveControl(Window& window) {
    // A window without controls goes on to gain one; otherwise the chance of losing its newest is
    // one half.
    if (!window.Controls.empty() && Pick(2) == 0) {
        ::DestroyWindow(window.Controls.back());
        window.Controls.pop_back();
        return;
    }
    RECT client{};
    ::GetClientRect(window.Handle, &client);
    // Skips windows with too little room inside. In a client area 200 wide, a control starts
    // between 0 and 100 and is 67 wide, so it ends within the window.
    if (client.right < 20 || client.bottom < 20) {
        return;
    }
    static const wchar_t* const kControls[] = {L"BUTTON", L"STATIC", L"EDIT"};
    const int left = std::uniform_int_distribution<int>(0, client.right / 2)(random_);
    const int top = std::uniform_int_distribution<int>(0, client.bottom / 2)(random_);
    const ::HWND control =
        ::CreateWindowExW(0, kControls[Pick(3)], SomeTitle().c_str(), WS_CHILD | WS_VISIBLE, left,
                          top, client.right / 3 + 1, client.bottom / 3 + 1, window.Handle, nullptr,
                          ::GetModuleHandleW(nullptr), nullptr);
    if (control != nullptr) {
        window.Controls.push_back(control);
    }
}

POINT Win32Churn::SomePointOnAWindow() {
    // The pointers stay valid because windows_ is not changed before they are used.
    std::vector<const Window*> shown;
    for (const Window& window : windows_) {
        if (window.Shown) {
            shown.push_back(&window);
        }
    }
    const RECT area = shown.empty() ? area_ : shown[Pick(shown.size())]->Area;
    return {std::uniform_int_distribution<int>(area.left, area.right - 1)(random_),
            std::uniform_int_distribution<int>(area.top, area.bottom - 1)(random_)};
}

}  // namespace quillmere::soak
