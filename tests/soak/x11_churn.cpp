/*
 * Keeps a set of X11 windows changing at random. Step draws one change, replaces it where the
 * number of windows would leave the bounds below, and passes it to a helper that sends the
 * requests through client_ and updates the record in windows_. Later steps and SomePointOnAWindow
 * work from that record and do not ask the server where a window is. All random choices come from
 * one seeded engine, so picking a point for the pointer also shifts the changes that follow.
 */
#include "x11_churn.h"

#include <algorithm>
#include <cstdlib>

#include "compound_text.h"
#include "mixed_script_titles.h"

namespace quillmere::soak {
namespace {

// Enough windows to overlap and stack, few enough for a shared machine.
constexpr std::size_t kMostWindows = 14;
constexpr std::size_t kFewestWindows = 3;

}  // namespace

X11Churn::X11Churn(const std::string& display, TRect area, std::uint32_t seed)
    : client_(display), area_(area), random_(seed) {}

// The count must be at least 1, as count - 1 is unsigned and wraps for 0. Callers that index
// windows_ rely on Step for this.
std::size_t X11Churn::Pick(std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_);
}

TRect X11Churn::SomeArea() {
    const int width = std::uniform_int_distribution<int>(40, 520)(random_);
    const int height = std::uniform_int_distribution<int>(30, 420)(random_);
    // Taking the width off the right edge keeps the window inside: in an area from 0 to 1280, a
    // width of 500 leaves 0 to 780 for left. In an area narrower than the width, max reduces the
    // range to area_.Left, because the distribution needs its bounds in order.
    const int left = std::uniform_int_distribution<int>(
        area_.Left, std::max(area_.Left, area_.Right - width))(random_);
    const int top = std::uniform_int_distribution<int>(
        area_.Top, std::max(area_.Top, area_.Bottom - height))(random_);
    return {left, top, left + width, top + height};
}

void X11Churn::Step() {
    DropEvents();
    ++changes_;
    // Weights: opening and closing keep the count moving between the
    // fewest and the most; renaming is what programs do most.
    enum Change { OpenManaged, OpenOverride, CloseOne, RenameOne, ReshapeOne, ShowHide, Control };
    std::discrete_distribution<int> weights{3, 1, 3, 4, 3, 2, 1};
    // The weights follow the order of the enumerators and add up to 17, so a rename is drawn 4
    // times in 17. A new kind of change needs an entry in both lists at the same position.
    auto change = static_cast<Change>(weights(random_));
    // Below three windows the step opens one whatever was drawn, so the cases that pick a window
    // never meet an empty list. At 14, only a drawn opening is turned into a closing.
    if (windows_.size() < kFewestWindows) {
        change = OpenManaged;
    } else if (windows_.size() >= kMostWindows &&
               (change == OpenManaged || change == OpenOverride)) {
        change = CloseOne;
    }
    switch (change) {
        case OpenManaged:
        case OpenOverride:
            Open(change == OpenOverride);
            break;
        case CloseOne:
            Close(Pick(windows_.size()));
            break;
        case RenameOne:
            Rename(windows_[Pick(windows_.size())]);
            break;
        case ReshapeOne:
            Reshape(windows_[Pick(windows_.size())]);
            break;
        case ShowHide:
            ShowOrHide(windows_[Pick(windows_.size())]);
            break;
        case Control:
            AddOrRemoveControl(windows_[Pick(windows_.size())]);
            break;
    }
}

void X11Churn::Open(bool overrideRedirect) {
    Window window;
    window.Area = SomeArea();
    window.OverrideRedirect = overrideRedirect;
    // Not waiting for the window manager: programs do not either, and the
    // pointer may arrive before it is framed.
    window.Id = overrideRedirect ? client_.CreateOverrideRedirect(window.Area, Pick(3))
                                 : client_.CreateManaged(window.Area, "", "", false);
    SetClass(window.Id);
    SetTitle(window.Id, MixedScriptTitles()[Pick(MixedScriptTitles().size())]);
    windows_.push_back(window);
}

// The index must be valid. Erasing moves the later windows down, so no index or reference into
// windows_ may be kept across this call. X destroys child windows with their parent, so the
// controls need no requests of their own.
void X11Churn::Close(std::size_t index) {
    client_.Destroy(windows_[index].Id);
    windows_.erase(windows_.begin() + static_cast<std::ptrdiff_t>(index));
}

void X11Churn::CloseAll() {
    while (!windows_.empty()) {
        Close(windows_.size() - 1);
    }
    DropEvents();
}

void X11Churn::Rename(Window& window) {
    SetTitle(window.Id, MixedScriptTitles()[Pick(MixedScriptTitles().size())]);
}

