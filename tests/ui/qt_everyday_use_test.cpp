// What a person at the desk does with the form beyond pointing: holding the
// description, copying it, choosing presets from the keyboard, and reading
// the whole caption.

#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "qt_buttons_down.h"
#include "support/awkward_text.h"
#include "support/fake_desktop.h"
#include "ui/qt_main_form.h"

namespace quillmere::ui {
namespace {

using quillmere::testing::FakeDesktop;
using quillmere::testing::kAwkwardTitle;

class EverydayUseTest : public ::testing::Test {
  protected:
    EverydayUseTest() {
        // The two windows do not overlap, so moving the pointer from (300, 250) to (650, 400)
        // changes which one is found.
        desktop.AddWindow(0x2A, {100, 100, 500, 400}, kAwkwardTitle, "NoteWindow");
        desktop.AddWindow(0x2B, {600, 300, 700, 520}, "Other", "Panel");
    }

    // Calls the timer's handler directly, so one poll happens at once, without a shown form or any
    // waiting. The hold key is up unless a call asks for it, so a later plain PollAt also releases
    // a hold.
    void PollAt(TPoint pointer, HoldKey hold = HoldKey::Up) {
        desktop.Pointer = pointer;
        desktop.Hold = hold;
        form.Timer1Timer();
    }

    static QString Clipboard(QClipboard::Mode mode = QClipboard::Clipboard) {
        return QApplication::clipboard()->text(mode);
    }

    // What the model copies, as the clipboard should hold it.
    QString Copied() const { return QString::fromStdString(form.Model().CopiedText()); }

    FakeDesktop desktop;
    TForm1 form{desktop};
};

TEST_F(EverydayUseTest, CtrlCCopiesTheDescriptionAsPlainText) {
    QApplication::clipboard()->clear();
    PollAt({300, 250});

    QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), Copied());
    // Comparing with Copied() alone would pass if the model and the clipboard were both wrong in
    // the same way. This fixes the start of the text and shows that the title's tab survives the
    // copy.
    EXPECT_TRUE(Clipboard().startsWith("Caption: a\tb"));

    // With Shift down, which holds the description, as Ctrl+Shift+C.
    QApplication::clipboard()->clear();
    QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Clipboard(), Copied());

    // Neither C alone nor Alt+Ctrl+C.
    QApplication::clipboard()->clear();
    // The clipboard was emptied just before, so finding it still empty afterwards proves that
    // neither key combination wrote to it.
    QTest::keyClick(&form, Qt::Key_C);
    QTest::keyClick(&form, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(Clipboard(), "");
}

// Opens the context menu a right click on the widget would, and chooses its
// entry of that text, if it has one; returns the entries it offered.
QStringList ChooseFromContextMenu(QWidget* widget, const QString& entry) {
    QStringList offered;
    // Queued before the event is sent because an open menu runs its own event loop inside
    // sendEvent. The lambda makes the choice from within that loop, and offered is filled by the
    // time sendEvent returns.
    QTimer::singleShot(0, widget, [&] {
        if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000)) {
            return;
        }
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            offered << action->text();
            if (action->text() == entry) {
                chosen = action;
            }
        }
        // The menu has to end either way: Return triggers the chosen entry and closes it, and
        // without a match it is closed by hand. Left open, it would keep sendEvent from returning.
        if (chosen != nullptr) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
    // The event carries the same point twice, in the widget's coordinates and in the screen's.
    const QPoint at = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    return offered;
}

TEST_F(EverydayUseTest, TheLinesPanelOffersCopyAndTheButtonsNothing) {
    // Unlike most tests here, this one shows the form, so that a menu can open over a window that
    // is on the screen.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    PollAt({300, 250});
    QApplication::clipboard()->clear();

    EXPECT_EQ(ChooseFromContextMenu(form.LName, "Copy"), QStringList{"Copy"});
    EXPECT_EQ(Clipboard(), Copied());

    QApplication::clipboard()->clear();
    // An empty list means that no menu came up. The checks after it show that the attempt neither
    // copied anything nor pressed a preset.
    EXPECT_EQ(ChooseFromContextMenu(form.SpeedButton3, "Copy"), QStringList{});
    EXPECT_EQ(ChooseFromContextMenu(form.Image1, "Copy"), QStringList{});
    EXPECT_EQ(Clipboard(), "");
    EXPECT_EQ(ButtonsDown(form), (std::vector<bool>{false, true, false, false, false}));
}

