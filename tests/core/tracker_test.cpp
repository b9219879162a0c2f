/*
 * Drives the tracker poll by poll against a fake desktop and a view that records what it is shown.
 * Each Tick asks where the pointer is and which window lies there. It then updates only if a
 * window was found, it differs from the last one described, the pointer has left the point of the
 * last update, and the hold key is up. An update reads the window's rectangle, text and class,
 * shows the text lines and places the miniature. The tests share LastWnd, LastX and LastY as the
 * memory between polls, so the order of moves matters.
 */
#include "core/tracker.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_desktop.h"
#include "support/recording_view.h"

namespace quillmere {
namespace {

using testing::FakeDesktop;
using testing::RecordingView;

// With the 800x600 target the factors are 154/800 = 0.1925 and 114/600 = 0.19. A window at 100,100
// of 400x300 therefore lands at 19 + 95 = 114 and 19 + 18 = 37, sized 77x57.
constexpr ReferenceRect kReference{95, 18, 154, 114};

class TrackerTest : public ::testing::Test {
  protected:
    TrackerTest() { tracker.SetTarget(800, 600); }

    // One call is one poll. Setting desktop.Pointer alone changes nothing in the tracker until the
    // Tick.
    void MovePointer(std::int32_t x, std::int32_t y) {
        desktop.Pointer = {x, y};
        tracker.Tick(kReference);
    }

