#pragma once

#include <optional>
#include <string>

#include "core/desktop_queries.h"

namespace quillmere::ui {

// Passes every question on to the desktop and keeps the last rectangle it
// answered, so that the form can tell a screen reader where the described
// window lies without asking the desktop a second time.
class RecordingDesktop : public DesktopQueries {
  public:
    explicit RecordingDesktop(DesktopQueries& desktop) : desktop_(desktop) {}

    // None until the first window has been read.
    const std::optional<TRect>& LastRect() const { return lastRect_; }

    TPoint GetCursorPos() override { return desktop_.GetCursorPos(); }
    HWND WindowFromPoint(TPoint point) override { return desktop_.WindowFromPoint(point); }
    TRect GetWindowRect(HWND window) override {
        lastRect_ = desktop_.GetWindowRect(window);
        return *lastRect_;
    }
    std::string GetWindowTextA(HWND window, int capacity) override {
        return desktop_.GetWindowTextA(window, capacity);
    }
    std::string GetClassNameA(HWND window, int capacity) override {
        return desktop_.GetClassNameA(window, capacity);
    }
    int GetSystemMetrics(SystemMetric metric) override { return desktop_.GetSystemMetrics(metric); }

  private:
    DesktopQueries& desktop_;
    std::optional<TRect> lastRect_;
};

}  // namespace quillmere::ui
