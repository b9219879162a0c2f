// The form at the scale the run was started with (QT_SCALE_FACTOR): the
// miniature a person sees is exact in device pixels, computed at the exact
// scale rather than scaled after it.
#include <cstdint>
#include <map>
#include <string>

#include <QImage>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

#include "support/exact_miniature.h"
#include "support/fake_desktop.h"
#include "ui/qt_main_form.h"

namespace quillmere::ui {
namespace {

using quillmere::testing::ExactBounds;
using quillmere::testing::ExactMiniature;
using quillmere::testing::FakeDesktop;

// ImRef's edges 95, 18, 249 and 132 times the scale, halves rounded up.
const std::map<int, ReferenceRect> kImRefInDevicePixels{
    {96, {95, 18, 154, 114}},
    {120, {119, 23, 192, 142}},
    {144, {143, 27, 231, 171}},
    {192, {190, 36, 308, 228}},
};

// The bounds of the pixels that differ between two pictures of the form.
ExactBounds DifferingPixels(const QImage& a, const QImage& b) {
    int left = a.width(), top = a.height(), right = -1, bottom = -1;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

class ScaledFormTest : public ::testing::Test {
  protected:
    ScaledFormTest() {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    QImage Picture() {
        const QImage image = form.grab().toImage();
        EXPECT_EQ(image.devicePixelRatio(), form.devicePixelRatioF());
        return image;
    }

    FakeDesktop desktop;
    TForm1 form{desktop};
};

TEST_F(ScaledFormTest, TheMiniatureIsExactInDevicePixels) {
    const int dpi = qRound(form.devicePixelRatioF() * 96);
    const auto reference = kImRefInDevicePixels.find(dpi);
    if (reference == kImRefInDevicePixels.end()) {
        GTEST_SKIP() << "no worked values at " << dpi << " DPI";
    }
    const ReferenceRect r = reference->second;
    EXPECT_EQ(form.Model().ReferenceBounds(), r);

    // Inside the pictured screen, so that every edge of the miniature lies
    // on teal; 410 x 275 pixels at 130, 110 on a target of 800 x 600.
    desktop.AddWindow(0x2A, {130, 110, 540, 385}, "Notes", "NoteWindow");
    desktop.Pointer = {200, 200};
    form.Timer1Timer();
    const ExactBounds expected = ExactMiniature(r, 800, 600, 130, 110, 410, 275);

    const QImage shown = Picture();
    form.Model().PlaceMiniature(20000, 20000, 10, 10);
    const QImage without = Picture();
    EXPECT_EQ(DifferingPixels(shown, without), expected);
}

TEST_F(ScaledFormTest, ThePicturedScreenLiesUnderImRef) {
    const ReferenceRect r = form.Model().ReferenceBounds();
    form.Model().PlaceMiniature(20000, 20000, 10, 10);
    const QImage image = Picture();
    const QRgb black = qRgb(0, 0, 0), grey = qRgb(127, 127, 127), teal = qRgb(128, 191, 176);
    const int right = r.Left + r.Width - 1, bottom = r.Top + r.Height - 1;
    // The one-pixel inner frame of the design, as wide as the scale makes it.
    EXPECT_EQ(image.pixel(r.Left, r.Top), black);
    EXPECT_NE(image.pixel(r.Left - 1, r.Top + 20), black);
    EXPECT_EQ(image.pixel(right, bottom), grey);
    EXPECT_NE(image.pixel(right + 1, bottom - 20), grey);
    const int frame = qRound(form.devicePixelRatioF());
    EXPECT_EQ(image.pixel(r.Left + frame, r.Top + frame), teal);
    EXPECT_EQ(image.pixel(right - frame, bottom - frame), teal);
}

}  // namespace
}  // namespace quillmere::ui