// Every form a title comes in: _NET_WM_NAME alone, WM_NAME alone as
// STRING, as COMPOUND_TEXT or as UTF8_STRING, and both, where
// _NET_WM_NAME wins.
void X11Churn::SetTitle(xcb_window_t window, std::string_view utf8) {
    enum Form { NetWmName, String, Compound, Utf8WmName, Both };
    // The 5 must match the number of forms in the enum.
    const auto form = static_cast<Form>(Pick(5));
    if (form == NetWmName || form == Both) {
        client_.SetProperty(window, "_NET_WM_NAME", "UTF8_STRING", 8, utf8);
    } else {
        // A rename may follow one that set this property. Left in place, the old _NET_WM_NAME
        // would win over the new WM_NAME.
        client_.DeleteProperty(window, "_NET_WM_NAME");
    }
    // When Latin1 gives nothing for a String title, the title goes out as COMPOUND_TEXT in the
    // third branch, which also serves Compound and Both.
    const std::optional<std::string> latin1 = form == String ? Latin1(utf8) : std::nullopt;
    if (latin1) {
        client_.SetProperty(window, "WM_NAME", "STRING", 8, *latin1);
    } else if (form == Utf8WmName) {
        client_.SetProperty(window, "WM_NAME", "UTF8_STRING", 8, utf8);
    } else if (form != NetWmName) {
        client_.SetProperty(window, "WM_NAME", "COMPOUND_TEXT", 8, CompoundText(utf8));
    } else {
        client_.DeleteProperty(window, "WM_NAME");
    }
}

void X11Churn::SetClass(xcb_window_t window) {
    const std::string& name = SoakClassNames()[Pick(SoakClassNames().size())];
    std::string both = "soak";
    // WM_CLASS holds two strings, instance then class, each ended by a null byte. The bytes are
    // appended as characters because a literal would be cut at the first one.
    both += '\0';
    both += name;
    both += '\0';
    client_.SetProperty(window, "WM_CLASS", "STRING", 8, both);
}

void X11Churn::Reshape(Window& window) {
    window.Area = SomeArea();
    // The server reads the values in the order of the mask bits, from the lowest up: x, y, width,
    // height. The order here must stay the same.
    const std::uint32_t values[] = {
        static_cast<std::uint32_t>(window.Area.Left), static_cast<std::uint32_t>(window.Area.Top),
        static_cast<std::uint32_t>(window.Area.Right - window.Area.Left),
        static_cast<std::uint32_t>(window.Area.Bottom - window.Area.Top)};
    xcb_configure_window(client_.Raw(), window.Id,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    client_.Sync();
}

void X11Churn::ShowOrHide(Window& window) {
    if (window.Shown) {
        client_.Unmap(window.Id);
    } else {
        client_.Map(window.Id);
    }
    window.Shown = !window.Shown;
}

void X11Churn::AddOrRemoveControl(Window& window) {
    // With controls present, half the calls remove the newest one; the rest, and every call on a
    // window without controls, go on to add one.
    if (!window.Controls.empty() && Pick(2) == 0) {
        client_.Destroy(window.Controls.back());
        window.Controls.pop_back();
        return;
    }
    const int width = window.Area.Right - window.Area.Left;
    const int height = window.Area.Bottom - window.Area.Top;
    if (width < 20 || height < 20) {
        return;
    }
    // Starting in the first half and taking about a third keeps the control inside: at width 60,
    // left is at most 30 and the control 21 wide, so it ends by 51.
    const int left = std::uniform_int_distribution<int>(0, width / 2)(random_);
    const int top = std::uniform_int_distribution<int>(0, height / 2)(random_);
    const xcb_window_t control = client_.CreateChild(
        window.Id, {left, top, left + width / 3 + 1, top + height / 3 + 1}, Pick(2));
    SetTitle(control, MixedScriptTitles()[Pick(MixedScriptTitles().size())]);
    window.Controls.push_back(control);
}

TPoint X11Churn::SomePointOnAWindow() {
    std::vector<const Window*> shown;
    for (const Window& window : windows_) {
        if (window.Shown) {
            shown.push_back(&window);
        }
    }
    const TRect area = shown.empty() ? area_ : shown[Pick(shown.size())]->Area;
    // Right and Bottom lie just outside the area, hence the - 1. Braces fix the order of the two
    // draws, x first, so a seed gives the same points again.
    return {std::uniform_int_distribution<int>(area.Left, area.Right - 1)(random_),
            std::uniform_int_distribution<int>(area.Top, area.Bottom - 1)(random_)};
}

void X11Churn::DropEvents() {
    // Each event is allocated by xcb and belongs to the caller. The loop ends when xcb has none to
    // hand over, without waiting for more.
    while (xcb_generic_event_t* event = xcb_poll_for_event(client_.Raw())) {
        std::free(event);
    }
}

}  // namespace quillmere::soak
