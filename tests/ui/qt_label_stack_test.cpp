// The labels where the form model stacks them, and Panel1 cutting what no
// longer fits.
#include <algorithm>
#include <string>

#include <QTest>

#include <gtest/gtest.h>

#include "support/fake_desktop.h"
#include "ui/qt_device_pixels.h"
#include "ui/qt_main_form.h"

namespace quillmere::ui {
namespace {

using quillmere::testing::FakeDesktop;

class LabelStackTest : public ::testing::Test {
  protected:
    LabelStackTest() {
        // A hidden widget has an empty visible region, so VisibleRows would give 0 for every label
        // if the form were not shown first.
        form.show();
        // EXPECT rather than ASSERT, because a fatal assertion returns from its function with a
        // value, which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // How many of the label's rows Panel1 lets show, from its top.
    int VisibleRows(const AcceleratorLabel* label) const {
        // visibleRegion leaves out what the parent widgets clip, so its height is the part of the
        // label inside the panel.
        return label->visibleRegion().boundingRect().height();
    }

    FakeDesktop desktop;
    TForm1 form{desktop};
};

TEST_F(LabelStackTest, LabelsLieWhereTheModelStacksThemAndThePanelCutsTheRest) {
    struct Row {
        std::string Caption;
        std::string Class;
        std::string Size;
    };
    // The rows mix the three kinds of line break, an empty class line and one very long caption,
    // so that the labels take different heights.
    const Row rows[] = {
        {"Caption: one line", "Class: two\nlines", "Size: 1x1"},
        {"Caption: a\r\nb\rc", "Class: one line", "Size: 1x1"},
        {std::string(400, 'W'), "", "one\r\ntwo\nthree"},
        {"Caption", "Class", "Size: 1\n2"},
    };
    const int insideHeight = form.Panel1->ClientArea()->height();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Caption + " / " + row.Class + " / " + row.Size);
        form.Model().ShowCaptionLine(row.Caption);
        form.Model().ShowClassLine(row.Class);
        form.Model().ShowSizeLine(row.Size);
        const LabelPlaces& places = form.Model().Labels();
        const AcceleratorLabel* labels[] = {form.LWin, form.LName, form.LSize};
        for (std::size_t i = 0; i < std::size(labels); ++i) {
            const LayoutBounds& bounds = places.Bounds[i];
            EXPECT_EQ(labels[i]->geometry(), ToQRect(bounds)) << i;
            // Worked through with an inside height of 45: a label 13 high shows 13 rows at top 10,
            // 5 rows at top 40 and none at top 50.
            const int shown = std::clamp(insideHeight - bounds.Top, 0, bounds.Height);
            EXPECT_EQ(VisibleRows(labels[i]), shown) << i;
        }
        // The panel keeps its height.
        EXPECT_EQ(form.Panel1->geometry(), ToQRect(form.Model().Layout().Panel1));
    }
}

}  // namespace
}  // namespace quillmere::ui
