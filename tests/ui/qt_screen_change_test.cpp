// The Qt form moved between screens of different scales: everything it
// shows follows the model, the miniature to the device pixel. Run with four
// screens by QtFormBetweenScreens (see qt_ui_tests.cmake).
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "support/fake_desktop.h"
#include "support/layout_printing.h"
#include "ui/qt_device_pixels.h"
#include "ui/qt_main_form.h"

namespace quillmere::ui {
namespace {

using quillmere::testing::FakeDesktop;

// The bounds of the pixels that differ between two pictures of the form.
LayoutBounds DifferingPixels(const QImage& a, const QImage& b) {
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

TEST(ScreenChangeTest, TheMiniatureFollowsTheModelThroughEveryScale) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 4) {
        GTEST_SKIP() << "needs the four screens of QtFormBetweenScreens";
    }
    FakeDesktop desktop;
    TForm1 form{desktop};
    form.Timer1->stop();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Model().PlaceMiniature(191, 94, 14, 4);

    // 96 -> 144 -> 120 -> 192 -> 96.
    for (QScreen* screen : {screens[1], screens[2], screens[3], screens[0]}) {
        SCOPED_TRACE(screen->name().toStdString());
        form.windowHandle()->setScreen(screen);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return form.devicePixelRatioF() == screen->devicePixelRatio(); }));
        EXPECT_EQ(form.Model().Scale().DeviceDpi, DpiOfPixelRatio(screen->devicePixelRatio()));

        const MiniaturePlace place = form.Model().Miniature();
        EXPECT_EQ(form.PWin->geometry(),
                  EnclosingLogicalRect(place.PWin, form.devicePixelRatioF()));
        // What is painted is exactly the model's device pixels.
        const QImage shown = form.grab().toImage();
        form.Model().PlaceMiniature(20000, 20000, 10, 10);
        const QImage without = form.grab().toImage();
        EXPECT_EQ(DifferingPixels(shown, without), place.PWin);
        form.Model().PlaceMiniature(place.PWin.Left, place.PWin.Top, place.PWin.Width,
                                    place.PWin.Height);
    }
}

}  // namespace
}  // namespace quillmere::ui
