#include "ui/qt_speed_button.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <QTest>

#include <gtest/gtest.h>

#include "support/fake_desktop.h"
#include "ui/qt_main_form.h"

namespace quillmere::ui {
namespace {

using quillmere::testing::FakeDesktop;

enum class Gesture { LeftClick, RightClick, MiddleClick, DoubleClick, ReleaseOutside };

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
    QSize Target;
};

class SpeedButtonGroupTest : public ::testing::TestWithParam<Case> {
  protected:
    SpeedButtonGroupTest() {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        desktop.Calls.clear();
    }

    SpeedButton* Button(int number) const {
        SpeedButton* buttons[] = {form.SpeedButton1, form.SpeedButton2, form.SpeedButton3,
                                  form.SpeedButton4, form.SpeedButton5};
        return buttons[number - 1];
    }

    // Mouse events enter as the window system delivers them, so Qt itself
    // finds the button under the pointer, grabs it on press and turns a
    // quick second press into a double click.
    void Perform(const Step& step) {
        QWindow* window = form.windowHandle();
        SpeedButton* button = Button(step.Button);
        const QPoint inside = button->mapTo(&form, button->rect().center());
        const QPoint outside = inside + QPoint(0, 40);
        switch (step.Action) {
            case Gesture::LeftClick:
                QTest::mouseClick(window, Qt::LeftButton, {}, inside);
                break;
            case Gesture::RightClick:
                QTest::mouseClick(window, Qt::RightButton, {}, inside);
                break;
            case Gesture::MiddleClick:
                QTest::mouseClick(window, Qt::MiddleButton, {}, inside);
                break;
            case Gesture::DoubleClick:
                QTest::mouseDClick(window, Qt::LeftButton, {}, inside);
                break;
            case Gesture::ReleaseOutside:
                QTest::mousePress(window, Qt::LeftButton, {}, inside);
                QTest::mouseMove(window, outside);
                QTest::mouseRelease(window, Qt::LeftButton, {}, outside);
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

TEST_P(SpeedButtonGroupTest, KeepsAtMostOneButtonDown) {
    const Case& c = GetParam();
    for (const Step& step : c.Steps) {
        Perform(step);
    }
    for (int number = 1; number <= 5; ++number) {
        EXPECT_EQ(Button(number)->isChecked(), number == c.DownButton) << "button " << number;
        EXPECT_FALSE(Button(number)->hasFocus()) << "button " << number;
    }
    EXPECT_EQ(ClicksHandled(), c.Clicks);
    EXPECT_EQ(QSize(form.TrackerState().TargetW, form.TrackerState().TargetH), c.Target);
    const std::string ending =
        " To " + std::to_string(c.Target.width()) + "x" + std::to_string(c.Target.height());
    EXPECT_TRUE(form.windowTitle().endsWith(QString::fromStdString(ending)))
        << form.windowTitle().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Presses, SpeedButtonGroupTest,
    ::testing::Values(
        Case{"NothingPressed", {}, 2, 0, {800, 600}},
        Case{"AnUpButtonGoesDownAndRaisesTheOther", {{Gesture::LeftClick, 3}}, 3, 1, {1024, 768}},
        Case{"TheDownButtonRisesAndKeepsItsTarget", {{Gesture::LeftClick, 2}}, 0, 1, {800, 600}},
        Case{"AfterAllWereUpOneGoesDown",
             {{Gesture::LeftClick, 2}, {Gesture::LeftClick, 5}},
             5,
             2,
             {1280, 1024}},
        Case{"DoubleClickIsTwoPresses", {{Gesture::DoubleClick, 4}}, 0, 2, {1152, 864}},
        Case{"DoubleClickOnTheDownButtonLeavesItDown",
             {{Gesture::DoubleClick, 2}},
             2,
             2,
             {800, 600}},
        Case{"OtherMouseButtonsDoNothing",
             {{Gesture::RightClick, 1}, {Gesture::MiddleClick, 3}},
             2,
             0,
             {800, 600}},
        Case{"ReleaseOutsideTheButtonDoesNothing",
             {{Gesture::ReleaseOutside, 1}},
             2,
             0,
             {800, 600}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.Name; });

TEST(SpeedButton, TakesNoKeyboardFocus) {
    SpeedButton button(nullptr, "640x480", 0);
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(button.isCheckable());
}

}  // namespace
}  // namespace quillmere::ui