    FakeDesktop desktop;
    RecordingView view;
    Tracker tracker{desktop, view};
};

TEST_F(TrackerTest, DescribesAButtonOnArrivalFromTheDesktop) {
    desktop.AddWindow(0x3F0, {500, 400, 575, 423}, "OK", "Button");
    MovePointer(510, 410);

    EXPECT_EQ(view.CaptionLine, "Caption: OK");
    EXPECT_EQ(view.TitleStrip, "OK");
    EXPECT_EQ(view.ClassLine, "Class: Button, Handle :03F0");
    EXPECT_EQ(view.SizeLine, "Size: 75x23");
    EXPECT_EQ(view.Miniature, (MiniatureBounds{191, 94, 14, 4}));
    EXPECT_EQ(tracker.LastWnd, 0x3F0u);
    EXPECT_EQ(tracker.LastX, 510);
    EXPECT_EQ(tracker.LastY, 410);
    const std::vector<std::string> questions{"GetCursorPos", "WindowFromPoint", "GetWindowRect",
                                             "GetWindowTextA", "GetClassNameA"};
    EXPECT_EQ(desktop.Calls, questions);
    const std::vector<std::string> outputs{"ShowCaptionLine", "ShowTitleStrip", "ShowClassLine",
                                           "ShowSizeLine", "PlaceMiniature"};
    EXPECT_EQ(view.Calls, outputs);
}

TEST_F(TrackerTest, DescribesATopLevelWindow) {
    desktop.AddWindow(0xA2C4, {100, 100, 500, 400}, "Notes", "NoteWindow");
    MovePointer(300, 250);

    EXPECT_EQ(view.CaptionLine, "Caption: Notes");
    EXPECT_EQ(view.TitleStrip, "Notes");
    EXPECT_EQ(view.ClassLine, "Class: NoteWindow, Handle :A2C4");
    EXPECT_EQ(view.SizeLine, "Size: 400x300");
    EXPECT_EQ(view.Miniature, (MiniatureBounds{114, 37, 77, 57}));
}

TEST_F(TrackerTest, AnIdlePollAsksTwoQuestionsAndShowsNothing) {
    desktop.AddWindow(0x10, {0, 0, 400, 300}, "A", "Frame");
    MovePointer(50, 50);
    desktop.Calls.clear();
    view.Calls.clear();

    MovePointer(50, 50);  // resting
    MovePointer(60, 70);  // moving inside the same window
    MovePointer(61, 70);

    // Three polls of two questions each: a poll without an update stops before reading the
    // rectangle, text or class.
    EXPECT_EQ(desktop.Calls.size(), 6u);
    for (const std::string& call : desktop.Calls) {
        EXPECT_TRUE(call == "GetCursorPos" || call == "WindowFromPoint") << call;
    }
    EXPECT_TRUE(view.Calls.empty());
    // A poll that makes no update leaves the recorded position alone.
    EXPECT_EQ(tracker.LastX, 50);
    EXPECT_EQ(tracker.LastY, 50);
}

// The window is changed in place on the desktop, but its handle stays the same, so the poll at
// 55,55 is no arrival and reads nothing again.
TEST_F(TrackerTest, KeepsTheValuesReadOnArrivalWhileThePointerStays) {
    FakeDesktop::Window& window = desktop.AddWindow(0x10, {0, 0, 400, 300}, "Before", "Frame");
    MovePointer(50, 50);
    window.Text = "After";
    window.Rect = {10, 10, 20, 20};
    MovePointer(55, 55);

    EXPECT_EQ(view.CaptionLine, "Caption: Before");
    EXPECT_EQ(view.SizeLine, "Size: 400x300");
}

// The remembered position starts at 0,0, so a first poll there counts as not moved although no
// window has been described. A change in one coordinate is enough to end this.
TEST_F(TrackerTest, NothingHappensWhileThePointerRestsAtTheStartingOrigin) {
    desktop.AddWindow(0x10, {0, 0, 400, 300}, "A", "Frame");
    MovePointer(0, 0);
    EXPECT_TRUE(view.Calls.empty());
    EXPECT_EQ(tracker.LastWnd, 0u);

    MovePointer(1, 0);
    EXPECT_EQ(tracker.LastWnd, 0x10u);
}

TEST_F(TrackerTest, NoWindowUnderThePointerChangesNothing) {
    desktop.AddWindow(0x10, {0, 0, 100, 100}, "A", "Frame");
    MovePointer(50, 50);
    view.Calls.clear();

    // Finding no window does not clear LastWnd or the position. That is why the return to 60,60
    // still matches 0x10 and updates nothing.
    MovePointer(500, 500);  // nothing there
    EXPECT_TRUE(view.Calls.empty());
    EXPECT_EQ(tracker.LastWnd, 0x10u);
    EXPECT_EQ(tracker.LastX, 50);

    // Coming back to the last accepted window is no arrival.
    MovePointer(60, 60);
    EXPECT_TRUE(view.Calls.empty());
}

// Only the last window is remembered, so A counts as new again after B.
TEST_F(TrackerTest, GoingToAnotherWindowAndBackMakesThreeUpdates) {
    desktop.AddWindow(0xA, {0, 0, 100, 100}, "A", "Frame");
    desktop.AddWindow(0xB, {200, 0, 300, 100}, "B", "Frame");
    std::vector<std::string> seen;
    for (const TPoint p : {TPoint{50, 50}, TPoint{250, 50}, TPoint{60, 50}}) {
        MovePointer(p.X, p.Y);
        seen.push_back(view.TitleStrip);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_EQ(std::count(view.Calls.begin(), view.Calls.end(), "PlaceMiniature"), 3);
}

TEST_F(TrackerTest, AWindowOpeningUnderTheRestingPointerWaitsForAMove) {
    desktop.AddWindow(0xA, {0, 0, 400, 400}, "A", "Frame");
    MovePointer(50, 50);
    // The fake puts later windows on top, so B now covers the point 50,50.
    desktop.AddWindow(0xB, {0, 0, 100, 100}, "B", "Popup");

    MovePointer(50, 50);
    EXPECT_EQ(view.TitleStrip, "A");
    // Until here the pointer stood exactly on the point of the last update, which holds back even
    // a different window. One pixel of movement releases it.
    MovePointer(51, 50);
    EXPECT_EQ(view.TitleStrip, "B");
}

TEST_F(TrackerTest, AWindowOpeningAfterAMoveWithinTheSameWindowIsTakenAtOnce) {
    desktop.AddWindow(0xA, {0, 0, 400, 400}, "A", "Frame");
    MovePointer(50, 50);
    MovePointer(70, 70);  // same window: no update, LastX stays 50
    desktop.AddWindow(0xB, {0, 0, 100, 100}, "B", "Popup");

    // Movement is measured from the last update at 50,50, not from the last poll, so 70,70 counts
    // as moved and B is taken.
    MovePointer(70, 70);  // no movement since the last poll
    EXPECT_EQ(view.TitleStrip, "B");
}

TEST_F(TrackerTest, AWindowThatVanishesAfterBeingFoundIsShownEmpty) {
    struct VanishingDesktop : FakeDesktop {
        // Removes the window before its handle is returned, so the reads that follow in the same
        // poll find it gone.
        HWND WindowFromPoint(TPoint point) override {
            const HWND found = FakeDesktop::WindowFromPoint(point);
            RemoveWindow(found);
            return found;
        }
    } vanishing;
    // The fixture's tracker is bound to the plain fake desktop, so this test needs a view and
    // tracker of its own.
    RecordingView shown;
    Tracker vanishingTracker(vanishing, shown);
    vanishingTracker.SetTarget(800, 600);
    vanishing.AddWindow(0x1A2, {100, 100, 500, 400}, "Gone", "Transient");
    vanishing.Pointer = {150, 150};

    vanishingTracker.Tick(kReference);

    EXPECT_EQ(shown.CaptionLine, "Caption: ");
    EXPECT_EQ(shown.TitleStrip, "");
    EXPECT_EQ(shown.ClassLine, "Class: , Handle :01A2");
    EXPECT_EQ(shown.SizeLine, "Size: 0x0");
    // An empty rectangle scales to zero, leaving only the reference offsets 95 and 18.
    EXPECT_EQ(shown.Miniature, (MiniatureBounds{95, 18, 0, 0}));
}

TEST_F(TrackerTest, ALongTextFillsTheTitleStripAndIsCutInTheCaptionLine) {
    // 249 characters, most of them two bytes long, to count characters.
    std::string text = "T";
    for (int i = 1; i < 249; ++i) {
        text += "\xC3\xA9";
    }
    desktop.AddWindow(0x10, {0, 0, 100, 100}, text, "Frame");
    MovePointer(5, 5);

    EXPECT_EQ(view.TitleStrip, text);
    std::string expected = "Caption: T";
    // "Caption: " takes 9 characters, and the T with 245 more makes 246 of text, so the line ends
    // at 255 characters. The title strip has no label and shows all 249.
    for (int i = 1; i < 246; ++i) {
        expected += "\xC3\xA9";
    }
    EXPECT_EQ(view.CaptionLine, expected);
}

// Text and class name are both cut at 249 characters, whatever their real length.
TEST_F(TrackerTest, ATextBeyondTheCapacityIsCutToItsLimit) {
    const std::string text(400, 'x');
    desktop.AddWindow(0x10, {0, 0, 100, 100}, text, std::string(300, 'c'));
    MovePointer(5, 5);

    EXPECT_EQ(view.TitleStrip, std::string(249, 'x'));
    EXPECT_EQ(view.ClassLine, "Class: " + std::string(249, 'c') + ", Handle :0010");
}

TEST_F(TrackerTest, ClassNameLosesTrailingSpacesAndControlsOnly) {
    desktop.AddWindow(0x2003E, {0, 0, 100, 100}, "", "  My Class \t\x01  ");
    MovePointer(5, 5);
    // Of the three spaces after the colon one belongs to the label and two to the class name, as
    // leading and inner spaces are kept.
    EXPECT_EQ(view.ClassLine, "Class:   My Class, Handle :2003E");
    EXPECT_EQ(view.CaptionLine, "Caption: ");
}

TEST(TrackerSizeLine, WritesPlainDecimalsWithSigns) {
    // The hit test uses the window's own rectangle; the row's is reported.
    struct ReportingDesktop : FakeDesktop {
        TRect Reported;
        TRect GetWindowRect(HWND) override { return Reported; }
    };
    // Sizes are right minus left and bottom minus top, with no clamping: {10, 20, 5, 0} gives 5 -
    // 10 = -5 and 0 - 20 = -20.
    const struct {
        TRect Rect;
        const char* Expected;
    } rows[] = {
        {{0, 0, 1024, 768}, "Size: 1024x768"},
        {{-4, -4, 1028, 772}, "Size: 1032x776"},
        {{0, 0, 0, 0}, "Size: 0x0"},
        {{10, 20, 5, 0}, "Size: -5x-20"},
    };
    for (const auto& row : rows) {
        // Each row needs a fresh tracker. With a shared one, the same handle at the same point
        // would be no arrival and the size line would not be written again.
        ReportingDesktop desktop;
        desktop.AddWindow(0x10, {0, 0, 50, 50}, "w", "c");
        desktop.Reported = row.Rect;
        desktop.Pointer = {1, 1};
        RecordingView view;
        Tracker tracker(desktop, view);
        tracker.SetTarget(800, 600);
        tracker.Tick(kReference);
        EXPECT_EQ(view.SizeLine, row.Expected);
    }
}

TEST_F(TrackerTest, ANewTargetAppliesFromTheNextArrivalWithoutRedrawing) {
    desktop.AddWindow(0xA, {0, 0, 640, 480}, "A", "Frame");
    desktop.AddWindow(0xB, {640, 0, 1280, 480}, "B", "Frame");
    MovePointer(10, 10);
    EXPECT_EQ(view.Miniature, (MiniatureBounds{95, 18, 123, 91}));
    view.Calls.clear();

    tracker.SetTarget(640, 480);
    // The pointer moves but stays in A, so the new target has no visible effect yet.
    MovePointer(11, 10);
    EXPECT_TRUE(view.Calls.empty());

    MovePointer(700, 10);
    // At 640 the factor lies just below 154/640: 640 pixels give 153.
    EXPECT_EQ(view.Miniature, (MiniatureBounds{95 + 153, 18, 153, 113}));
}

// Holding: A and B side by side on top of C, bare desktop beyond C. Each case is
// a walk of polls; what counts is the description at its end and how many
// updates the walk made.
struct HoldStep {
    TPoint Pointer;
    // The defaults let a step such as {{50, 50}} mean a plain poll with the key up and nothing
    // removed.
    HoldKey Hold = HoldKey::Up;
    HWND Vanishes = 0;  // taken off the desktop before this poll
};

struct HoldCase {
    // Also becomes the test's name suffix, so it must be unique and use only letters, digits and
    // underscores.
    const char* Name;
    std::vector<HoldStep> Walk;
    const char* Shown;
    int Updates;
};

class TrackerHoldTest : public ::testing::TestWithParam<HoldCase> {};

constexpr HoldKey kDown = HoldKey::Down;
constexpr HoldKey kUp = HoldKey::Up;

TEST_P(TrackerHoldTest, KeepsTheDescriptionWhileTheHoldKeyIsDown) {
    FakeDesktop desktop;
    RecordingView view;
    Tracker tracker(desktop, view);
    tracker.SetTarget(800, 600);
    // C is added first and so lies at the bottom. The walks use 50,50 for A, 150,50 for B, 150,150
    // for C and 400,400 for the bare desktop.
    desktop.AddWindow(0xC, {0, 0, 300, 300}, "C", "Frame");
    desktop.AddWindow(0xA, {0, 0, 100, 100}, "A", "Frame");
    desktop.AddWindow(0xB, {100, 0, 200, 100}, "B", "Frame");

    for (const HoldStep& step : GetParam().Walk) {
        if (step.Vanishes != 0) {
            desktop.RemoveWindow(step.Vanishes);
        }
        desktop.Pointer = step.Pointer;
        tracker.Tick(kReference, step.Hold);
    }

    // A walk that makes no update leaves the title strip empty, as in the first case.
    EXPECT_EQ(view.TitleStrip, GetParam().Shown);
    EXPECT_EQ(std::count(view.Calls.begin(), view.Calls.end(), "PlaceMiniature"),
              GetParam().Updates);
    // Every poll still asks where the pointer is and what lies under it.
    EXPECT_EQ(std::count(desktop.Calls.begin(), desktop.Calls.end(), "GetCursorPos"),
              static_cast<std::ptrdiff_t>(GetParam().Walk.size()));
}

// While the key is down nothing is recorded, so on release the tracker compares with the last
// update, not with what was passed over. In the case that waits for a move, A is described at
// 50,50 and vanishes during the hold; release at 50,50 is no movement, so C is shown only at
// 50,51. After visiting B and returning, A is still the last window and no second update is made.
INSTANTIATE_TEST_SUITE_P(
    Walks, TrackerHoldTest,
    ::testing::Values(
        HoldCase{"HeldOnArrivalShowsNothing", {{{50, 50}, kDown}, {{150, 50}, kDown}}, "", 0},
        HoldCase{"HeldOnArrivalAtAnotherWindow",
                 {{{50, 50}}, {{60, 50}, kDown}, {{150, 50}, kDown}, {{160, 60}, kDown}},
                 "A",
                 1},
        HoldCase{"HeldAcrossTheDescribedWindowVanishing",
                 {{{50, 50}}, {{50, 60}, kDown}, {{50, 70}, kDown, 0xA}, {{150, 150}, kDown}},
                 "A",
                 1},
        HoldCase{"ReleasedWhereTheVanishedWindowWasIsTheWindowBeneath",
                 {{{50, 50}}, {{50, 60}, kDown, 0xA}, {{50, 60}, kUp}},
                 "C",
                 2},
        HoldCase{"ReleasedOverTheBareDesktopKeepsTheDescription",
                 {{{50, 50}}, {{400, 400}, kDown}, {{400, 400}, kUp}},
                 "A",
                 1},
        HoldCase{"ReleasedOverTheSameWindowAfterVisitingAnother",
                 {{{50, 50}}, {{150, 50}, kDown}, {{60, 60}, kDown}, {{60, 60}, kUp}, {{61, 60}}},
                 "A",
                 1},
        HoldCase{"ReleasedOverAnotherWithoutMoving",
                 {{{50, 50}}, {{150, 50}, kDown}, {{150, 50}, kUp}},
                 "B",
                 2},
        HoldCase{"ReleasedOnThePointOfTheLastUpdateWaitsForAMove",
                 {{{50, 50}}, {{50, 50}, kDown, 0xA}, {{50, 50}, kUp}, {{50, 51}}},
                 "C",
                 2},
        HoldCase{"PressedAgainBeforeAnyMove",
                 {{{50, 50}}, {{150, 50}, kDown}, {{150, 50}, kUp}, {{50, 50}, kDown}},
                 "B",
                 2}),
    [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.Name); });

// The first poll has the key up and reports nothing, so the tracker starts from that state. Of the
// six polls only the second, fourth and sixth change it.
TEST_F(TrackerTest, TellsTheViewOnlyWhenTheHoldKeyChanges) {
    desktop.AddWindow(0x10, {0, 0, 400, 300}, "A", "Frame");
    std::vector<HoldKey> told;
    for (const HoldKey hold : {kUp, kDown, kDown, kUp, kUp, kDown}) {
        // Marks where this poll's calls begin, so that a ShowHolding from an earlier poll is not
        // counted again.
        const std::size_t before = view.Calls.size();
        tracker.Tick(kReference, hold);
        if (std::find(view.Calls.begin() + before, view.Calls.end(), "ShowHolding") !=
            view.Calls.end()) {
            told.push_back(view.Holding);
        }
    }
    EXPECT_EQ(told, (std::vector<HoldKey>{kDown, kUp, kDown}));
}

}  // namespace
}  // namespace quillmere
