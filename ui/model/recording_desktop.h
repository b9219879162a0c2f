#pragma once

#include <optional>

#include "core/forwarding_desktop.h"

namespace quillmere::ui {

// Passes every question on to the desktop and keeps the last rectangle it
// answered, so that the form can tell a screen reader where the described
// window lies without asking the desktop a second time.
class RecordingDesktop final : public ForwardingDesktop {
  public:
    using ForwardingDesktop::ForwardingDesktop;

    // None until the first window has been read.
    const std::optional<TRect>& LastRect() const { return lastRect_; }

    TRect GetWindowRect(HWND window) override {
        lastRect_ = ForwardingDesktop::GetWindowRect(window);
        return *lastRect_;
    }

  private:
    std::optional<TRect> lastRect_;
};

}  // namespace quillmere::ui
