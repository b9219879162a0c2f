#include <algorithm>

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "support/fake_desktop.h"
#include "ui/qt_main_form.h"

namespace quillmere::ui {
namespace {

using quillmere::testing::FakeDesktop;

struct Columns {
    int First = -1;
    int Last = -1;
};

// The columns that carry text: pixels far darker than the grey face, inside
// the button's two-pixel bevel.
Columns TextColumns(const QImage& button) {
    Columns text;
    for (int x = 2; x < button.width() - 2; ++x) {
        for (int y = 3; y < button.height() - 3; ++y) {
            if (qGray(button.pixel(x, y)) < 96) {
                text.First = text.First < 0 ? x : text.First;
                text.Last = x;
                break;
            }
        }
    }
    return text;
}

TEST(FormFonts, TheWidestCaptionLeavesAMarginOnBothSides) {
    FakeDesktop desktop;
    TForm1 form{desktop};
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Up, so that the caption is not shifted as a pressed one is.
    form.SpeedButton1Click(form.SpeedButton5);
    form.SpeedButton1Click(form.SpeedButton5);
    ASSERT_FALSE(form.SpeedButton5->isChecked());

    const QImage image = form.SpeedButton5->grab().toImage();
    ASSERT_EQ(image.width(), 65);
    const Columns text = TextColumns(image);
    ASSERT_GE(text.First, 0) << "no caption drawn";
    // At least three columns of face between the text and the two-pixel
    // bevel on either side.
    EXPECT_GE(text.First, 5);
    EXPECT_LE(text.Last, 64 - 5);
}

}  // namespace
}  // namespace quillmere::ui
