// The whole form without a toolkit: the model over a scripted desktop,
// telling a recording face what to show.
#include "ui/model/form_model.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/awkward_text.h"
#include "support/exact_miniature.h"
#include "support/fake_desktop.h"
#include "support/layout_printing.h"
#include "support/recording_form_view.h"

namespace quillmere::ui {
namespace {

using quillmere::testing::ExactMiniature;
using quillmere::testing::FakeDesktop;
using quillmere::testing::kAwkwardTitle;
using quillmere::testing::RecordingFormView;

// At 96 DPI for both components and painting nothing is scaled, so the bounds expected in the
// fixture's tests are the designed pixels themselves.
constexpr FormScale kDesigned{96, 96};

// Every test starts with three windows on the desktop and a form already created, and then drives
// the model directly. What the model did is read back from the recording view, which keeps the
// latest state of most things but a growing list of titles and copies.
class FormModelTest : public ::testing::Test {
  protected:
    // The rectangles are left, top, right, bottom and do not overlap: the button starts at 500,
    // 400, just where the note window ends. A pointer at 510, 410 therefore finds "OK", one at
    // 300, 250 the note window and one at 650, 400 the panel.
    explicit FormModelTest(FormScale scale = kDesigned) {
        desktop.AddWindow(0x3F0, {500, 400, 575, 423}, "OK", "Button");
        desktop.AddWindow(0x2A, {100, 100, 500, 400}, kAwkwardTitle, "NoteWindow");
        desktop.AddWindow(0x2B, {600, 300, 700, 520}, "Other", "Panel");
        model.FormCreate(scale);
    }

    // One call is one look at the desktop. The key is set on every call, so a plain LookAt after a
    // held one also lets the key go.
    void LookAt(TPoint pointer, HoldKey hold = HoldKey::Up) {
        desktop.Pointer = pointer;
        desktop.Hold = hold;
        model.Look();
    }

    // The enumerator's value is the index into the view's lines.
    const std::string& Line(FormLine line) const {
        return view.Lines[static_cast<std::size_t>(line)];
    }

