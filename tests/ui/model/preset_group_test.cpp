/*
 * Checks the preset buttons as a small state machine fed with pointer events. A press makes a
 * button held, moves only change whether it shows pushed, and a release over the same button is a
 * click that puts it down or, if it was down, raises it. A release elsewhere or a lost capture
 * ends the press without a click. Handle answers each event with whether to repaint and which tag
 * was clicked, if one was.
 */
#include "ui/model/preset_group.h"

#include <optional>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

namespace quillmere::ui {
namespace {

struct Step {
    PointerEvent Event;
    std::optional<int> Over;  // the tag under the pointer; none: off the buttons
};

struct GroupCase {
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const GroupCase& c, std::ostream* out) { *out << c.Name; }

    const char* Name;
    std::vector<Step> Steps;
    std::optional<int> Down;  // at the end
    std::vector<int> Clicks;  // the tags of the presses that counted, in order
};

constexpr auto kDown = PointerEvent::Down;
constexpr auto kMove = PointerEvent::Move;
constexpr auto kUp = PointerEvent::Up;
constexpr auto kSecond = PointerEvent::SecondClick;
constexpr auto kLost = PointerEvent::CaptureLost;
// Stands both for a pointer off the buttons and for a group with no button down.
constexpr std::optional<int> kNone;

std::vector<GroupCase> Cases() {
    return {
        {"NothingHappened", {}, 1, {}},
        {"AnUpButtonGoesDownAndRaisesTheOther", {{kDown, 2}, {kUp, 2}}, 2, {2}},
        {"TheDownButtonRises", {{kDown, 1}, {kUp, 1}}, kNone, {1}},
        {"AfterAllWereUpOneGoesDown", {{kDown, 1}, {kUp, 1}, {kDown, 4}, {kUp, 4}}, 4, {1, 4}},
        // Each click of a double click counts.
        {"DoubleClickOnAnUpButton", {{kDown, 3}, {kUp, 3}, {kSecond, 3}, {kUp, 3}}, kNone, {3, 3}},
        {"DoubleClickOnTheDownButton", {{kDown, 1}, {kUp, 1}, {kSecond, 1}, {kUp, 1}}, 1, {1, 1}},
        {"ReleasedOffTheButtons", {{kDown, 0}, {kMove, kNone}, {kUp, kNone}}, 1, {}},
        {"ReleasedOverAnotherButton", {{kDown, 0}, {kMove, 3}, {kUp, 3}}, 1, {}},
        {"PressedOffTheButtonsReleasedOverOne", {{kDown, kNone}, {kMove, 2}, {kUp, 2}}, 1, {}},
        {"LeftAndCameBackBeforeRelease",
         {{kDown, 0}, {kMove, kNone}, {kMove, 0}, {kUp, 0}},
         0,
         {0}},
        {"CaptureLostEndsThePress", {{kDown, 4}, {kLost, kNone}, {kUp, 4}}, 1, {}},
        {"UpWithoutDown", {{kUp, 2}}, 1, {}},
        {"TagsOutsideTheTableAreNoButton", {{kDown, 5}, {kUp, 5}, {kDown, -1}, {kUp, -1}}, 1, {}},
    };
}

class PresetGroupTest : public ::testing::TestWithParam<GroupCase> {};

// Each case starts from a new group with tag 1 down, which is why gestures that do not count end
// with 1.
TEST_P(PresetGroupTest, KeepsAtMostOneButtonDownAndCountsPresses) {
    const GroupCase& c = GetParam();
    PresetGroup group;
    std::vector<int> clicks;
    for (const Step& step : c.Steps) {
        // The condition asks whether there is a click, not whether the tag is non-zero, so a click
        // on tag 0 is counted too.
        if (const std::optional<int> click = group.Handle(step.Event, step.Over).Click) {
            clicks.push_back(*click);
        }
    }
    EXPECT_EQ(group.Down(), c.Down);
    EXPECT_EQ(clicks, c.Clicks);
    for (int tag = 0; tag < 5; ++tag) {
        // An empty optional equals no tag, so for cases ending with none down every button must be
        // up.
        EXPECT_EQ(group.IsDown(tag), c.Down == tag) << "tag " << tag;
        EXPECT_FALSE(group.IsPushed(tag)) << "tag " << tag << " still shows pushed";
    }
    EXPECT_EQ(group.Held(), kNone);
}

// The case name becomes part of the test's name, where GoogleTest allows no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Gestures, PresetGroupTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Name); });

// While held, the button shows pushed exactly when the pointer is over it,
// and the form is told to repaint only when that changes.
TEST(PresetGroup, AHeldButtonFollowsThePointer) {
    // One group runs through all rows, so whether a row repaints depends on the row before it.
    PresetGroup group;
    struct Row {
        PointerEvent Event;
        std::optional<int> Over;
        bool Pushed;
        bool Repaint;
    };
    const Row rows[] = {
        {kMove, 3, false, false},      // nothing held yet
        {kDown, 3, true, true},        //
        {kMove, 3, true, false},       // still over it
        {kMove, 4, false, true},       // over another button
        {kMove, kNone, false, false},  // off the buttons, still not pushed
        {kMove, 3, true, true},        // back
        {kUp, 3, false, true},        {kMove, 3, false, false},
    };
    for (const Row& row : rows) {
        const PresetGroup::Response response = group.Handle(row.Event, row.Over);
        EXPECT_EQ(group.IsPushed(3), row.Pushed);
        EXPECT_EQ(response.Repaint, row.Repaint);
        EXPECT_FALSE(group.IsPushed(4));
    }
}

TEST(PresetGroup, TheDownButtonShowsPushedWhileHeldAndRisesOnRelease) {
    PresetGroup group;
    group.Handle(kDown, 1);
    EXPECT_TRUE(group.IsDown(1));
    EXPECT_TRUE(group.IsPushed(1));
    EXPECT_EQ(group.Held(), 1);

    // The release both repaints and reports tag 1 as clicked. Until then the button counted as
    // down and pushed at once.
    EXPECT_EQ(group.Handle(kUp, 1), (PresetGroup::Response{true, 1}));
    EXPECT_EQ(group.Down(), kNone);
}

TEST(PresetGroup, StartsWithTheGivenButtonDown) {
    EXPECT_EQ(PresetGroup().Down(), 1);
    EXPECT_EQ(PresetGroup(4).Down(), 4);
    EXPECT_EQ(PresetGroup(kNone).Down(), kNone);
    // A tag outside the five buttons starts the group with none down.
    EXPECT_EQ(PresetGroup(7).Down(), kNone);
}

}  // namespace
}  // namespace quillmere::ui