TEST_F(EverydayUseTest, DigitKeysPressThePresetsAsAClickDoes) {
    struct Row {
        const char* Name;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> Keys;
        std::vector<bool> Down;
        const char* Caption;
    };
    // A form starts with 800x600 down, which explains the expected values. Key 2 raises that
    // button, yet the title keeps 800x600 as the target. Key 1 followed by key 5 leaves only the
    // fifth down, since pressing one preset raises the other. The last row presses four keys that
    // must all be ignored, so it expects the starting state.
    const Row rows[] = {
        {"an up button goes down",
         {{Qt::Key_3, {}}},
         {false, false, true, false, false},
         "Screen area 1024x768 To 1024x768"},
        {"the down button rises and keeps its target",
         {{Qt::Key_2, {}}},
         std::vector<bool>(5),
         "Screen area 1024x768 To 800x600"},
        {"one after the other",
         {{Qt::Key_1, {}}, {Qt::Key_5, {}}},
         {false, false, false, false, true},
         "Screen area 1024x768 To 1280x1024"},
        {"with Ctrl or Alt, or beyond five, nothing",
         {{Qt::Key_1, Qt::ControlModifier},
          {Qt::Key_4, Qt::AltModifier},
          {Qt::Key_6, {}},
          {Qt::Key_0, {}}},
         {false, true, false, false, false},
         "Screen area 1024x768 To 800x600"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // Each row gets a desktop and a form of its own, because a preset pressed in one row would
        // otherwise change the starting state of the next.
        FakeDesktop fresh;
        TForm1 own(fresh);
        for (const auto& [key, modifiers] : row.Keys) {
            QTest::keyClick(&own, key, modifiers);
        }
        EXPECT_EQ(ButtonsDown(own), row.Down);
        EXPECT_EQ(own.windowTitle(), row.Caption);
    }
}

TEST_F(EverydayUseTest, TheWholeCaptionIsTheTooltipAndTheAccessibleName) {
    // One handler serves all the presets and takes the pressed button as its argument, so this is
    // a press of the fifth one, 1280x1024.
    form.SpeedButton1Click(form.SpeedButton5);
    const QString caption = "Screen area 1024x768 To 1280x1024";
    EXPECT_EQ(form.windowTitle(), caption);
    EXPECT_EQ(form.toolTip(), caption);
    EXPECT_EQ(form.Image1->toolTip(), caption);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&form)->text(QAccessible::Name), caption);
}

TEST_F(EverydayUseTest, HoldingKeepsTheDescriptionAndMarksTheTitle) {
    // The first poll describes the note window. The second finds the pointer over the other window
    // but with the hold key down, so the class line must still name handle 002A.
    PollAt({300, 250});
    PollAt({650, 400}, HoldKey::Down);
    EXPECT_EQ(form.LName->Caption(), "Class: NoteWindow, Handle :002A");
    const QString held = "Held: Screen area 1024x768 To 800x600";
    EXPECT_EQ(form.windowTitle(), held);
    EXPECT_EQ(form.toolTip(), held);

    // A preset pressed while holding keeps the mark.
    form.SpeedButton1Click(form.SpeedButton3);
    EXPECT_EQ(form.windowTitle(), "Held: Screen area 1024x768 To 1024x768");

    // The same point polled again with the key up: now the description moves on to handle 002B and
    // the mark goes, while the target chosen during the hold stays.
    PollAt({650, 400});
    EXPECT_EQ(form.LName->Caption(), "Class: Panel, Handle :002B");
    EXPECT_EQ(form.windowTitle(), "Screen area 1024x768 To 1024x768");
}

}  // namespace
}  // namespace quillmere::ui
