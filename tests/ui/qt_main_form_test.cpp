// The Qt face shows what the form model says: every component where the
// model places it, every text it gives, and its events reach the model.
#include "ui/qt_main_form.h"

#include <string>
#include <vector>

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "qt_buttons_down.h"
#include "support/fake_desktop.h"
#include "ui/qt_device_pixels.h"

namespace quillmere::ui {
namespace {

using quillmere::testing::FakeDesktop;

// Each test gets a new desktop and form. The form is not shown here, so tests that need exposure
// or timer ticks call show() themselves.
class MainFormTest : public ::testing::Test {
  protected:
    FakeDesktop desktop;
    TForm1 form{desktop};
};

TEST_F(MainFormTest, PlacesEveryComponentWhereTheModelSays) {
    const ScaledLayout& layout = form.Model().Layout();
    const LabelPlaces& labels = form.Model().Labels();
    struct Row {
        const char* Name;
        const QWidget* Component;
        LayoutBounds Bounds;
    };
    // Pairs each component with the bounds the model holds for it. The preset arrays count from 0,
    // so SpeedButton1 belongs to index 0. The labels come from Labels() instead of the layout,
    // because their places depend on their texts.
    const Row rows[] = {
        {"ImRef", form.ImRef, layout.ImRef},
        {"SpeedButton1", form.SpeedButton1, layout.SpeedButtons[0]},
        {"SpeedButton2", form.SpeedButton2, layout.SpeedButtons[1]},
        {"SpeedButton3", form.SpeedButton3, layout.SpeedButtons[2]},
        {"SpeedButton4", form.SpeedButton4, layout.SpeedButtons[3]},
        {"SpeedButton5", form.SpeedButton5, layout.SpeedButtons[4]},
        {"Panel1", form.Panel1, layout.Panel1},
        {"LWin", form.LWin, labels.Bounds[0]},
        {"LName", form.LName, labels.Bounds[1]},
        {"LSize", form.LSize, labels.Bounds[2]},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.Component->geometry(), ToQRect(row.Bounds)) << row.Name;
    }
    // The labels' parent is the panel's area inside its sunken edge.
    const int edge = layout.Panel1EdgeWidth;
    // The edge is taken off on both sides. With an edge of 1, a panel of 100x50 would leave an
    // area of 98x48 at (1, 1).
    EXPECT_EQ(form.Panel1->ClientArea()->geometry(),
              QRect(edge, edge, layout.Panel1.Width - 2 * edge, layout.Panel1.Height - 2 * edge));
    EXPECT_EQ(form.size(), QSize(layout.ClientWidth, layout.ClientHeight));
    // Only the position is compared with the layout; the picture's own size is checked through its
    // pixmap below.
    EXPECT_EQ(form.Image1->geometry().topLeft(), QPoint(layout.Image1.Left, layout.Image1.Top));
    EXPECT_TRUE(form.ImRef->isHidden());
    EXPECT_EQ(form.Image1->Pixmap().size(), QSize(184, 169));
    EXPECT_EQ(form.windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
}

TEST_F(MainFormTest, TheMiniatureAndItsStripCoverTheModelsDevicePixels) {
    const qreal ratio = form.devicePixelRatioF();
    // Asks the model for the place anew on each call, so the same check serves the starting
    // miniature and each one placed below.
    const auto check = [&] {
        const MiniaturePlace& place = form.Model().Miniature();
        EXPECT_EQ(form.PWin->geometry(), EnclosingLogicalRect(place.PWin, ratio));
        // The strip is a child of PWin and its geometry is relative to it. Adding PWin's position
        // brings it into the form's coordinates, in which the model gives both rectangles.
        EXPECT_EQ(form.P3->geometry().translated(form.PWin->pos()),
                  EnclosingLogicalRect(place.P3, ratio));
    };
    check();
    // The strip keeps its height even where PWin is too small to show it.
    for (const QRect& miniature :
         {QRect(191, 94, 14, 4), QRect(-30, 150, 400, 90), QRect(100, 100, 1, 1)}) {
        // The three miniatures are one only 4 high, one that starts left of the form at x = -30,
        // and one of a single pixel.
        form.Model().PlaceMiniature(miniature.x(), miniature.y(), miniature.width(),
                                    miniature.height());
        check();
    }
}

TEST_F(MainFormTest, ShowsEveryTextTheModelGives) {
    struct Row {
        const char* Operation;
        void (FormModel::*Show)(const std::string&);
        QString (*Read)(const TForm1&);
    };
    // Each row holds a model operation as a member pointer and a way to read the component that
    // should show its text. The lambdas capture nothing, which lets them convert to plain function
    // pointers.
    const Row rows[] = {
        {"ShowCaptionLine", &FormModel::ShowCaptionLine,
         [](const TForm1& f) { return f.LWin->Caption(); }},
        {"ShowTitleStrip", &FormModel::ShowTitleStrip,
         [](const TForm1& f) { return f.P3->Caption(); }},
        {"ShowClassLine", &FormModel::ShowClassLine,
         [](const TForm1& f) { return f.LName->Caption(); }},
        {"ShowSizeLine", &FormModel::ShowSizeLine,
         [](const TForm1& f) { return f.LSize->Caption(); }},
        {"ShowWindowCaption", &FormModel::ShowWindowCaption,
         [](const TForm1& f) { return f.windowTitle(); }},
    };
    for (const Row& row : rows) {
        // The operation's name makes the text unique to its row, so a component that picks up
        // another row's text is noticed. The letters outside ASCII show whether the text is read
        // as UTF-8.
        const std::string text = std::string("Grüße from ") + row.Operation;
        (form.Model().*row.Show)(text);
        EXPECT_EQ(row.Read(form), QString::fromUtf8(text)) << row.Operation;
        // No other operation's component shows this text.
        for (const Row& other : rows) {
            if (&other != &row) {
                EXPECT_NE(other.Read(form), QString::fromUtf8(text))
                    << row.Operation << " also reached what " << other.Operation << " shows";
            }
        }
    }
}

TEST_F(MainFormTest, ShowsThePresetsAsTheModelHasThem) {
    EXPECT_EQ(ButtonsDown(form), (std::vector<bool>{false, true, false, false, false}));
    // Tags count from 0, so tag 3 is SpeedButton4. The press only sinks the button; it is after
    // the release that it counts as the chosen preset and SpeedButton2 has risen.
    form.Model().Pointer(PointerEvent::Down, 3);
    EXPECT_TRUE(form.SpeedButton4->isDown());
    form.Model().Pointer(PointerEvent::Up, 3);
    EXPECT_FALSE(form.SpeedButton4->isDown());
    EXPECT_EQ(ButtonsDown(form), (std::vector<bool>{false, false, false, true, false}));
    // No preset stands for 1920x1080, so starting with that target leaves every button up.
    form.Model().StartWithTarget({1920, 1080});
    EXPECT_EQ(ButtonsDown(form), std::vector<bool>(5, false));
}

TEST_F(MainFormTest, IsAFixedTopmostWindowWithoutMaximise) {
    // Equal minimum and maximum sizes are what keep a user from resizing the window.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form.Timer1->interval(), 50);
}

TEST_F(MainFormTest, IsCentredOnThePrimaryScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // QRect::center works in whole pixels, so an odd difference between the two sizes cannot be
    // split evenly. One pixel either way is therefore accepted.
    const QPoint offset = form.geometry().center() - screen.center();
    EXPECT_LE(std::abs(offset.x()), 1);
    EXPECT_LE(std::abs(offset.y()), 1);
}

TEST_F(MainFormTest, OnlyTheFormAndThreePanelsAreWindowsOfTheirOwn) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // internalWinId reports a native handle only if there is one already. Calling winId here would
    // create the handle and so bring about the very state being tested.
    const QWidget* natives[] = {form.Panel1, form.PWin, form.P3};
    for (const QWidget* widget : natives) {
        EXPECT_NE(widget->internalWinId(), 0u) << widget->metaObject()->className();
    }
    // Walks through all descendants, so a component added later that becomes a native window by
    // accident fails here, with its class and position in the message.
    for (const QWidget* widget : form.findChildren<QWidget*>()) {
        if (widget != form.Panel1 && widget != form.PWin && widget != form.P3) {
            EXPECT_EQ(widget->internalWinId(), 0u)
                << "a " << widget->metaObject()->className() << " at " << widget->geometry().x()
                << "," << widget->geometry().y();
        }
    }
    // Later siblings lie above earlier ones.
    const QObjectList& children = form.children();
    EXPECT_GT(children.indexOf(form.PWin), children.indexOf(form.Panel1));
}

TEST_F(MainFormTest, TimerTicksLookThroughTheModel) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    desktop.AddWindow(0x3F0, {500, 400, 575, 423}, "OK", "Button");
    desktop.Pointer = {510, 410};

