// The five preset buttons pressed with real mouse input, as a table of
// gestures.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_desktop.h"
#include "support/win32_ui_driver.h"
#include "ui/win32_main_form.h"

namespace quillmere::ui {
namespace {

using quillmere::testing::FakeDesktop;
using quillmere::testing::MouseButton;
using quillmere::testing::PumpFor;
using quillmere::testing::PumpUntil;
using quillmere::testing::ReadWindowText;

enum class Gesture { LeftClick, RightClick, MiddleClick, DoubleClick, ReleaseElsewhere };

struct Step {
    Gesture Action;
    int Button;  // 1 to 5
};

struct Case {
    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.Name; }

    const char* Name;
    std::vector<Step> Steps;
    int DownButton;  // 0: none is down
    int Clicks;
    int TargetWidth;
    int TargetHeight;
};

class SpeedButtonTest : public ::testing::TestWithParam<Case> {
  protected:
    SpeedButtonTest() {
        ::ShowWindow(form.Form1(), SW_SHOW);
        ::UpdateWindow(form.Form1());
        PumpFor(std::chrono::milliseconds(100));
        desktop.Calls.clear();
    }

    POINT Centre(int button) const {
        const RECT& bounds = form.SpeedButtons().Bounds(button - 1);
        return testing::ClientToScreenPoint(
            form.Form1(), {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2});
    }

    void Perform(const Step& step) {
        const POINT inside = Centre(step.Button);
        testing::PointAt(inside);
        switch (step.Action) {
            case Gesture::LeftClick:
                testing::Click(MouseButton::Left);
                break;
            case Gesture::RightClick:
                testing::Click(MouseButton::Right);
                // The system menu of a right click elsewhere must not linger.
                ::SendMessageW(form.Form1(), WM_CANCELMODE, 0, 0);
                break;
            case Gesture::MiddleClick:
                testing::Click(MouseButton::Middle);
                break;
            case Gesture::DoubleClick:
                testing::DoubleClick();
                break;
            case Gesture::ReleaseElsewhere:
                // Down on the button, up over the picture beside it.
                testing::PressButton(MouseButton::Left);
                testing::PointAt({inside.x + 120, inside.y});
                testing::ReleaseButton(MouseButton::Left);
                break;
        }
    }

    // Each counted press rebuilds the caption, which asks for the screen size.
    int ClicksHandled() const {
        return static_cast<int>(
            std::count(desktop.Calls.begin(), desktop.Calls.end(), "GetSystemMetrics(width)"));
    }

    FakeDesktop desktop;
    TForm1 form{desktop};
};

TEST_P(SpeedButtonTest, KeepsAtMostOneButtonDown) {
    const Case& c = GetParam();
    for (const Step& step : c.Steps) {
        Perform(step);
    }
    EXPECT_TRUE(PumpUntil([&] { return ClicksHandled() >= c.Clicks; }));
    PumpFor(std::chrono::milliseconds(200));  // and no more than that

    EXPECT_EQ(ClicksHandled(), c.Clicks);
    for (int number = 1; number <= 5; ++number) {
        EXPECT_EQ(form.SpeedButtons().IsDown(number - 1), number == c.DownButton)
            << "button " << number;
    }
    EXPECT_EQ(form.TrackerState().TargetW, c.TargetWidth);
    EXPECT_EQ(form.TrackerState().TargetH, c.TargetHeight);
    const std::string ending =
        " To " + std::to_string(c.TargetWidth) + "x" + std::to_string(c.TargetHeight);
    const std::string caption = ReadWindowText(form.Form1());
    EXPECT_TRUE(caption.ends_with(ending)) << caption;
    // Nothing in the form has taken the keyboard focus from the form itself.
    const ::HWND focus = ::GetFocus();
    EXPECT_TRUE(focus == nullptr || focus == form.Form1()) << focus;
}

INSTANTIATE_TEST_SUITE_P(
    Presses, SpeedButtonTest,
    ::testing::Values(
        Case{"NothingPressed", {}, 2, 0, 800, 600},
        Case{"AnUpButtonGoesDownAndRaisesTheOther", {{Gesture::LeftClick, 3}}, 3, 1, 1024, 768},
        Case{"TheDownButtonRisesAndKeepsItsTarget", {{Gesture::LeftClick, 2}}, 0, 1, 800, 600},
        Case{"AfterAllWereUpOneGoesDown",
             {{Gesture::LeftClick, 2}, {Gesture::LeftClick, 5}},
             5,
             2,
             1280,
             1024},
        Case{"DoubleClickIsTwoPresses", {{Gesture::DoubleClick, 4}}, 0, 2, 1152, 864},
        Case{"DoubleClickOnTheDownButtonLeavesItDown", {{Gesture::DoubleClick, 2}}, 2, 2, 800, 600},
        Case{"OtherMouseButtonsDoNothing",
             {{Gesture::RightClick, 1}, {Gesture::MiddleClick, 3}},
             2,
             0,
             800,
             600},
        Case{"ReleaseElsewhereDoesNothing", {{Gesture::ReleaseElsewhere, 1}}, 2, 0, 800, 600}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.Name; });

}  // namespace
}  // namespace quillmere::ui
