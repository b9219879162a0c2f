#include <string>

#include <QTest>

#include <gtest/gtest.h>

#include "support/fake_desktop.h"
#include "ui/qt_main_form.h"

namespace quillmere::ui {
namespace {

using quillmere::testing::FakeDesktop;

class LabelStackTest : public ::testing::Test {
  protected:
    LabelStackTest() {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    FakeDesktop desktop;
    TForm1 form{desktop};
};

TEST_F(LabelStackTest, ALineBreakPushesTheLabelsBelowDown) {
    form.ShowClassLine("Class: two\nlines");

    EXPECT_EQ(form.LWin->geometry(), QRect(1, 1, 269, 14));
    EXPECT_EQ(form.LName->geometry(), QRect(1, 15, 269, 28));
    EXPECT_EQ(form.LSize->geometry(), QRect(1, 43, 269, 14));
    // The panel keeps its height and clips the part that no longer fits.
    EXPECT_EQ(form.Panel1->geometry(), QRect(0, 179, 275, 49));
    EXPECT_EQ(form.LSize->visibleRegion().boundingRect(), QRect(0, 0, 269, 2));

    form.ShowClassLine("Class: one line");
    EXPECT_EQ(form.LName->geometry(), QRect(1, 15, 269, 14));
    EXPECT_EQ(form.LSize->geometry(), QRect(1, 29, 269, 14));
}

TEST_F(LabelStackTest, TheFirstLabelCanPushTheOthersOutOfSight) {
    form.ShowCaptionLine("Caption: a\r\nb\rc");

    EXPECT_EQ(form.LWin->geometry(), QRect(1, 1, 269, 42));
    EXPECT_EQ(form.LName->geometry(), QRect(1, 43, 269, 14));
    EXPECT_EQ(form.LSize->geometry(), QRect(1, 57, 269, 14));
    EXPECT_TRUE(form.LSize->visibleRegion().isEmpty());
}

TEST_F(LabelStackTest, ALongTextKeepsOneLineAndAnEmptyOneTakesOne) {
    form.ShowCaptionLine(std::string(400, 'W'));
    form.ShowClassLine("");
    form.ShowSizeLine("one\r\ntwo\nthree");

    EXPECT_EQ(form.LWin->geometry(), QRect(1, 1, 269, 14));
    EXPECT_EQ(form.LName->geometry(), QRect(1, 15, 269, 14));
    EXPECT_EQ(form.LSize->geometry(), QRect(1, 29, 269, 3 * 14));
}

TEST_F(LabelStackTest, TheLastLabelGrowsOnlyDownward) {
    form.ShowSizeLine("Size: 1\n2");

    EXPECT_EQ(form.LWin->geometry(), QRect(1, 1, 269, 14));
    EXPECT_EQ(form.LName->geometry(), QRect(1, 15, 269, 14));
    EXPECT_EQ(form.LSize->geometry(), QRect(1, 29, 269, 28));
}

}  // namespace
}  // namespace quillmere::ui
