#include "ui/qt_main_form.h"

#include <string>
#include <vector>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "support/fake_desktop.h"

namespace quillmere::ui {
namespace {

using quillmere::testing::FakeDesktop;

class MainFormTest : public ::testing::Test {
  protected:
    FakeDesktop desktop;
    TForm1 form{desktop};
};

TEST_F(MainFormTest, StartsAsTheLayoutDescribes) {
    EXPECT_EQ(form.windowTitle(), "Screen area 1024x768 To 800x600");
    EXPECT_EQ(form.TrackerState().TargetW, 800);
    EXPECT_EQ(form.TrackerState().TargetH, 600);
    EXPECT_EQ(form.LWin->Caption(), "");
    EXPECT_EQ(form.LName->Caption(), "");
    EXPECT_EQ(form.LSize->Caption(), "");
    EXPECT_EQ(form.P3->Caption(), "SS");
    EXPECT_EQ(form.PWin->geometry(), QRect(171, 43, 72, 44));
    EXPECT_EQ(form.P3->geometry(), QRect(1, 1, 70, 15));

    const std::vector<SpeedButton*> buttons{form.SpeedButton1, form.SpeedButton2, form.SpeedButton3,
                                            form.SpeedButton4, form.SpeedButton5};
    for (const SpeedButton* button : buttons) {
        EXPECT_EQ(button->isChecked(), button == form.SpeedButton2) << button->text().toStdString();
    }
    EXPECT_TRUE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer1->interval(), 50);
}

TEST_F(MainFormTest, PlacesEveryComponentAtItsDesignedBounds) {
    struct Row {
        const char* Name;
        const QWidget* Component;
        QRect Bounds;
    };
    // The labels' parent is the panel's area inside its two-pixel sunken
    // edge, so their bounds read as in the layout.
    const Row rows[] = {
        {"Image1", form.Image1, {80, 2, 184, 169}},
        {"ImRef", form.ImRef, {95, 18, 154, 114}},
        {"SpeedButton1", form.SpeedButton1, {5, 4, 65, 23}},
        {"SpeedButton2", form.SpeedButton2, {5, 35, 65, 23}},
        {"SpeedButton3", form.SpeedButton3, {5, 67, 65, 23}},
        {"SpeedButton4", form.SpeedButton4, {5, 98, 65, 23}},
        {"SpeedButton5", form.SpeedButton5, {5, 129, 65, 23}},
        {"Panel1", form.Panel1, {0, 179, 275, 49}},
        {"Panel1 inside its edge", form.Panel1->ClientArea(), {2, 2, 271, 45}},
        {"LWin", form.LWin, {1, 1, 269, 14}},
        {"LName", form.LName, {1, 15, 269, 14}},
        {"LSize", form.LSize, {1, 29, 269, 14}},
        {"PWin", form.PWin, {171, 43, 72, 44}},
        {"P3", form.P3, {1, 1, 70, 15}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.Component->geometry(), row.Bounds) << row.Name;
    }
    EXPECT_TRUE(form.ImRef->isHidden());
    EXPECT_EQ(form.Image1->Pixmap().size(), QSize(184, 169));
    EXPECT_EQ(form.windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    EXPECT_EQ(form.ReferenceBounds(), (ReferenceRect{95, 18, 154, 114}));
}

TEST_F(MainFormTest, IsAFixedTopmostWindowWithoutMaximise) {
    EXPECT_EQ(form.size(), QSize(275, 228));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(MainFormTest, IsCentredOnThePrimaryScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint offset = form.geometry().center() - screen.center();
    EXPECT_LE(std::abs(offset.x()), 1);
    EXPECT_LE(std::abs(offset.y()), 1);
}

TEST_F(MainFormTest, OnlyTheFormAndThreePanelsAreWindowsOfTheirOwn) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    const QWidget* natives[] = {form.Panel1, form.PWin, form.P3};
    for (const QWidget* widget : natives) {
        EXPECT_NE(widget->internalWinId(), 0u) << widget->metaObject()->className();
    }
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

TEST_F(MainFormTest, MainViewOperationsReachTheirComponents) {
    struct Row {
        const char* Operation;
        void (TForm1::*Show)(const std::string&);
        QString (*Read)(const TForm1&);
    };
    const Row rows[] = {
        {"ShowCaptionLine", &TForm1::ShowCaptionLine,
         [](const TForm1& f) { return f.LWin->Caption(); }},
        {"ShowTitleStrip", &TForm1::ShowTitleStrip,
         [](const TForm1& f) { return f.P3->Caption(); }},
        {"ShowClassLine", &TForm1::ShowClassLine,
         [](const TForm1& f) { return f.LName->Caption(); }},
        {"ShowSizeLine", &TForm1::ShowSizeLine, [](const TForm1& f) { return f.LSize->Caption(); }},
        {"ShowWindowCaption", &TForm1::ShowWindowCaption,
         [](const TForm1& f) { return f.windowTitle(); }},
    };
    for (const Row& row : rows) {
        const std::string text = std::string("Grüße from ") + row.Operation;
        (form.*row.Show)(text);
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

TEST_F(MainFormTest, TitleStripFollowsTheMiniature) {
    struct Row {
        QRect Miniature;
        QRect TitleStrip;
    };
    // The strip keeps its height and spans PWin inside the bevel, even when
    // PWin is too small to show it.
    const Row rows[] = {
        {{191, 94, 14, 4}, {1, 1, 12, 15}},
        {{-30, 150, 400, 90}, {1, 1, 398, 15}},
        {{100, 100, 1, 1}, {1, 1, 0, 15}},
        {{100, 100, 0, 0}, {1, 1, 0, 15}},
    };
    for (const Row& row : rows) {
        form.PlaceMiniature(row.Miniature.x(), row.Miniature.y(), row.Miniature.width(),
                            row.Miniature.height());
        EXPECT_EQ(form.PWin->geometry(), row.Miniature);
        EXPECT_EQ(form.P3->geometry(), row.TitleStrip);
    }
}

TEST_F(MainFormTest, MiniatureAtTheLimitsOfIntegersStillCoversWhatItWouldCover) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

    form.PlaceMiniature(kMin / 2, kMin / 2, kMax, kMax);
    EXPECT_TRUE(form.PWin->geometry().contains(form.rect()));

    form.PlaceMiniature(kMin, kMin, kMax, kMax);
    EXPECT_FALSE(form.PWin->geometry().intersects(form.rect()));

    form.PlaceMiniature(kMax, kMax, kMax, kMax);
    EXPECT_FALSE(form.PWin->geometry().intersects(form.rect()));

    form.PlaceMiniature(10, 20, -5, -7);
    EXPECT_EQ(form.PWin->geometry(), QRect(10, 20, 0, 0));
}

TEST_F(MainFormTest, TimerTicksFollowThePointerAlongTheRoadOfOneEvent) {
    desktop.AddWindow(0x3F0, {500, 400, 575, 423}, "OK", "Button");
    desktop.Pointer = {510, 410};

    ASSERT_TRUE(QTest::qWaitFor([&] { return form.LWin->Caption() == "Caption: OK"; }, 2000));
    EXPECT_EQ(form.P3->Caption(), "OK");
    EXPECT_EQ(form.LName->Caption(), "Class: Button, Handle :03F0");
    EXPECT_EQ(form.LSize->Caption(), "Size: 75x23");
    EXPECT_EQ(form.PWin->geometry(), QRect(191, 94, 14, 4));
}

TEST_F(MainFormTest, TheWindowFirstShowsWithTheDescriptionOfWhatLiesUnderThePointer) {
    desktop.AddWindow(0x3F0, {500, 400, 575, 423}, "OK", "Button");
    desktop.Pointer = {510, 410};
    ASSERT_EQ(form.LWin->Caption(), "");

    // No event is handled between showing and the check: no timer has fired.
    form.show();
    EXPECT_EQ(form.LWin->Caption(), "Caption: OK");
    EXPECT_EQ(form.LName->Caption(), "Class: Button, Handle :03F0");
    EXPECT_EQ(form.LSize->Caption(), "Size: 75x23");
    EXPECT_EQ(form.PWin->geometry(), QRect(191, 94, 14, 4));
}

TEST_F(MainFormTest, KeepsPollingWhileMinimised) {
    form.showMinimized();
    desktop.AddWindow(0x2A, {100, 100, 500, 400}, "Notes", "NoteWindow");
    desktop.Pointer = {300, 250};

    ASSERT_TRUE(QTest::qWaitFor([&] { return form.LWin->Caption() == "Caption: Notes"; }, 2000));
    EXPECT_TRUE(form.isMinimized());
    EXPECT_EQ(form.PWin->geometry(), QRect(114, 37, 77, 57));
}

}  // namespace
}  // namespace quillmere::ui
