#include "ui/qt_accelerator_text.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "ui/qt_accelerator_label.h"

namespace quillmere::ui {
namespace {

TEST(AcceleratorRule, AmpersandsUnderlineOrDouble) {
    struct Row {
        QString Caption;
        AcceleratorLine Shown;
    };
    const Row rows[] = {
        {"", {"", {}}},
        {"Open", {"Open", {}}},
        {"&Open", {"Open", {0}}},
        {"Save &As", {"Save As", {5}}},
        {"Fish && Chips", {"Fish & Chips", {}}},
        {"&&&x", {"&x", {1}}},
        {"&a&b", {"ab", {0, 1}}},
        {"end&", {"end", {}}},
        {"&&", {"&", {}}},
        {"&\t", {"\t", {0}}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ApplyAcceleratorRule(row.Caption), row.Shown) << row.Caption.toStdString();
    }
}

TEST(AcceleratorRule, EveryKindOfLineBreakEndsALine) {
    struct Row {
        QString Caption;
        QStringList Lines;
    };
    const Row rows[] = {
        {"", {""}},
        {"one", {"one"}},
        {"one\ntwo", {"one", "two"}},
        {"one\r\ntwo", {"one", "two"}},
        {"one\rtwo", {"one", "two"}},
        {"one\n\ntwo\n", {"one", "", "two", ""}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(SplitLines(row.Caption), row.Lines) << row.Caption.toStdString();
    }
}

TEST(AcceleratorRule, ShownTextIsEveryLineAsDrawnWithoutMarks) {
    struct Row {
        QString Caption;
        QString Shown;
    };
    const Row rows[] = {
        {"", ""},
        {"&Open", "Open"},
        {"Fish && &Chips", "Fish & Chips"},
        {"Name:\tValue", "Name:\tValue"},
        {"&one\r\n&&two\rthree&\n", "one\n&two\nthree\n"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ShownText(row.Caption), row.Shown) << row.Caption.toStdString();
    }
}

QImage Render(AcceleratorLabel& label) {
    QImage image(label.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    label.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// Columns in which the two images differ.
std::pair<int, int> DifferingColumns(const QImage& a, const QImage& b) {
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
    const int tabStop = 8 * marked.fontMetrics().averageCharWidth();
    EXPECT_GE(first, tabStop);
    EXPECT_LT(last, tabStop + marked.fontMetrics().horizontalAdvance('b') + 1);
}

}  // namespace
}  // namespace quillmere::ui
