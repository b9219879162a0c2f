#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "desktop/win32_api.h"

namespace quillmere::testing {

// Delivers the thread's messages until the condition holds or the time is
// up; true when it held.
bool PumpUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Delivers the thread's messages for a while.
void PumpFor(std::chrono::milliseconds duration);

enum class MouseButton { Left, Right, Middle };

// Real input through the system's input queue, as the mouse gives it: the
// pointer put at a screen point, then buttons going down and up there. Over
// a window of the calling thread each returns once the thread has handled
// the messages the input makes; over another program's, at once.
void PointAt(POINT screen);
void PressButton(MouseButton button);
void ReleaseButton(MouseButton button);
void Click(MouseButton button);
// Two clicks in one go, well within the double-click time.
void DoubleClick();

// A key pressed and released while the modifiers (VK_CONTROL, VK_SHIFT,
// VK_MENU) are held, through the system's input queue.
void TypeKey(WORD key, const std::vector<WORD>& modifiers = {});

// Shift held down, as a person holds it, until Release or the end of the
// object's life. Wine keeps keys sent with SendInput to itself and takes its
// key state back from the X server whenever the pointer enters one of its
// windows, so there a SendInput Shift would be let go on the way; under Wine
// Shift goes through the X server (xdotool) instead, as a keyboard's does.
class HeldShift {
  public:
    HeldShift();
    ~HeldShift();
    HeldShift(const HeldShift&) = delete;
    HeldShift& operator=(const HeldShift&) = delete;

    void Release();

  private:
    void Press(bool down);
    bool held_ = false;
};

// The clipboard's CF_UNICODETEXT in UTF-8; empty when there is none.
std::string ReadClipboardText();
void EmptyTheClipboard();

// A window's text as another program reads it, with WM_GETTEXT, in UTF-8.
std::string ReadWindowText(::HWND window);

// A window's bounds in the client pixels of its parent.
RECT BoundsInParent(::HWND window);

// The screen point of a point in the window's client area.
POINT ClientToScreenPoint(::HWND window, POINT client);

}  // namespace quillmere::testing
