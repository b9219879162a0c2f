#include "ui/qt_classic_palette.h"

#include <QApplication>
#include <QImage>
#include <QToolButton>

#include <gtest/gtest.h>

#include "support/fake_desktop.h"
#include "ui/qt_main_form.h"

namespace quillmere::ui {
namespace {

using quillmere::testing::FakeDesktop;

TEST(ClassicPalette, SetsEveryRoleOfEveryGroup) {
    const QPalette palette = ClassicPalette();
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            if (role != QPalette::NoRole) {
                EXPECT_TRUE(palette.isBrushSet(group, static_cast<QPalette::ColorRole>(role)))
                    << "group " << group << ", role " << role;
            }
        }
    }
}

// A dark desktop theme as Qt passes it on: light text on dark faces.
QPalette DarkPalette() {
    QPalette dark(QColor(53, 53, 53), QColor(35, 35, 35));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(25, 25, 25));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    return dark;
}

class DarkThemeTest : public ::testing::Test {
  protected:
    ~DarkThemeTest() override { QApplication::setPalette(themeAtStart); }

    static QImage Picture(QWidget& widget) { return widget.grab().toImage(); }

    // Text in every line, the strip and the caption, so that all of it is
    // drawn.
    static void Describe(TForm1& form) {
        form.ShowCaptionLine("Caption: &Notes");
        form.ShowTitleStrip("&Notes");
        form.ShowClassLine("Class: NoteWindow, Handle :002A");
        form.ShowSizeLine("Size: 400x300");
    }

    const QPalette themeAtStart = QApplication::palette();
    FakeDesktop desktop;
};

TEST_F(DarkThemeTest, FormLooksTheSameUnderADarkApplicationPalette) {
    QToolButton control;
    control.setText("800x600");
    control.resize(65, 23);
    TForm1 running{desktop};
    Describe(running);
    const QImage light = Picture(running);
    const QImage lightControl = Picture(control);

    QApplication::setPalette(DarkPalette());
    // Widgets learn of the new palette through posted events.
    QCoreApplication::processEvents();
    // The theme does reach widgets that keep no palette of their own.
    ASSERT_NE(Picture(control), lightControl);

    EXPECT_EQ(Picture(running), light) << "the theme changed while the form was running";
    TForm1 started{desktop};
    Describe(started);
    EXPECT_EQ(Picture(started), light) << "the form was started under the dark theme";
}

}  // namespace
}  // namespace quillmere::ui
