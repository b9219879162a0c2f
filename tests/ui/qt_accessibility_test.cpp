/*
 * Checks the roles, names, descriptions, states and actions that the form's components report
 * through Qt's accessibility interfaces. The tests put texts into the form model, click presets or
 * place windows on a fake desktop, then query the component's interface and compare what it says.
 * Most of them work on a form that is never shown. The test of the miniature's description shows
 * its form first, because it depends on the form's timer looking at the desktop.
 */
#include "ui/qt_accessibility.h"

#include <string>
#include <vector>

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

#include "support/fake_desktop.h"
#include "support/qt_test_printing.h"
#include "ui/qt_main_form.h"

namespace quillmere::ui {
namespace {

using quillmere::testing::FakeDesktop;

// What a screen reader is given for the form's components, read through
// Qt's accessibility interfaces without a reader listening.
class AccessibilityTest : public ::testing::Test {
  protected:
    // Qt keeps the returned interface in its own cache, so callers must not delete it. The helpers
    // below dereference it unchecked, so they suit only components that have one.
    static QAccessibleInterface* Of(QObject* component) {
        return QAccessible::queryAccessibleInterface(component);
    }

    static QString Name(QObject* component) { return Of(component)->text(QAccessible::Name); }

    static QString Description(QObject* component) {
        return Of(component)->text(QAccessible::Description);
    }

    static QString Text(QObject* component) {
        QAccessibleTextInterface* text = Of(component)->textInterface();
        return text != nullptr ? text->text(0, text->characterCount()) : QStringLiteral("<none>");
    }

