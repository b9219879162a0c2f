/*
 * Decodes the monitor picture and the icon from the Qt resources and checks colours and positions
 * pixel by pixel. Each test loads its own image through Load, so the tests share no state and may
 * run in any order. The coordinates are fixed numbers that must change together with the drawing.
 */
#include <set>

#include <gtest/gtest.h>
#include <QColor>
#include <QImage>

namespace {

// One common format lets pixel() values be compared directly with those from Rgb. A picture that
// does not load is recorded as a failure, but the test goes on with a null image.
QImage Load(const char* path) {
    QImage image(path);
    EXPECT_FALSE(image.isNull()) << path;
    return image.convertToFormat(QImage::Format_ARGB32);
}

// qRgb sets alpha to 255, so a pixel equal to one of these is also fully opaque.
QRgb Rgb(int r, int g, int b) {
    return qRgb(r, g, b);
}

TEST(Artwork, MonitorPictureUsesItsSixColours) {
    const QImage monitor = Load(":/quillmere/monitor.xpm");
    ASSERT_EQ(monitor.size(), QSize(184, 169));
    const std::set<QRgb> allowed{Rgb(191, 191, 191), Rgb(255, 255, 255), Rgb(127, 127, 127),
                                 Rgb(0, 0, 0),       Rgb(128, 191, 176), Rgb(0, 255, 0)};
    std::set<QRgb> used;
    for (int y = 0; y < monitor.height(); ++y) {
        for (int x = 0; x < monitor.width(); ++x) {
            used.insert(monitor.pixel(x, y));
        }
    }
    // Equal sets rule out both a stray seventh colour and a listed one no longer drawn.
    EXPECT_EQ(used, allowed);
}

// The miniature is placed over columns 15-168 and rows 16-129 of the picture:
// the screen area with its one-pixel inner frame must be exactly there.
TEST(Artwork, ScreenAreaAndInnerFrameLieExactlyWhereTheMiniatureIsPlaced) {
    const QImage monitor = Load(":/quillmere/monitor.xpm");
    const QRgb black = Rgb(0, 0, 0), dark = Rgb(127, 127, 127), teal = Rgb(128, 191, 176);
    // The corners where black would meet dark, (168, 16) and (15, 129), are in none of the four
    // loops.
    for (int x = 15; x <= 167; ++x) {
        EXPECT_EQ(monitor.pixel(x, 16), black) << x;
    }
    for (int y = 16; y <= 128; ++y) {
        EXPECT_EQ(monitor.pixel(15, y), black) << y;
    }
    for (int x = 16; x <= 168; ++x) {
        EXPECT_EQ(monitor.pixel(x, 129), dark) << x;
    }
    for (int y = 17; y <= 129; ++y) {
        EXPECT_EQ(monitor.pixel(168, y), dark) << y;
    }
    int tealPixels = 0;
    for (int y = 0; y < monitor.height(); ++y) {
        for (int x = 0; x < monitor.width(); ++x) {
            const bool inside = x >= 16 && x <= 167 && y >= 17 && y <= 128;
            EXPECT_EQ(monitor.pixel(x, y) == teal, inside) << x << "," << y;
            tealPixels += inside ? 1 : 0;
        }
    }
    // Counted by position, not by colour: columns 16 to 167 are 152, rows 17 to 128 are 112,
    // together 17024.
    EXPECT_EQ(tealPixels, 152 * 112);
    // Nothing of the frame's colours leaks outside it on the recess line.
    EXPECT_NE(monitor.pixel(14, 16), black);
    EXPECT_NE(monitor.pixel(169, 129), dark);
}

TEST(Artwork, PowerLampIsTwoByTwoGreenPixels) {
    const QImage monitor = Load(":/quillmere/monitor.xpm");
    int green = 0;
    for (int y = 0; y < monitor.height(); ++y) {
        for (int x = 0; x < monitor.width(); ++x) {
            if (monitor.pixel(x, y) == Rgb(0, 255, 0)) {
                EXPECT_TRUE(x >= 105 && x <= 106 && y >= 149 && y <= 150) << x << "," << y;
                ++green;
            }
        }
    }
    // The square has four places, so four green pixels within it mean that it is full.
    EXPECT_EQ(green, 4);
}

TEST(Artwork, IconIsThirtyTwoSquareWithTransparencyAndFewColours) {
    const QImage icon = Load(":/quillmere/icon.xpm");
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(31, 31)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(16, 12)), 255);
    std::set<QRgb> opaque;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (qAlpha(icon.pixel(x, y)) != 0) {
                opaque.insert(icon.pixel(x, y));
            }
        }
    }
    EXPECT_LE(opaque.size(), 16u);
}

}  // namespace
