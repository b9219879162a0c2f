/*
 * Checks how a target size is chosen and announced. A choice stores the size in the tracker, asks
 * the desktop for the screen size and writes both into the window caption. It draws nothing else:
 * the miniature keeps its old scale until the tracker next describes a window.
 */
#include "core/target_resolution.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_desktop.h"
#include "support/recording_view.h"

namespace quillmere {
namespace {

using testing::FakeDesktop;
using testing::RecordingView;

// Members are built in declaration order, so the desktop and the view come first, then the tracker
// that takes them, then the target that takes all three.
class TargetResolutionTest : public ::testing::Test {
  protected:
    FakeDesktop desktop;
    RecordingView view;
    Tracker tracker{desktop, view};
    TargetResolution target{tracker, desktop, view};
};

TEST_F(TargetResolutionTest, StartsAt800x600AndAsksWidthThenHeight) {
    target.ChooseDefault();

    EXPECT_EQ(tracker.TargetW, 800);
    EXPECT_EQ(tracker.TargetH, 600);
    EXPECT_EQ(view.WindowCaption, "Screen area 1024x768 To 800x600");
    EXPECT_EQ(desktop.Calls,
              (std::vector<std::string>{"GetSystemMetrics(width)", "GetSystemMetrics(height)"}));
}

TEST_F(TargetResolutionTest, EachTagChoosesItsRowAndOthersKeepTheTarget) {
    const struct {
        int Tag;
        std::int32_t Width, Height;
    } rows[] = {
        {0, 640, 480},   {1, 800, 600},   {2, 1024, 768},   {3, 1152, 864},
        {4, 1280, 1024}, {5, 1280, 1024}, {-1, 1280, 1024}, {100, 1280, 1024},
    };
    target.ChooseDefault();
    // The rows share one fixture and their order counts: tags 5, -1 and 100 expect 1280x1024
    // because tag 4 chose it just before them.
    for (const auto& row : rows) {
        SCOPED_TRACE("tag " + std::to_string(row.Tag));
        view.Calls.clear();
        target.ChooseByTag(row.Tag);
        EXPECT_EQ(tracker.TargetW, row.Width);
        EXPECT_EQ(tracker.TargetH, row.Height);
        EXPECT_EQ(view.WindowCaption, "Screen area 1024x768 To " + std::to_string(row.Width) + "x" +
                                          std::to_string(row.Height));
        EXPECT_EQ(view.Calls, std::vector<std::string>{"ShowWindowCaption"});
    }
}

TEST_F(TargetResolutionTest, TheScreenSizeIsAskedAnewAtEachPress) {
    target.ChooseDefault();
    desktop.ScreenWidth = 1920;
    desktop.ScreenHeight = 1080;
    EXPECT_EQ(view.WindowCaption, "Screen area 1024x768 To 800x600");

    target.ChooseByTag(7);  // no such preset: only the screen size can change
    EXPECT_EQ(view.WindowCaption, "Screen area 1920x1080 To 800x600");
}

TEST_F(TargetResolutionTest, APressLeavesTheDescriptionAndMiniatureAlone) {
    target.ChooseDefault();
    desktop.AddWindow(0x10, {100, 100, 500, 400}, "Notes", "NoteWindow");
    desktop.Pointer = {200, 200};
    // This poll puts a miniature scaled for 800x600 on the view, so the test can see that the
    // later press leaves it there.
    tracker.Tick({95, 18, 154, 114});
    const MiniatureBounds placed = view.Miniature;
    view.Calls.clear();

    target.ChooseByTag(4);

    EXPECT_EQ(view.Calls, std::vector<std::string>{"ShowWindowCaption"});
    EXPECT_EQ(view.Miniature, placed);
    EXPECT_EQ(view.WindowCaption, "Screen area 1024x768 To 1280x1024");
}

}  // namespace
}  // namespace quillmere