    // The desktop comes first because the form goes on reading it after construction. Members are
    // destroyed in reverse order, so the form goes before the desktop it uses.
    FakeDesktop desktop;
    TForm1 form{desktop};
};

TEST_F(AccessibilityTest, LinesAndTitleStripAreStaticTextThatReadsAsShown) {
    // The texts mix what is drawn differently from how it is written: "&&" should read as one "&",
    // the mark in "&Quit" should vanish, and the tab should stay. The size line's "\r\n" should
    // read as a single "\n".
    form.Model().ShowCaptionLine("Caption: Save && &Quit\tnow");
    form.Model().ShowTitleStrip("Save && &Quit\tnow");
    form.Model().ShowClassLine("Class: &Dialog");
    form.Model().ShowSizeLine("Size: 1\r\n2");

    struct Row {
        const char* Component;
        QObject* Object;
        QString Reading;
    };
    const Row rows[] = {
        {"LWin", form.LWin, "Caption: Save & Quit\tnow"},
        {"P3", form.P3, "Save & Quit\tnow"},
        {"LName", form.LName, "Class: Dialog"},
        {"LSize", form.LSize, "Size: 1\n2"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Of(row.Object)->role(), QAccessible::StaticText) << row.Component;
        EXPECT_EQ(Name(row.Object), row.Reading) << row.Component;
        EXPECT_EQ(Text(row.Object), row.Reading) << row.Component;
    }
}

TEST_F(AccessibilityTest, ReaderWalksTheLinesInsideTheirPanelTopToBottom) {
    // Two lines in LWin push the others down; the order stays as seen.
    form.Model().ShowCaptionLine("Caption: one\ntwo");
    QAccessibleInterface* panel = Of(form.Panel1);
    EXPECT_EQ(panel->role(), QAccessible::Grouping);

    const std::vector<QObject*> lines{form.LWin, form.LName, form.LSize};
    // Asserted rather than expected, since the loop asks for children 0 to 2.
    ASSERT_EQ(panel->childCount(), 3);
    for (int index = 0; index < 3; ++index) {
        QAccessibleInterface* line = panel->child(index);
        ASSERT_NE(line, nullptr);
        // Parent and child must agree in both directions. The labels' parent widget is the panel's
        // client area, yet a reader has to find them directly under the panel, with no extra level
        // in between.
        EXPECT_EQ(line->object(), lines[index]) << index;
        EXPECT_EQ(line->parent(), panel) << index;
        EXPECT_EQ(panel->indexOfChild(line), index);
    }

    QAccessibleInterface* miniature = Of(form.PWin);
    ASSERT_EQ(miniature->childCount(), 1);
    EXPECT_EQ(miniature->child(0)->object(), form.P3);
    EXPECT_EQ(miniature->child(0)->parent(), miniature);
    EXPECT_EQ(Of(form.Panel1)->parent(), Of(&form));
}

TEST_F(AccessibilityTest, FormAndPicturesSayWhatTheyAre) {
    struct Row {
        const char* Component;
        QObject* Object;
        QAccessible::Role Role;
        QString Name;
    };
    const Row rows[] = {
        {"Form1", &form, QAccessible::Window, "Screen area 1024x768 To 800x600"},
        {"Image1", form.Image1, QAccessible::Graphic, "Target screen"},
        {"PWin", form.PWin, QAccessible::Graphic, "Miniature"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Of(row.Object)->role(), row.Role) << row.Component;
        EXPECT_EQ(Name(row.Object), row.Name) << row.Component;
    }
    // The hidden reference area is no unnamed filler, and reads as hidden.
    EXPECT_EQ(Name(form.ImRef), "Pictured screen area");
    EXPECT_TRUE(Of(form.ImRef)->state().invisible);
}

TEST_F(AccessibilityTest, PresetsAreToggleButtonsWithTheirCheckedState) {
    const std::vector<SpeedButton*> buttons{form.SpeedButton1, form.SpeedButton2, form.SpeedButton3,
                                            form.SpeedButton4, form.SpeedButton5};
    // Collects the checked states in button order and, on the way, checks that pressed and checked
    // agree for each button.
    const auto down = [&] {
        std::vector<bool> states;
        for (SpeedButton* button : buttons) {
            const QAccessible::State state = Of(button)->state();
            EXPECT_TRUE(state.checkable) << button->text().toStdString();
            EXPECT_EQ(state.pressed, state.checked) << button->text().toStdString();
            states.push_back(state.checked);
        }
        return states;
    };
    for (SpeedButton* button : buttons) {
        EXPECT_EQ(Of(button)->role(), QAccessible::PushButton);
        EXPECT_EQ(Name(button), button->text());
    }
    // The second preset, 800x600, is down from the start.
    EXPECT_EQ(down(), (std::vector<bool>{false, true, false, false, false}));

    QTest::mouseClick(form.SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(down(), (std::vector<bool>{false, false, false, true, false}));

    // A reader's own press is a press like any other.
    QAccessibleActionInterface* actions = Of(form.SpeedButton1)->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(down(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(form.windowTitle(), "Screen area 1024x768 To 640x480");
    // Pressing the button that is already down raises it, so no preset is left down.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(down(), std::vector<bool>(5, false));
}

TEST_F(AccessibilityTest, MiniatureIsDescribedAsItWasPlacedOnArrival) {
    EXPECT_EQ(Description(form.PWin), "");
    // Until a window is placed, the pictured screen reads as its tooltip.
    EXPECT_EQ(Description(form.Image1), form.windowTitle());

    // Ticks come once the form is on the screen.
    form.show();
    // The timer does not run before the form is exposed, so without this wait the polling below
    // could not be relied on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    desktop.AddWindow(0x2A, {100, 100, 500, 400}, "&Notes", "NoteWindow");
    desktop.Pointer = {300, 250};
    // qWaitFor runs the event loop, which lets the timer tick, and gives up after two seconds. The
    // size follows from the edges: 500 - 100 by 400 - 100.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.LSize->Caption() == "Size: 400x300"; }, 2000));
    const QString notes = "Notes at 100, 100, size 400x300, within the 800x600 screen";
    EXPECT_EQ(Description(form.PWin), notes);
    EXPECT_EQ(Description(form.Image1), notes);

    // A new target redraws nothing, so the description stays with what is
    // drawn until the next arrival.
    QTest::mouseClick(form.SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(Description(form.PWin), notes);

    // Placed to cross two edges of the new 640x480 target: its right side at 700 lies beyond 640
    // and its bottom at 520 beyond 480. The empty caption brings out the wording for a window
    // without text.
    desktop.AddWindow(0x2B, {600, 300, 700, 520}, "", "Panel");
    desktop.Pointer = {650, 400};
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.LSize->Caption() == "Size: 100x220"; }, 2000));
    const QString panel =
        "A window without text at 600, 300, size 100x220, beyond the right and bottom "
        "edges of the 640x480 screen";
    EXPECT_EQ(Description(form.PWin), panel);
    EXPECT_EQ(Description(form.Image1), panel);
}

}  // namespace
}  // namespace quillmere::ui
