// The five preset buttons pressed with real mouse input, as a table of
// gestures.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_desktop.h"
#include "support/speed_button_gestures.h"
#include "support/win32_ui_driver.h"
#include "ui/win32_main_form.h"

namespace quillmere::ui {
namespace {

using quillmere::testing::FakeDesktop;
using quillmere::testing::MouseButton;
using quillmere::testing::PumpUntil;
using quillmere::testing::ReadWindowText;

using quillmere::testing::ClicksHandled;
using quillmere::testing::Gesture;
using quillmere::testing::GestureCase;
using quillmere::testing::GestureStep;

// Each gesture case gets a new desktop and form, so no button is down from the case before.
class SpeedButtonTest : public ::testing::TestWithParam<GestureCase> {
  protected:
    SpeedButtonTest() {
        ::ShowWindow(form.Form1(), SW_SHOW);
        ::UpdateWindow(form.Form1());
        // Finishes the first paint before any input. The calls recorded until then are dropped, so
        // that ClicksHandled counts only what the gestures cause.
        PumpUntil([&] { return !::GetUpdateRect(form.Form1(), nullptr, FALSE); });
        desktop.Calls.clear();
    }

    // Buttons are numbered from 1 and their bounds from 0. The result is in screen coordinates,
    // where the pointer is placed; at 96 DPI button 1 has its centre at 5 + 32, 4 + 11, which is
    // 37,15 in the form.
    POINT Centre(int button) const {
        const LayoutBounds& bounds = form.Model().Layout().SpeedButtons.at(button - 1);
        return testing::ClientToScreenPoint(
            form.Form1(), {bounds.Left + bounds.Width / 2, bounds.Top + bounds.Height / 2});
    }

    void Perform(const GestureStep& step) {
        const POINT inside = Centre(step.Button);
        // Every gesture starts with the pointer on the button, wherever the step before left it.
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
                // For button 1 at 96 DPI this goes from column 37 to 157, past the button's end at
                // 70 and into Image1, which starts at 80.
                testing::PointAt({inside.x + 120, inside.y});
                testing::ReleaseButton(MouseButton::Left);
                break;
        }
    }

    FakeDesktop desktop;
    TForm1 form{desktop};
};

TEST_P(SpeedButtonTest, KeepsAtMostOneButtonDown) {
    const GestureCase& c = GetParam();
    for (const GestureStep& step : c.Steps) {
        Perform(step);
    }
    // The form has handled every button message by now.
    EXPECT_EQ(ClicksHandled(desktop), c.Clicks);
    // DownButton also counts from 1, so a case whose number lies outside 1 to 5 expects every
    // button up.
    for (int number = 1; number <= 5; ++number) {
        EXPECT_EQ(form.Model().Presets().Buttons.at(number - 1).Down, number == c.DownButton)
            << "button " << number;
    }
    // The target must agree in the tracker's state and in the window's caption, so a click that
    // reaches only one of them fails.
    EXPECT_EQ(form.Model().TrackerState().TargetW, c.TargetWidth);
    EXPECT_EQ(form.Model().TrackerState().TargetH, c.TargetHeight);
    const std::string ending =
        " To " + std::to_string(c.TargetWidth) + "x" + std::to_string(c.TargetHeight);
    const std::string caption = ReadWindowText(form.Form1());
    EXPECT_TRUE(caption.ends_with(ending)) << caption;
    // Nothing in the form has taken the keyboard focus from the form itself.
    const ::HWND focus = ::GetFocus();
    // GetFocus returns null when no window of this thread has the focus, which is allowed.
    EXPECT_TRUE(focus == nullptr || focus == form.Form1()) << focus;
}

INSTANTIATE_TEST_SUITE_P(Presses, SpeedButtonTest,
                         ::testing::ValuesIn(quillmere::testing::SpeedButtonGestureCases()),
                         [](const ::testing::TestParamInfo<GestureCase>& info) {
                             // The case's name becomes part of the test's name, so it must be
                             // unique among the cases.
                             return info.param.Name;
                         });

}  // namespace
}  // namespace quillmere::ui
