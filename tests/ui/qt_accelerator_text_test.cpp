// The accelerator rule as the Qt face draws it; the rule itself is the form
// model's.
#include "ui/qt_accelerator_text.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "ui/qt_accelerator_label.h"

namespace quillmere::ui {
namespace {

// DrawChildren alone leaves out DrawWindowBackground, so every pixel the label does not paint
// keeps the white of the fill. Without that fill the image would start with undefined pixels, and
// two equal captions could compare as different.
QImage Render(AcceleratorLabel& label) {
    QImage image(label.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    label.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// Columns in which the two images differ.
std::pair<int, int> DifferingColumns(const QImage& a, const QImage& b) {
    // Equal images return {-1, -1}, which is why the tests assert first >= 0 before using the
    // range. The loops run over a's size, so b must be at least as large.
    int first = -1;
    int last = -1;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

class AcceleratorLabelTest : public ::testing::Test {
  protected:
    AcceleratorLabelTest() {
        QFont font("Arial");
        font.setPixelSize(11);
        // One font and one width for both labels leave the caption as the only source of
        // differences.
        for (AcceleratorLabel* label : {&marked, &plain}) {
            label->setFont(font);
            label->resize(269, label->height());
        }
    }

    AcceleratorLabel marked{nullptr};
    AcceleratorLabel plain{nullptr};
};

TEST_F(AcceleratorLabelTest, DrawsTheMarkedCharacterUnderlined) {
    marked.SetCaption("&Open");
    plain.SetCaption("Open");
    const auto [first, last] = DifferingColumns(Render(marked), Render(plain));

    // Only an underline below the O tells them apart.
    ASSERT_GE(first, 0) << "no underline was drawn";
    EXPECT_LT(last, marked.fontMetrics().horizontalAdvance('O') + 1);
}

TEST_F(AcceleratorLabelTest, ExpandsTabsToEightAverageCharacters) {
    marked.SetCaption("a\tb");
    plain.SetCaption("a");
    const auto [first, last] = DifferingColumns(Render(marked), Render(plain));

    ASSERT_GE(first, 0);
    // Both pictures show the same "a", so the first difference belongs to "b". With an average
    // width of 6, it may start no earlier than column 48.
    const int tabStop = 8 * marked.fontMetrics().averageCharWidth();
    EXPECT_GE(first, tabStop);
    EXPECT_LT(last, tabStop + marked.fontMetrics().horizontalAdvance('b') + 1);
}

}  // namespace
}  // namespace quillmere::ui
