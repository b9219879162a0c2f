#include "app/xwayland_desktop.h"

#include <gtest/gtest.h>

#include "core/tracker.h"
#include "support/fake_desktop.h"
#include "support/recording_view.h"

namespace quillmere::testing {
namespace {

constexpr ReferenceRect kReference{95, 18, 154, 114};

// XWayland keeps the pointer where it last left an X11 window; the window
// there is no more where the user points than any other.
TEST(XWaylandDesktop, DescribesNothingUntilThePointerFirstMovesThenFollowsIt) {
    struct Case {
        const char* Name;
        TPoint FirstMove;
        const char* Described;
    };
    const Case cases[] = {
        {"onto another window", {600, 100}, "Caption: Fresh"},
        {"within the window it was frozen over", {120, 100}, "Caption: Stale"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Name);
        FakeDesktop x11;
        x11.AddWindow(0x100, {0, 0, 400, 300}, "Stale", "Frozen");
        x11.AddWindow(0x200, {500, 0, 900, 300}, "Fresh", "Moved");
        x11.Pointer = {100, 100};
        app::XWaylandDesktop desktop(x11);
        RecordingView view;
        Tracker tracker(desktop, view);
        tracker.SetTarget(800, 600);

        for (int tick = 0; tick < 3; ++tick) {
            tracker.Tick(kReference);
        }
        EXPECT_TRUE(view.Calls.empty());

        x11.Pointer = row.FirstMove;
        tracker.Tick(kReference);
        EXPECT_EQ(view.CaptionLine, row.Described);

        // From then on the pointer is the X11 desktop's, also where it was
        // frozen.
        x11.Pointer = {650, 150};
        tracker.Tick(kReference);
        x11.Pointer = {100, 100};
        tracker.Tick(kReference);
        EXPECT_EQ(view.CaptionLine, "Caption: Stale");
        EXPECT_EQ(view.ClassLine.rfind("Class: Frozen,", 0), 0u) << view.ClassLine;
        EXPECT_EQ(view.SizeLine, "Size: 400x300");
    }
}

}  // namespace
}  // namespace quillmere::testing