    // The caption can arrive only through a timer tick, as the test never calls the handler
    // itself. The lines after it check that the model and the title strip were given the same
    // window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.LWin->Caption() == "Caption: OK"; }, 2000));
    EXPECT_EQ(form.Model().Line(FormLine::LWin), "Caption: OK");
    EXPECT_EQ(form.P3->Caption(), "OK");
}

// The desktop as the X server sees it while the form appears under a
// resting pointer: the window behind until the form is on the screen.
class AppearingFormDesktop : public FakeDesktop {
  public:
    static constexpr HWND kBehind = 0x3F0;
    static constexpr HWND kForm = 0x500;

    AppearingFormDesktop() {
        // Both windows contain the test's pointer position (400, 300), so the answer there turns
        // on which of them counts as being in front.
        AddWindow(kBehind, {0, 0, 2000, 2000}, "", "Desktop");
        AddWindow(kForm, {300, 200, 575, 428}, "Screen area", "Quillmere");
    }

    HWND WindowFromPoint(TPoint point) override {
        const HWND found = FakeDesktop::WindowFromPoint(point);
        // An unset Form counts as not on the screen. That covers lookups made while the form is
        // still being constructed, and windowHandle() stays null until the native window exists.
        const bool onScreen =
            Form != nullptr && Form->windowHandle() != nullptr && Form->windowHandle()->isExposed();
        return found == kForm && !onScreen ? kBehind : found;
    }

