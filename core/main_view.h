#pragma once

#include <cstdint>
#include <string>

#include "core/desktop_types.h"

namespace quillmere {

// What the logic shows: the tracker's five outputs and the window caption.
// The main window implements it over its components.
class MainView {
  public:
    virtual ~MainView() = default;

    virtual void ShowCaptionLine(const std::string& text) = 0;
    virtual void ShowTitleStrip(const std::string& text) = 0;
    virtual void ShowClassLine(const std::string& text) = 0;
    virtual void ShowSizeLine(const std::string& text) = 0;
    // Main window client pixels; moves and sizes the miniature in one step.
    virtual void PlaceMiniature(std::int32_t left, std::int32_t top, std::int32_t width,
                                std::int32_t height) = 0;
    virtual void ShowWindowCaption(const std::string& text) = 0;
    // Whether the description is held; told only when that changes.
    virtual void ShowHolding(HoldKey key) = 0;
};

}  // namespace quillmere
