#pragma once

#include <string>

#include "core/desktop_queries.h"

namespace quillmere {

// Passes every question on to another desktop: the base of a desktop that
// changes one answer, or keeps one, and leaves the others as they are.
class ForwardingDesktop : public DesktopQueries {
  public:
    explicit ForwardingDesktop(DesktopQueries& inner) : inner_(&inner) {}

    TPoint GetCursorPos() override { return inner_->GetCursorPos(); }
    HWND WindowFromPoint(TPoint point) override { return inner_->WindowFromPoint(point); }
    TRect GetWindowRect(HWND window) override { return inner_->GetWindowRect(window); }
    std::string GetWindowTextA(HWND window, int capacity) override {
        return inner_->GetWindowTextA(window, capacity);
    }
    std::string GetClassNameA(HWND window, int capacity) override {
        return inner_->GetClassNameA(window, capacity);
    }
    int GetSystemMetrics(SystemMetric metric) override { return inner_->GetSystemMetrics(metric); }
    HoldKey HoldKeyState() override { return inner_->HoldKeyState(); }

  protected:
    // For a desktop that hands the questions to another one from now on.
    void ForwardTo(DesktopQueries& inner) { inner_ = &inner; }

  private:
    DesktopQueries* inner_;
};

}  // namespace quillmere
