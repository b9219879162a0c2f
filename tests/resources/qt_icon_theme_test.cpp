// The icon installed into the desktop's icon theme is drawn by the same
// script as the program's own, and written beside it; this catches one of
// them drawn anew without the other.
#include <gtest/gtest.h>
#include <QImage>

namespace {

QImage Load(const QString& path) {
    const QImage image(path);
    EXPECT_FALSE(image.isNull()) << path.toStdString();
    return image.convertToFormat(QImage::Format_ARGB32);
}

TEST(IconTheme, ThirtyTwoPixelIconIsTheProgramsOwnPixelForPixel) {
    const QImage own = Load(QStringLiteral(":/quillmere/icon.xpm"));
    const QImage theme =
        Load(QStringLiteral(QUILLMERE_RESOURCES_DIR "/hicolor/32x32/apps/quillmere.png"));
    ASSERT_EQ(theme.size(), QSize(32, 32));
    ASSERT_EQ(own.size(), theme.size());
    for (int y = 0; y < own.height(); ++y) {
        for (int x = 0; x < own.width(); ++x) {
            const QRgb a = own.pixel(x, y);
            const QRgb b = theme.pixel(x, y);
            // Where both are clear, the colour behind does not matter.
            if (qAlpha(a) != 0 || qAlpha(b) != 0) {
                EXPECT_EQ(a, b) << x << "," << y;
            }
        }
    }
}

}  // namespace
