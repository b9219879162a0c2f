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

// The colours a person sees on the form, pixel by pixel, at the designed
// scale: the classic grey face with its bevels, the white miniature with
// its navy title strip, and black text.
TEST(ClassicPalette, TheFormShowsTheClassicColours) {
    FakeDesktop desktop;
    TForm1 form{desktop};
    form.Model().ShowSizeLine("Size: \xE2\x96\x88");  // a full block: solid text pixels
    const QImage image = form.grab().toImage();
    const struct {
        const char* Where;
        QPoint Pixel;
        QRgb Colour;
    } rows[] = {
        {"form face, left of the buttons", {2, 160}, qRgb(192, 192, 192)},
        {"an up button's face", {10, 10}, qRgb(192, 192, 192)},
        {"an up button's bevel, top left", {5, 4}, qRgb(255, 255, 255)},
        {"an up button's bevel, bottom right", {69, 26}, qRgb(0, 0, 0)},
        {"the down button's bevel, top left", {5, 35}, qRgb(0, 0, 0)},
        {"Panel1's face between the lines", {270, 190}, qRgb(192, 192, 192)},
        {"Panel1's sunken edge, outer top", {10, 179}, qRgb(128, 128, 128)},
        {"Panel1's sunken edge, outer bottom", {10, 227}, qRgb(255, 255, 255)},
        {"the miniature's face", {200, 80}, qRgb(255, 255, 255)},
        {"the miniature's raised bevel, bottom", {200, 86}, qRgb(128, 128, 128)},
        {"the title strip", {200, 50}, qRgb(0, 0, 128)},
        {"the title strip's lowered bevel, top", {200, 44}, qRgb(128, 128, 128)},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(image.pixel(row.Pixel), row.Colour)
            << row.Where << ": " << std::hex << image.pixel(row.Pixel);
    }
    // Somewhere in the size line, text in the window text colour.
    bool black = false;
    for (int x = 3; x < 60 && !black; ++x) {
        for (int y = 210; y < 224 && !black; ++y) {
            black = image.pixel(x, y) == qRgb(0, 0, 0);
        }
    }
    EXPECT_TRUE(black) << "no black text in the size line";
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
        form.Model().ShowCaptionLine("Caption: &Notes");
        form.Model().ShowTitleStrip("&Notes");
        form.Model().ShowClassLine("Class: NoteWindow, Handle :002A");
        form.Model().ShowSizeLine("Size: 400x300");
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
