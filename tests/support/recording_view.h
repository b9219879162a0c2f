/*
 * Stands in for a real view in tests of code that drives a MainView. Each override first adds its
 * own name to Calls, then overwrites the field for that operation, so a test can check both the
 * latest state and the order of the updates.
 */
#pragma once

#include <string>
#include <vector>

#include "core/main_view.h"
#include "core/miniature_geometry.h"

namespace quillmere::testing {

// Keeps what was last shown by each operation and how many operations ran.
class RecordingView : public MainView {
  public:
    std::string CaptionLine;
    std::string TitleStrip;
    std::string ClassLine;
    std::string SizeLine;
    MiniatureBounds Miniature;
    std::string WindowCaption;
    // Up is also the value before the first ShowHolding; Calls tells the two cases apart.
    HoldKey Holding = HoldKey::Up;
    // Repeated updates with the same value are recorded too, and nothing here clears the list.
    std::vector<std::string> Calls;

    void ShowCaptionLine(const std::string& text) override {
        Calls.push_back("ShowCaptionLine");
        CaptionLine = text;
    }
    void ShowTitleStrip(const std::string& text) override {
        Calls.push_back("ShowTitleStrip");
        TitleStrip = text;
    }
    void ShowClassLine(const std::string& text) override {
        Calls.push_back("ShowClassLine");
        ClassLine = text;
    }
    void ShowSizeLine(const std::string& text) override {
        Calls.push_back("ShowSizeLine");
        SizeLine = text;
    }
    void PlaceMiniature(std::int32_t left, std::int32_t top, std::int32_t width,
                        std::int32_t height) override {
        Calls.push_back("PlaceMiniature");
        Miniature = {left, top, width, height};
    }
    void ShowWindowCaption(const std::string& text) override {
        Calls.push_back("ShowWindowCaption");
        WindowCaption = text;
    }
    void ShowHolding(HoldKey key) override {
        Calls.push_back("ShowHolding");
        Holding = key;
    }
};

}  // namespace quillmere::testing
