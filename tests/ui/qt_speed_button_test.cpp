/*
 * Drives the form's preset buttons with simulated mouse input and checks what the form makes of
 * it. The table-driven cases send their events to the form's window, then compare the button left
 * down, the clicks handled, the model's target size and the end of the window title. A separate
 * test clicks every button in turn and compares its caption with the target it chose.
 */
#include "ui/qt_speed_button.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <QTest>

#include <gtest/gtest.h>

#include "support/fake_desktop.h"
#include "support/speed_button_gestures.h"
#include "ui/qt_main_form.h"

namespace quillmere::ui {
namespace {

using quillmere::testing::FakeDesktop;

using quillmere::testing::ClicksHandled;
using quillmere::testing::Gesture;
using quillmere::testing::GestureCase;
using quillmere::testing::GestureStep;

class SpeedButtonGroupTest : public ::testing::TestWithParam<GestureCase> {
  protected:
    SpeedButtonGroupTest() {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Drops the calls recorded while the form was built and shown, so that they are not
        // counted with those of the gestures.
        desktop.Calls.clear();
    }

    // Buttons are numbered from 1 as in the gesture cases, while the list starts at 0.
    SpeedButton* Button(int number) const { return form.SpeedButtons().at(number - 1); }

    // Mouse events enter as the window system delivers them, so Qt itself
    // finds the button under the pointer, grabs it on press and turns a
    // quick second press into a double click.
    void Perform(const GestureStep& step) {
        // Exists only once the form has been shown, which the constructor sees to.
        QWindow* window = form.windowHandle();
        SpeedButton* button = Button(step.Button);
        const QPoint inside = button->mapTo(&form, button->rect().center());
        // Off the button only as long as the button reaches less than 40 pixels below its centre.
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
            case Gesture::ReleaseElsewhere:
                // The move has to come between press and release: let go at the inside point, this
                // would be an ordinary left click.
                QTest::mousePress(window, Qt::LeftButton, {}, inside);
                QTest::mouseMove(window, outside);
                QTest::mouseRelease(window, Qt::LeftButton, {}, outside);
                break;
        }
    }

    // Declared before the form, which is built from it and is destroyed first.
    FakeDesktop desktop;
    TForm1 form{desktop};
};

TEST_P(SpeedButtonGroupTest, KeepsAtMostOneButtonDown) {
    const GestureCase& c = GetParam();
    for (const GestureStep& step : c.Steps) {
        Perform(step);
    }
    // A DownButton outside 1 to 5 matches no number, so such a case expects all five buttons up.
    for (int number = 1; number <= 5; ++number) {
        EXPECT_EQ(Button(number)->isChecked(), number == c.DownButton) << "button " << number;
        EXPECT_FALSE(Button(number)->hasFocus()) << "button " << number;
    }
    EXPECT_EQ(ClicksHandled(desktop), c.Clicks);
    EXPECT_EQ(form.Model().TrackerState().TargetW, c.TargetWidth);
    EXPECT_EQ(form.Model().TrackerState().TargetH, c.TargetHeight);
    // Only the end of the title is compared, for example " To 1024x768", so the case does not
    // depend on what stands before it.
    const std::string ending =
        " To " + std::to_string(c.TargetWidth) + "x" + std::to_string(c.TargetHeight);
    EXPECT_TRUE(form.windowTitle().endsWith(QString::fromStdString(ending)))
        << form.windowTitle().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Presses, SpeedButtonGroupTest,
                         ::testing::ValuesIn(quillmere::testing::SpeedButtonGestureCases()),
                         [](const ::testing::TestParamInfo<GestureCase>& info) {
                             // GoogleTest makes this part of the test's name, so it must be unique
                             // among the cases and hold only letters, digits and underscores.
                             return info.param.Name;
                         });

// What a person reads on a button is what the caption says it chose.
TEST(SpeedButtons, EachButtonChoosesTheTargetItsCaptionNames) {
    FakeDesktop desktop;
    TForm1 form{desktop};
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (SpeedButton* button : form.SpeedButtons()) {
        const QString caption = button->text();
        SCOPED_TRACE(caption.toStdString());
        // A click on a button that is already down raises it, so one click alone would fail the
        // check that it is down.
        if (button->isChecked()) {
            QTest::mouseClick(button, Qt::LeftButton);  // raises it
        }
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(button->isChecked());
        EXPECT_TRUE(form.windowTitle().endsWith(" To " + caption))
            << form.windowTitle().toStdString();
        EXPECT_EQ(QString("%1x%2")
                      .arg(form.Model().TrackerState().TargetW)
                      .arg(form.Model().TrackerState().TargetH),
                  caption);
    }
}

}  // namespace
}  // namespace quillmere::ui
