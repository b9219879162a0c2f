/*
 * Answers desktop queries from public fields that a test fills in, so the code under test sees a
 * chosen pointer, window stack and screen size. Lookups by point search the stack from the top
 * down, lookups by handle from the bottom up. Queries leave the windows as they are, and those
 * that log do so before they answer, so a miss is recorded too.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/desktop_queries.h"
#include "core/text_format.h"

namespace quillmere::testing {

// A desktop held in memory: a pointer, a stack of windows (the last one on
// top) and a log of every question asked, in order.
class FakeDesktop : public DesktopQueries {
  public:
    struct Window {
        HWND Handle = 0;
        TRect Rect;
        std::string Text;
        std::string ClassName;
    };

    TPoint Pointer;
    std::vector<Window> Windows;
    int ScreenWidth = 1024;
    int ScreenHeight = 768;
    HoldKey Hold = HoldKey::Up;
    std::vector<std::string> Calls;

    // The new window goes on top. The reference points into Windows, so adding or removing a
    // window can invalidate it.
    Window& AddWindow(HWND handle, TRect rect, std::string text = {}, std::string className = {}) {
        Windows.push_back({handle, rect, std::move(text), std::move(className)});
        return Windows.back();
    }

    void RemoveWindow(HWND handle) {
        std::erase_if(Windows, [handle](const Window& w) { return w.Handle == handle; });
    }

    TPoint GetCursorPos() override {
        Calls.push_back("GetCursorPos");
        return Pointer;
    }

    HWND WindowFromPoint(TPoint point) override {
        Calls.push_back("WindowFromPoint");
        for (auto it = Windows.rbegin(); it != Windows.rend(); ++it) {
            const TRect& r = it->Rect;
            // Right and bottom edges lie outside: with Left 560 and Right 920, x = 560 and 919
            // hit, 920 misses.
            if (point.X >= r.Left && point.X < r.Right && point.Y >= r.Top && point.Y < r.Bottom) {
                return it->Handle;
            }
        }
        return 0;
    }

    TRect GetWindowRect(HWND window) override {
        Calls.push_back("GetWindowRect");
        const Window* found = Find(window);
        return found != nullptr ? found->Rect : TRect{};
    }

    std::string GetWindowTextA(HWND window, int capacity) override {
        Calls.push_back("GetWindowTextA");
        const Window* found = Find(window);
        // Capacity counts the terminating null, as in Win32, so 5 gives a limit of 4.
        return found != nullptr ? Utf8Prefix(found->Text, capacity - 1) : std::string();
    }

    std::string GetClassNameA(HWND window, int capacity) override {
        Calls.push_back("GetClassNameA");
        const Window* found = Find(window);
        return found != nullptr ? Utf8Prefix(found->ClassName, capacity - 1) : std::string();
    }

    int GetSystemMetrics(SystemMetric metric) override {
        const bool width = metric == SystemMetric::ScreenWidth;
        Calls.push_back(width ? "GetSystemMetrics(width)" : "GetSystemMetrics(height)");
        return width ? ScreenWidth : ScreenHeight;
    }

    // Adds nothing to Calls, so tests that compare the log won't see this query.
    HoldKey HoldKeyState() override { return Hold; }

  private:
    const Window* Find(HWND handle) const {
        for (const Window& w : Windows) {
            if (w.Handle == handle) {
                return &w;
            }
        }
        return nullptr;
    }
};

}  // namespace quillmere::testing
