#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "support/presets_down.h"
#include "ui/model/form_view.h"

namespace quillmere::testing {

// A face that keeps what the form model last told it, and the titles it
// was told in order, each one an announcement to a screen reader.
class RecordingFormView : public ui::FormView {
  public:
    std::optional<ui::ScaledLayout> Components;
    int DeviceDpi = 0;
    int TextHeight = 0;  // what LabelTextHeight answers
    std::array<std::string, ui::kFormLines.size()> Lines;
    ui::LabelPlaces Labels;
    std::string TitleStrip;
    ui::MiniaturePlace Miniature;
    std::string MiniatureDescription;
    std::vector<std::string> Titles;
    ui::PresetLooks Presets;
    std::optional<ui::FormPalette> Palette;
    std::vector<std::string> Clipboard;

    // The presets that are down, by tag.
    std::vector<bool> Down() const {
        return PresetsDown([this](int tag) { return Presets.Buttons.at(tag).Down; });
    }

    void PlaceComponents(const ui::ScaledLayout& components, int deviceDpi) override {
        Components = components;
        DeviceDpi = deviceDpi;
    }
    int LabelTextHeight() const override { return TextHeight; }
    void ShowLine(ui::FormLine line, const std::string& text) override {
        Lines[static_cast<std::size_t>(line)] = text;
    }
    void PlaceLabels(const ui::LabelPlaces& places) override { Labels = places; }
    void ShowTitleStrip(const std::string& text) override { TitleStrip = text; }
    void PlaceMiniature(const ui::MiniaturePlace& place) override { Miniature = place; }
    void DescribeMiniature(const std::string& description) override {
        MiniatureDescription = description;
    }
    void ShowTitle(const std::string& title) override { Titles.push_back(title); }
    void ShowPresets(const ui::PresetLooks& looks) override { Presets = looks; }
    void ShowPalette(const ui::FormPalette& palette) override { Palette = palette; }
    void PutOnClipboard(const std::string& text) override { Clipboard.push_back(text); }
};

}  // namespace quillmere::testing