    // Not owned. The form needs the desktop for its construction, so the pointer can be set only
    // afterwards.
    const TForm1* Form = nullptr;
};

TEST(MainFormFirstLook, TheFirstLookAndTheTicksWaitUntilTheFormIsOnTheScreen) {
    AppearingFormDesktop desktop;
    desktop.Pointer = {400, 300};
    TForm1 form{desktop};
    desktop.Form = &form;
    // Construction alone must not start the polling.
    EXPECT_FALSE(form.Timer1->isActive());

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // 0500 is kForm. A look taken before exposure would have been given kBehind and described the
    // window with handle 03F0.
    EXPECT_EQ(form.LName->Caption(), "Class: Quillmere, Handle :0500");
    EXPECT_TRUE(form.Timer1->isActive());
}

TEST_F(MainFormTest, KeepsPollingWhileMinimised) {
    form.showMinimized();
    // Added only after minimising, so the caption awaited below has to come from a tick that ran
    // while the form was minimised.
    desktop.AddWindow(0x2A, {100, 100, 500, 400}, "Notes", "NoteWindow");
    desktop.Pointer = {300, 250};

    ASSERT_TRUE(QTest::qWaitFor([&] { return form.LWin->Caption() == "Caption: Notes"; }, 2000));
    EXPECT_TRUE(form.isMinimized());
}

}  // namespace
}  // namespace quillmere::ui