    // The model is built from the other two, and members are constructed in the order they are
    // declared, so it has to stay last.
    FakeDesktop desktop;
    RecordingFormView view;
    FormModel model{desktop, view};
};

// Nothing has been looked at yet, so this is what FormCreate alone shows. The title strip sits one
// pixel inside the miniature: 171 + 1 = 172 across, 43 + 1 = 44 down, and 72 - 2 = 70 wide.
TEST_F(FormModelTest, StartsAsTheLayoutDescribes) {
    for (const std::string& line : view.Lines) {
        EXPECT_EQ(line, "");
    }
    EXPECT_EQ(view.TitleStrip, "SS");
    EXPECT_EQ(view.Miniature.PWin, (LayoutBounds{171, 43, 72, 44}));
    EXPECT_EQ(view.Miniature.P3, (LayoutBounds{172, 44, 70, 15}));
    EXPECT_EQ(view.Labels.Bounds,
              (std::array<LayoutBounds, 3>{{{1, 1, 269, 14}, {1, 15, 269, 14}, {1, 29, 269, 14}}}));
    // The button with tag 1 starts down, which agrees with the starting target of 800x600 checked
    // below.
    EXPECT_EQ(view.Down(), (std::vector<bool>{false, true, false, false, false}));
    // Comparing the whole list also proves that creation announces the title exactly once.
    EXPECT_EQ(view.Titles, std::vector<std::string>{"Screen area 1024x768 To 800x600"});
    EXPECT_EQ(view.Palette, kClassicPalette);
    // An empty optional must end the test here, because the next line dereferences it.
    ASSERT_TRUE(view.Components.has_value());
    EXPECT_EQ(view.Components->ClientWidth, 275);
    EXPECT_EQ(model.TrackerState().TargetW, 800);
    EXPECT_EQ(model.TrackerState().TargetH, 600);
    // A description belongs to a window that was placed, and the starting miniature stands for
    // none.
    EXPECT_EQ(view.MiniatureDescription, "");
}

// The road of one event, and the arrivals after it.
TEST_F(FormModelTest, EachArrivalShowsTheLinesTheStripAndTheMiniature) {
    // The picture of the screen is 154x114 at 95, 18. The window's left edge lands at 95 + 500 *
    // 154 / 800 = 191.25, shown as 191, and its top at 18 + 400 * 114 / 600 = 94. Its size of
    // 75x23 becomes about 14.4 by 4.4, shown as 14 by 4.
    LookAt({510, 410});
    EXPECT_EQ(Line(FormLine::LWin), "Caption: OK");
    // The handle is written in upper-case hexadecimal, filled with zeros to four digits: 0x3F0
    // becomes 03F0.
    EXPECT_EQ(Line(FormLine::LName), "Class: Button, Handle :03F0");
    EXPECT_EQ(Line(FormLine::LSize), "Size: 75x23");
    EXPECT_EQ(view.TitleStrip, "OK");
    EXPECT_EQ(view.Miniature.PWin, (LayoutBounds{191, 94, 14, 4}));
    // The strip keeps its height; PWin cuts it.
    EXPECT_EQ(view.Miniature.P3, (LayoutBounds{192, 95, 12, 15}));
    EXPECT_EQ(view.MiniatureDescription, "OK at 500, 400, size 75x23, within the 800x600 screen");

    // Within the same window nothing is shown anew.
    view.TitleStrip.clear();
    // The strip was emptied by hand, so it stays empty only if the model sends nothing for a
    // pointer that moved inside the same window.
    LookAt({520, 410});
    EXPECT_EQ(view.TitleStrip, "");

    LookAt({650, 400});
    EXPECT_EQ(Line(FormLine::LName), "Class: Panel, Handle :002B");
    EXPECT_EQ(view.TitleStrip, "Other");
    EXPECT_EQ(view.MiniatureDescription,
              "Other at 600, 300, size 100x220, within the 800x600 screen");
}

// The description uses the caption as it is drawn: a single ampersand vanishes, a double one
// becomes one, and CR LF becomes a single newline. An empty caption gets words of its own, so the
// sentence still has a subject.
TEST_F(FormModelTest, TheMiniatureIsDescribedByItsStripAsShown) {
    desktop.AddWindow(0x2C, {0, 0, 10, 10}, "&Save && Quit\r\nnow", "Dialog");
    desktop.AddWindow(0x2D, {20, 0, 30, 10}, "", "Panel");
    LookAt({5, 5});
    EXPECT_EQ(view.MiniatureDescription,
              "Save & Quit\nnow at 0, 0, size 10x10, within the 800x600 screen");
    LookAt({25, 5});
    EXPECT_EQ(view.MiniatureDescription,
              "A window without text at 20, 0, size 10x10, within the 800x600 screen");
}

// The lines are shown directly, without a window. A label is as high as its number of lines times
// 14, and the next one starts where it ends: three caption lines take 42 pixels, so the class
// label starts at 1 + 42 = 43. An empty text still takes one line.
TEST_F(FormModelTest, LineBreaksPushTheLabelsBelowDown) {
    struct Row {
        std::string Caption;
        std::string Class;
        std::array<LayoutBounds, 3> Bounds;
    };
    const Row rows[] = {
        {"one", "one", {{{1, 1, 269, 14}, {1, 15, 269, 14}, {1, 29, 269, 14}}}},
        {"one", "two\nlines", {{{1, 1, 269, 14}, {1, 15, 269, 28}, {1, 43, 269, 14}}}},
        {"a\r\nb\rc", "", {{{1, 1, 269, 42}, {1, 43, 269, 14}, {1, 57, 269, 14}}}},
    };
    for (const Row& row : rows) {
        // The model is shared by all rows, so both texts are set each time; otherwise the line
        // count of the row before would still push the labels down.
        model.ShowCaptionLine(row.Caption);
        model.ShowClassLine(row.Class);
        EXPECT_EQ(view.Labels.Bounds, row.Bounds) << row.Caption << " / " << row.Class;
        EXPECT_EQ(view.Labels.LineHeight, 14);
    }
}

TEST_F(FormModelTest, AFontTallerThanTheDesignedLineGetsItsOwnHeight) {
    // The height changes after the form was created, so this also shows that showing a line takes
    // the view's present text height into account.
    view.TextHeight = 17;
    model.ShowClassLine("Class: two\nlines");
    EXPECT_EQ(view.Labels.LineHeight, 17);
    // One caption line and two class lines lie above the size label, so its top is 1 + 3 * 17 =
    // 52.
    EXPECT_EQ(view.Labels.Bounds[2], (LayoutBounds{1, 52, 269, 17}));
}

// While the key is down the form stays on the note window, although the pointer is over the panel.
// Two held looks in a row give one marked title, not two.
TEST_F(FormModelTest, HoldingKeepsTheDescriptionAndMarksTheTitleOnce) {
    LookAt({300, 250});
    // The title from creation is dropped, so the count at the end covers only the hold, the preset
    // and the release.
    view.Titles.clear();
    LookAt({650, 400}, HoldKey::Down);
    LookAt({660, 410}, HoldKey::Down);
    EXPECT_EQ(Line(FormLine::LName), "Class: NoteWindow, Handle :002A");
    EXPECT_EQ(view.Titles, std::vector<std::string>{"Held: Screen area 1024x768 To 800x600"});

    // A preset pressed while holding keeps the mark.
    model.SpeedButton1Click(2);
    // Tag 2 stands for 1024x768. The new title is built with the mark still in front, because no
    // look has yet seen the key up.
    EXPECT_EQ(view.Titles.back(), "Held: Screen area 1024x768 To 1024x768");

    // The pointer has not moved since the last held look. Letting the key go is enough to make the
    // form take up the panel and drop the mark.
    LookAt({660, 410});
    EXPECT_EQ(Line(FormLine::LName), "Class: Panel, Handle :002B");
    EXPECT_EQ(view.Titles.back(), "Screen area 1024x768 To 1024x768");
    // The three are the marked title, the marked title with the new target, and the plain one
    // after release.
    EXPECT_EQ(view.Titles.size(), 3u);
}

// The title depends on the screen size and the target, not on which button is down. A press that
// only raises a button must therefore announce nothing.
TEST_F(FormModelTest, TheTitleIsAnnouncedOnlyWhenItChanges) {
    view.Titles.clear();
    // The button that is down rises and keeps its target: the same title.
    model.SpeedButton1Click(1);
    EXPECT_TRUE(view.Titles.empty());
    // The first press selects 1280x1024 and is announced. The second raises the same button but
    // leaves the target alone, so it adds no title.
    model.SpeedButton1Click(4);
    model.SpeedButton1Click(4);
    // Only the width changes, and no event tells the model. The next title already reads 1920x768,
    // so the screen size is asked for when the title is built.
    desktop.ScreenWidth = 1920;
    model.SpeedButton1Click(0);
    EXPECT_EQ(view.Titles, (std::vector<std::string>{"Screen area 1024x768 To 1280x1024",
                                                     "Screen area 1920x768 To 640x480"}));
}

// The first copy comes before any look: the three lines are empty but keep their newlines, and
// there is no place line, since no window has been placed.
TEST_F(FormModelTest, CopiesWhatIsShownAsPlainTextOneItemALine) {
    model.Copy();
    LookAt({300, 250});
    model.Copy();
    // Placed for 800 x 600, copied after a new target.
    LookAt({650, 400});
    // The new target changes the title at once, but the miniature is still the one placed for
    // 800x600. The third copy therefore names 640x480 in the title and 800x600 in the place line,
    // until the next arrival brings them together.
    model.SpeedButton1Click(0);
    model.Copy();
    desktop.AddWindow(0x2C, {0, 0, 10, 10}, "one\r\ntwo\rthree\nfour", "Multi\nLine");
    LookAt({5, 5});
    model.Copy();

    const std::vector<std::string> expected{
        "\n\n\nScreen area 1024x768 To 800x600\n",
        "Caption: " + kAwkwardTitle +
            "\n"
            "Class: NoteWindow, Handle :002A\n"
            "Size: 400x300\n"
            "Screen area 1024x768 To 800x600\n"
            "Place: 100, 100, size 400x300, within the 800x600 screen\n",
        "Caption: Other\n"
        "Class: Panel, Handle :002B\n"
        "Size: 100x220\n"
        "Screen area 1024x768 To 640x480\n"
        "Place: 600, 300, size 100x220, within the 800x600 screen\n",
        // Each line break, of whatever kind, is one space.
        "Caption: one two three four\n"
        "Class: Multi Line, Handle :002C\n"
        "Size: 10x10\n"
        "Screen area 1024x768 To 640x480\n"
        "Place: 0, 0, size 10x10, within the 640x480 screen\n",
    };
    // The clipboard record keeps each copy in order, so one comparison at the end checks all four.
    EXPECT_EQ(view.Clipboard, expected);
}

// A digit n presses the button with tag n - 1, so 3 acts on tag 2 and 5 on tag 4. Pressing the
// same digit twice raises the button again, just as two clicks would. A modifier turns a digit
// into no key of the form's, and C copies only with Ctrl alone.
TEST_F(FormModelTest, KeysCopyOrPressThePresetsAsAClickDoes) {
    LookAt({300, 250});
    struct Row {
        const char* Name;
        int Key;
        bool Control;
        bool Alt;
        // What Key returns: whether the form used the key.
        bool Taken;
        std::vector<bool> Down;
        // The number of copies so far, not those made by this row.
        std::size_t Copies;
    };
    // One after the other, each from where the last left the form.
    const Row rows[] = {
        {"3 puts an up button down",
         '3',
         false,
         false,
         true,
         {false, false, true, false, false},
         0},
        {"3 again raises it", '3', false, false, true, {false, false, false, false, false}, 0},
        {"1", '1', false, false, true, {true, false, false, false, false}, 0},
        {"Ctrl+C copies", 'C', true, false, true, {true, false, false, false, false}, 1},
        {"C alone is nothing", 'C', false, false, false, {true, false, false, false, false}, 1},
        {"Alt+Ctrl+C is nothing", 'C', true, true, false, {true, false, false, false, false}, 1},
        {"Ctrl+5 is nothing", '5', true, false, false, {true, false, false, false, false}, 1},
        {"Alt+5 is nothing", '5', false, true, false, {true, false, false, false, false}, 1},
        {"6 is no preset", '6', false, false, false, {true, false, false, false, false}, 1},
        {"0 is no preset", '0', false, false, false, {true, false, false, false, false}, 1},
        {"5", '5', false, false, true, {false, false, false, false, true}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // Key acts as well as answers, so it is called once a row and the state is read only
        // afterwards.
        EXPECT_EQ(model.Key(row.Key, row.Control, row.Alt), row.Taken);
        EXPECT_EQ(view.Down(), row.Down);
        EXPECT_EQ(view.Clipboard.size(), row.Copies);
    }
    EXPECT_EQ(view.Titles.back(), "Screen area 1024x768 To 1280x1024");
    // Never shown pushed, and the mouse was never kept.
    EXPECT_FALSE(view.Presets.Held.has_value());
}

// Running the command stored in the menu entry, not one named here, ties the entry's text to what
// it does. The size is asserted first because the entry is then indexed.
TEST_F(FormModelTest, TheLinesMenuCopies) {
    ASSERT_EQ(kLinesMenu.size(), 1u);
    EXPECT_STREQ(kLinesMenu[0].Text, "Copy");
    model.Run(kLinesMenu[0].Command);
    EXPECT_EQ(view.Clipboard.size(), 1u);
}

struct PointerStep {
    PointerEvent Event;
    std::optional<int> Over;
};

// A press alone changes neither the down button nor the title; the release over the same button
// does. The rows follow on from each other: the button held by the first is let go in the second,
// and the press left open by the fourth is ended by the lost capture in the fifth.
TEST_F(FormModelTest, PresetsFollowThePointerAndClickWhenAPressCounts) {
    struct Row {
        const char* Name;
        std::vector<PointerStep> Steps;
        std::vector<bool> Down;
        const char* Title;
        // The button that has the press. It stays set when the pointer leaves the button, while
        // the pushed look goes, so the two are checked apart.
        std::optional<int> Held;
        int Pushed;  // -1: none
    };
    const std::optional<int> none;
    const Row rows[] = {
        {"pressed on an up button",
         {{PointerEvent::Down, 3}},
         {false, true, false, false, false},
         "Screen area 1024x768 To 800x600",
         3,
         3},
        {"released over it",
         {{PointerEvent::Up, 3}},
         {false, false, false, true, false},
         "Screen area 1024x768 To 1152x864",
         none,
         -1},
        {"pressed again and released: raised",
         {{PointerEvent::Down, 3}, {PointerEvent::Up, 3}},
         {false, false, false, false, false},
         "Screen area 1024x768 To 1152x864",
         none,
         -1},
        {"pressed, moved off: not pushed but held",
         {{PointerEvent::Down, 0}, {PointerEvent::Move, none}},
         {false, false, false, false, false},
         "Screen area 1024x768 To 1152x864",
         0,
         -1},
        {"the group's capture lost",
         {{PointerEvent::CaptureLost, none}},
         {false, false, false, false, false},
         "Screen area 1024x768 To 1152x864",
         none,
         -1},
        {"released after the loss: nothing",
         {{PointerEvent::Up, 0}},
         {false, false, false, false, false},
         "Screen area 1024x768 To 1152x864",
         none,
         -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        for (const PointerStep& step : row.Steps) {
            model.Pointer(step.Event, step.Over);
        }
        EXPECT_EQ(view.Down(), row.Down);
        EXPECT_EQ(view.Titles.back(), row.Title);
        // An empty value here also means the form has no further claim on the mouse.
        EXPECT_EQ(view.Presets.Held, row.Held);
        for (int tag = 0; tag < 5; ++tag) {
            // With -1 no tag matches, so all five buttons are required to be unpushed.
            EXPECT_EQ(view.Presets.Buttons[tag].Pushed, tag == row.Pushed) << "tag " << tag;
        }
    }
}

// Tag 1 was down since creation, and a target given from outside must raise it, or the form would
// show a preset that is not in force. The next window is then placed against the given size.
TEST_F(FormModelTest, AGivenTargetRaisesEveryButton) {
    model.StartWithTarget({1920, 1080});
    EXPECT_EQ(view.Down(), std::vector<bool>(5, false));
    EXPECT_EQ(view.Titles.back(), "Screen area 1024x768 To 1920x1080");
    LookAt({650, 400});
    EXPECT_EQ(view.MiniatureDescription,
              "Other at 600, 300, size 100x220, within the 1920x1080 screen");
}

// The system's colours are used only while high contrast is on; with it off the form goes back to
// its classic palette, whatever system colours are passed along.
TEST_F(FormModelTest, HighContrastTakesTheSystemsColoursThroughout) {
    constexpr FormPalette kSystem{
        .Face = {0, 0, 0},
        .Highlight = {255, 255, 0},
        .Light = {1, 1, 1},
        .Shadow = {2, 2, 2},
        .DarkShadow = {3, 3, 3},
        .Window = {0, 0, 0},
        .WindowText = {255, 255, 255},
        .ActiveCaption = {0, 255, 255},
        .CaptionText = {0, 0, 0},
    };
    struct Row {
        HighContrast Contrast;
        FormPalette Shown;
    };
    // The form starts classic, so each row is a real change of palette and must reach the view. In
    // the other order the first row would show nothing.
    const Row rows[] = {
        {HighContrast::On, kSystem},
        {HighContrast::Off, kClassicPalette},
    };
    for (const Row& row : rows) {
        // Emptied first, so that a palette left from the row before cannot pass for one shown now.
        view.Palette.reset();
        model.ColoursChanged(row.Contrast, kSystem);
        EXPECT_EQ(view.Palette, row.Shown);
        EXPECT_EQ(model.Palette(), row.Shown);
    }
    // Colours that change under the classic palette change nothing shown.
    view.Palette.reset();
    model.ColoursChanged(HighContrast::Off, kSystem);
    EXPECT_FALSE(view.Palette.has_value());
}

// The same window looked at on a form at each scale, Windows' (components
// and painting at the window's DPI) and Qt's at 150 % (components in
// logical pixels, painting in device pixels).
TEST(FormModelScale, LooksAndPlacesAtTheScaleOfTheFace) {
    // Labels follow the component DPI; the picture, the miniature and its strip follow the device
    // DPI. The row with 96 and 144 tells them apart: its labels are those of the first row and its
    // miniature that of the second. Edges are rounded, not sizes: at 120 DPI the picture runs from
    // 119 to 311, so it is 192 wide, where 154 * 1.25 rounded up would give 193.
    struct Row {
        FormScale Scale;
        ReferenceRect ImRef;
        std::array<LayoutBounds, 3> Labels;
        int LineHeight;
        LayoutBounds StartingPWin;
        LayoutBounds StartingP3;
    };
    // Every edge times dpi / 96, halves up, worked by hand.
    const Row rows[] = {
        {{96, 96},
         {95, 18, 154, 114},
         {{{1, 1, 269, 14}, {1, 15, 269, 14}, {1, 29, 269, 14}}},
         14,
         {171, 43, 72, 44},
         {172, 44, 70, 15}},
        {{144, 144},
         {143, 27, 231, 171},
         {{{2, 2, 403, 21}, {2, 23, 403, 21}, {2, 44, 403, 21}}},
         21,
         {257, 65, 108, 66},
         {259, 67, 104, 23}},
        {{96, 144},
         {143, 27, 231, 171},
         {{{1, 1, 269, 14}, {1, 15, 269, 14}, {1, 29, 269, 14}}},
         14,
         {257, 65, 108, 66},
         {259, 67, 104, 23}},
        {{120, 120},
         {119, 23, 192, 142},
         {{{1, 1, 336, 18}, {1, 19, 336, 18}, {1, 37, 336, 18}}},
         18,
         {214, 54, 90, 55},
         {215, 55, 88, 19}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("at " + std::to_string(row.Scale.ComponentDpi) + "/" +
                     std::to_string(row.Scale.DeviceDpi));
        // Each row needs a form of its own, because the scale under test is the one given at
        // creation.
        FakeDesktop desktop;
        desktop.AddWindow(0x2A, {333, 251, 1021, 777}, "W", "Window");
        RecordingFormView view;
        FormModel model(desktop, view);
        model.FormCreate(row.Scale);
        EXPECT_EQ(model.ReferenceBounds(), row.ImRef);
        EXPECT_EQ(view.Labels.Bounds, row.Labels);
        EXPECT_EQ(view.Labels.LineHeight, row.LineHeight);
        EXPECT_EQ(view.Miniature.PWin, row.StartingPWin);
        EXPECT_EQ(view.Miniature.P3, row.StartingP3);
        EXPECT_EQ(view.DeviceDpi, row.Scale.DeviceDpi);

        desktop.Pointer = {400, 300};
        model.Look();
        // The window is passed by corner and size: 1021 - 333 = 688 and 777 - 251 = 526. It
        // reaches past the 800x600 target to the right and below, so the miniature is also checked
        // for a window that does not fit the picture.
        const auto exact = ExactMiniature(row.ImRef, 800, 600, 333, 251, 688, 526);
        EXPECT_EQ(view.Miniature.PWin,
                  (LayoutBounds{exact.Left, exact.Top, exact.Width, exact.Height}));
    }
}

// Moved to a screen of another DPI and back, on either face, the miniature
// keeps its place on the pictured screen with the form's one rounding.
TEST(FormModelScale, TheMiniatureFollowsEveryDpiChangeAlike) {
    struct Step {
        int Dpi;
        LayoutBounds PWin;
        LayoutBounds P3;
    };
    struct Row {
        const char* Name;
        LayoutBounds Placed;  // at 96
        // Run in order on one form, each scaling the bounds the last one left. Rounding therefore
        // adds up: the miniature 14 pixels wide is 15 wide when it comes back to 96. The strip's
        // height does not drift, and is 15 again at 96 each time.
        std::vector<Step> Steps;
    };
    // Edges scaled by new / old DPI, halves away from zero, worked by hand:
    // 191 * 1.5 = 286.5 -> 287; 287 * 120 / 144 = 239.17 -> 239; ...
    const Row rows[] = {
        {"on the picture",
         {191, 94, 14, 4},
         {{144, {287, 141, 21, 6}, {289, 143, 17, 23}},
          {120, {239, 118, 18, 5}, {240, 119, 16, 19}},
          {192, {382, 189, 29, 8}, {384, 191, 25, 30}},
          {96, {191, 95, 15, 4}, {192, 96, 13, 15}}}},
        {"partly off the form",
         {-30, 150, 400, 90},
         {{144, {-45, 225, 600, 135}, {-43, 227, 596, 23}},
          {120, {-38, 188, 501, 112}, {-37, 189, 499, 19}},
          {192, {-61, 301, 802, 179}, {-59, 303, 798, 30}},
          {96, {-31, 151, 402, 89}, {-30, 152, 400, 15}}}},
        // Held at the window systems' limit at every DPI.
        {"far away",
         {16000, 0, 10, 10},
         {{144, {16383, 0, 0, 15}, {16385, 2, 0, 23}}, {96, {10922, 0, 0, 10}, {10923, 1, 0, 15}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        FakeDesktop desktop;
        RecordingFormView view;
        FormModel model(desktop, view);
        model.FormCreate({96, 96});
        // The bounds are set directly, past the mapping from a window on the desktop, so a row can
        // start from places such as -30 or 16000.
        model.PlaceMiniature(row.Placed.Left, row.Placed.Top, row.Placed.Width, row.Placed.Height);
        for (const Step& step : row.Steps) {
            model.ChangeScale({step.Dpi, step.Dpi});
            // In the far row 16000 * 1.5 = 24000 is held at 16383, and the way back gives 16383 /
            // 1.5 = 10922. What the limit cut off is not regained.
            EXPECT_EQ(view.Miniature.PWin, step.PWin) << "at " << step.Dpi;
            EXPECT_EQ(view.Miniature.P3, step.P3) << "at " << step.Dpi;
            EXPECT_EQ(view.DeviceDpi, step.Dpi);
        }
    }
}

// A change of DPI moves the miniature but is no new arrival, so nothing is described anew, and the
// place line goes on naming the screen the window was placed for.
TEST(FormModelScale, ADpiChangeKeepsTheDescriptionOfTheArrival) {
    FakeDesktop desktop;
    desktop.AddWindow(0x2A, {100, 100, 500, 400}, "Notes", "NoteWindow");
    RecordingFormView view;
    FormModel model(desktop, view);
    model.FormCreate({96, 96});
    desktop.Pointer = {300, 250};
    model.Look();
    // Changing the target after the arrival makes the two sizes differ; a description built again
    // during the DPI change would say 640x480.
    model.SpeedButton1Click(0);
    view.MiniatureDescription.clear();

    model.ChangeScale({144, 144});
    EXPECT_EQ(view.MiniatureDescription, "");
    EXPECT_EQ(view.Labels.LineHeight, 21);
    ASSERT_TRUE(view.Components.has_value());
    // 275 * 1.5 = 412.5, and halves go up.
    EXPECT_EQ(view.Components->ClientWidth, 413);
    EXPECT_EQ(model.CopiedText(),
              "Caption: Notes\nClass: NoteWindow, Handle :002A\nSize: 400x300\n"
              "Screen area 1024x768 To 640x480\n"
              "Place: 100, 100, size 400x300, within the 800x600 screen\n");
}

}  // namespace
}  // namespace quillmere::ui
