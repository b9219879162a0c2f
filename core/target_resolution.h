#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/desktop_queries.h"
#include "core/main_view.h"
#include "core/target_size.h"
#include "core/tracker.h"

namespace quillmere {

struct ResolutionPreset {
    int Tag;
    const char* Caption;
    std::int32_t Width;
    std::int32_t Height;
};

// Indexed by the Tag of the preset button.
inline constexpr std::array<ResolutionPreset, 5> kResolutionPresets{{
    {0, "640x480", 640, 480},
    {1, "800x600", 800, 600},
    {2, "1024x768", 1024, 768},
    {3, "1152x864", 1152, 864},
    {4, "1280x1024", 1280, 1024},
}};

inline constexpr int kDefaultPresetTag = 1;

std::optional<ResolutionPreset> FindPreset(int tag);

// "Screen area WxH To TWxTH", asking the desktop for the screen size anew.
std::string BuildWindowCaption(DesktopQueries& desktop, std::int32_t targetWidth,
                               std::int32_t targetHeight);

// Owns the choice of target: the default at creation, a preset per press,
// and the main window's caption after each.
class TargetResolution {
  public:
    TargetResolution(Tracker& tracker, DesktopQueries& desktop, MainView& view)
        : tracker_(tracker), desktop_(desktop), view_(view) {}

    // At creation: the default target, then the caption.
    void ChooseDefault();

    // A press on the preset button with this tag. A tag outside the table
    // changes no target, but the caption is rebuilt all the same.
    void ChooseByTag(int tag);

    // A target given at start rather than by a preset, then the caption.
    // No preset button stands for it, whether or not one has its size.
    void ChooseSize(TargetSize size);

  private:
    void ShowCaption();

    Tracker& tracker_;
    DesktopQueries& desktop_;
    MainView& view_;
};

}  // namespace quillmere
