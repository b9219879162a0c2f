// The real program read over the real accessibility bus, as a screen reader
// reads it: its own Xvfb and openbox, a D-Bus session of its own with
// at-spi2-core's bus and registry, and a reader that only speaks D-Bus.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QString>

#include <gtest/gtest.h>

#include "child_process.h"
#include "qt_test_printing.h"
#include "x11_accessibility_bus.h"
#include "x11_accessibility_reader.h"
#include "x11_test_display.h"
#include "x_probe.h"

namespace quillmere::testing {
namespace {

// Gives each test a fresh display, accessibility bus, program and reader. The helpers change
// something through the X server with probe and read the outcome through reader, so a test sees
// the program only from outside.
class ScreenReaderTest : public ::testing::Test {
  protected:
    // A failed assertion here ends SetUp and GoogleTest skips the test's body, so the tests can
    // use client, reader and window without checking them.
    void SetUp() override {
        bus.EnableScreenReader();
        probe.MovePointer(0, 0);
        program = std::make_unique<ChildProcess>(
            std::vector<std::string>{QUILLMERE_PROGRAM},
            std::vector<std::string>{
                "DISPLAY=" + session.Name(), "DBUS_SESSION_BUS_ADDRESS=" + bus.SessionAddress(),
                "XDG_RUNTIME_DIR=" + bus.RuntimeDirectory(), "QT_LINUX_ACCESSIBILITY_ALWAYS_ON",
                "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"});
        // A window can exist before it is mapped, so finding it is not enough; client keeps the
        // one found in the last round.
        ASSERT_TRUE(WaitUntil([&] {
            client = probe.FindClientOf(program->Pid());
            return client != XCB_WINDOW_NONE && probe.IsViewable(client);
        })) << "the program's window was not shown";
        // Out of the way of the windows the tests point at.
        const Box area = probe.Geometry(client);
        probe.RequestGeometry(client, {10, 10, area.Width, area.Height});
        // The window manager carries out the move in its own time and may put a frame around the
        // window, so any X below 100 will do rather than exactly 10.
        ASSERT_TRUE(WaitUntil([&] { return probe.RootArea(client).X < 100; }));

        reader = std::make_unique<AtSpiReader>(bus.SessionAddress());
        // The name alone is enough to find the program, as this bus belongs to the test and one
        // copy is started on it.
        const std::optional<Accessible> application = reader->WaitForApplication("Quillmere");
        ASSERT_TRUE(application) << "the program did not appear on the accessibility bus";
        const std::optional<Accessible> frame = reader->FirstDescendant(*application, Role::Frame);
        ASSERT_TRUE(frame) << "the program's window is no frame";
        window = *frame;
    }

    // The three lines in the order a reader walks them.
    std::vector<Accessible> Lines() {
        const std::optional<Accessible> panel = reader->FirstDescendant(window, Role::Panel);
        return panel ? reader->Children(*panel) : std::vector<Accessible>{};
    }

    // Asks the program again on every call, so it can be used inside a wait.
    std::vector<QString> LineNames() {
        std::vector<QString> names;
        for (const Accessible& line : Lines()) {
            names.push_back(reader->Name(line));
        }
        return names;
    }

    std::optional<Accessible> Miniature() {
        return reader->FirstDescendant(window, Role::Image, "Miniature");
    }

    // Searches below the miniature rather than the window: the three lines are labels too, and a
    // search from the window could return one of them.
    std::optional<Accessible> TitleStrip() {
        const std::optional<Accessible> miniature = Miniature();
        return miniature ? reader->FirstDescendant(*miniature, Role::Label) : std::nullopt;
    }

    // The title is set as UTF-8 so that text beyond Latin-1 survives, and the pointer moves last,
    // when the window already has its text. It goes to the middle: for a window at 500, 300 of
    // 150x30 that is 575, 315.
    xcb_window_t PointAtNewWindow(Box area, const std::string& text, const std::string& className) {
        const xcb_window_t target = probe.CreateNamedWindow(area, "", className);
        probe.SetProperty(target, "_NET_WM_NAME", "UTF8_STRING", 8, text);
        probe.MovePointer(area.X + area.Width / 2, area.Y + area.Height / 2);
        return target;
    }

    // The press and release are made by the server through XTEST, so they reach the window under
    // the pointer as a real click would; the pointer has to be moved there first.
    void Click(int x, int y) {
        probe.MovePointer(x, y);
        for (const std::uint8_t type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE}) {
            xcb_test_fake_input(probe.Raw(), type, XCB_BUTTON_INDEX_1, XCB_CURRENT_TIME,
                                probe.Root(), 0, 0, 0);
        }
        probe.Sync();
    }

    // Returns copies, which stay valid when more events arrive. They count from the first Listen,
    // not from the last call, so a test that acts twice must expect the sum.
    std::vector<AccessibleEvent> EventsFrom(const Accessible& source, const QString& member) {
        std::vector<AccessibleEvent> found;
        for (const AccessibleEvent& event : reader->Events()) {
            if (event.Source == source && event.Member == member) {
                found.push_back(event);
            }
        }
        return found;
    }

    // Members are built in this order and destroyed in reverse: the probe and the bus need the
    // display's name, and the reader and the program go before the bus and display they use.
    TestDisplay session{WindowManager::Openbox, 1, 1024, 768};
    XProbe probe{session.Name()};
    AccessibilityBus bus{session.Name()};
    std::unique_ptr<ChildProcess> program;
    std::unique_ptr<AtSpiReader> reader;
    xcb_window_t client = XCB_WINDOW_NONE;
    Accessible window;
};

TEST_F(ScreenReaderTest, ReadsTheLinesAndTheTitleStripAsTheyAreShown) {
    QString cyrillic;
    for (int i = 0; i < 30; ++i) {
        cyrillic += QStringLiteral("Съешь ещё ");  // ten characters
    }
    // These are 300 characters but 540 bytes in UTF-8, so a limit counted in bytes would cut the
    // text at another place than the rows below expect.
    ASSERT_EQ(cyrillic.size(), 300);

    struct Row {
        const char* Case;
        QString Text;
        // "Caption: " takes 9 of the line's 255 characters, which leaves 246 for the text. The
        // strip has no such prefix and shows all 249 that were kept.
        QString CaptionLine;
        QString TitleStrip;
    };
    // The tracker keeps 249 characters of a text and the caption line 255;
    // what a reader hears is what the line shows, underline marks gone.
    const Row rows[] = {
        {"an underlined letter", "&Open", "Caption: Open", "Open"},
        {"an ampersand drawn", "Fish && &Chips", "Caption: Fish & Chips", "Fish & Chips"},
        {"a tab", "Name:\tValue", "Caption: Name:\tValue", "Name:\tValue"},
        {"300 Cyrillic characters", cyrillic, "Caption: " + cyrillic.left(246), cyrillic.left(249)},
    };
    // The windows are 30 high and start 60 apart, at 300, 360, 420 and 480, so they never overlap
    // and the pointer enters a new one for each row.
    int top = 300;
    for (const Row& row : rows) {
        const Box area{500, top, 150, 30};
        top += 60;
        PointAtNewWindow(area, row.Text.toStdString(), "Button");

        EXPECT_TRUE(WaitWithEvents([&] {
            const std::vector<QString> names = LineNames();
            // The size is checked before the first name is used, as the panel may not be found in
            // some round. The other lines are read only once the caption has changed.
            return names.size() == 3 && names[0] == row.CaptionLine;
        })) << row.Case;
        const std::vector<Accessible> lines = Lines();
        ASSERT_EQ(lines.size(), 3u) << row.Case;
        for (const Accessible& line : lines) {
            EXPECT_EQ(reader->RoleOf(line), Role::Label) << row.Case;
            // A reader may take the line from its name or through the Text interface, and must get
            // the same words either way.
            EXPECT_EQ(reader->Text(line), reader->Name(line)) << row.Case;
        }
        // The handle differs from window to window, so only the part before it is compared.
        EXPECT_TRUE(reader->Name(lines[1]).startsWith("Class: Button, Handle :")) << row.Case;
        EXPECT_EQ(reader->Name(lines[2]), "Size: 150x30") << row.Case;

        const std::optional<Accessible> strip = TitleStrip();
        ASSERT_TRUE(strip) << row.Case;
        EXPECT_EQ(reader->Name(*strip), row.TitleStrip) << row.Case;
        EXPECT_EQ(reader->Text(*strip), row.TitleStrip) << row.Case;
    }

    // Reading every object made no component a window of its own: only
    // Panel1, and PWin with P3, lie inside the client.
    const std::vector<xcb_window_t> children = probe.Children(client);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_TRUE(probe.Children(children[0]).empty());
    const std::vector<xcb_window_t> strip = probe.Children(children[1]);
    ASSERT_EQ(strip.size(), 1u);
    EXPECT_TRUE(probe.Children(strip[0]).empty());
}

TEST_F(ScreenReaderTest, PicturedScreenAndMiniatureNameTheWindowAndItsPlace) {
    // Both pictures have the role Image, so only the name tells them apart.
    const std::optional<Accessible> picture =
        reader->FirstDescendant(window, Role::Image, "Target screen");
    const std::optional<Accessible> miniature = Miniature();
    ASSERT_TRUE(picture);
    ASSERT_TRUE(miniature);

    struct Row {
        Box Area;
        const char* Text;
        QString Description;
    };
    // The edges are those of the 800x600 preset, not of the 1024x768 display. The first window
    // ends at 575, 423 and lies within; the second ends at 900, 630, past 800 and past 600.
    const Row rows[] = {
        {{500, 400, 75, 23}, "&OK", "OK at 500, 400, size 75x23, within the 800x600 screen"},
        {{700, 580, 200, 50},
         "",
         "A window without text at 700, 580, size 200x50, beyond the right and bottom edges of "
         "the 800x600 screen"},
    };
    for (const Row& row : rows) {
        PointAtNewWindow(row.Area, row.Text, "Button");
        EXPECT_TRUE(WaitWithEvents([&] {
            return reader->Description(*miniature) == row.Description;
        })) << reader->Description(*miniature).toStdString();
        // Read without a wait of its own: once the miniature has the new description, the picture
        // must have it too.
        EXPECT_EQ(reader->Description(*picture), row.Description);
    }
}

TEST_F(ScreenReaderTest, PresetsAreToggleButtonsThatReadTheirCheckedState) {
    const std::vector<Accessible> buttons = reader->Descendants(window, Role::PushButton);
    ASSERT_EQ(buttons.size(), 5u);
    std::vector<QString> names;
    for (const Accessible& button : buttons) {
        names.push_back(reader->Name(button));
    }
    EXPECT_EQ(names,
              (std::vector<QString>{"640x480", "800x600", "1024x768", "1152x864", "1280x1024"}));
    // Asks all five buttons over the bus each time, in the order of the names above, so the same
    // call serves before a click, after it and inside a wait.
    const auto checked = [&] {
        std::vector<bool> states;
        for (const Accessible& button : buttons) {
            states.push_back(reader->Has(button, State::Checked));
        }
        return states;
    };
    // The program starts with 800x600 down, the second of the five.
    EXPECT_EQ(checked(), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_TRUE(reader->Has(buttons[1], State::Pressed));
    EXPECT_TRUE(reader->Actions(buttons[2]).contains("Toggle"));

    // Both subscriptions come before the click, as events sent earlier would not be kept.
    reader->Listen("object:state-changed");
    reader->Listen("object:property-change");
    // Counts the frame's name changes since Listen; changes of its other properties arrive under
    // the same member and are told apart by the detail.
    const auto renamed = [&] {
        int count = 0;
        for (const AccessibleEvent& event : EventsFrom(window, "PropertyChange")) {
            count += event.Detail == "accessible-name" ? 1 : 0;
        }
        return count;
    };
    // 1024x768 lies at 5, 67, 65 x 23 in the client.
    const Box clientArea = probe.RootArea(client);
    // Half of 65 is 32 and half of 23 is 11, so the click lands at 37, 78 in the client, the
    // middle of the button.
    Click(clientArea.X + 5 + 32, clientArea.Y + 67 + 11);
    EXPECT_TRUE(WaitWithEvents([&] {
        return checked() == std::vector<bool>{false, false, true, false, false};
    }));
    EXPECT_FALSE(reader->Has(buttons[1], State::Pressed));
    // The state a reader asks for and the event it is sent are separate: the button could answer
    // correctly and still tell nobody. A value of 1 means that the state was set.
    EXPECT_TRUE(WaitWithEvents([&] {
        for (const AccessibleEvent& event : EventsFrom(buttons[2], "StateChanged")) {
            if (event.Detail == "checked" && event.Value == 1) {
                return true;
            }
        }
        return false;
    })) << "no reader was told that 1024x768 went down";
    EXPECT_EQ(reader->Name(window), "Screen area 1024x768 To 1024x768");
    EXPECT_TRUE(WaitWithEvents([&] { return renamed() >= 1; }))
        << "no reader was told that the frame's name changed";

    // Pressed again it comes up, and no preset is down; the caption, and so
    // the frame's name, stays, and the reader was told once in all.
    Click(clientArea.X + 5 + 32, clientArea.Y + 67 + 11);
    EXPECT_TRUE(WaitWithEvents([&] { return checked() == std::vector<bool>(5, false); }));
    // The count runs on from the first click, so 1 means that the second added nothing.
    EXPECT_EQ(renamed(), 1);
}

TEST_F(ScreenReaderTest, TellsAReaderOfEachChangeWithoutTakingTheFocus) {
    // Another program has the focus, as it would while the user works.
    const xcb_window_t editor = probe.CreateManaged({600, 600, 900, 700}, "Editor", "Editor");
    probe.Activate(editor);
    const auto activeWindow = [&] {
        return probe.CardinalsProperty(probe.Root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    };
    // The window manager sets this property once it has handed over the focus. Without the wait,
    // the comparison at the end could start from a window that was not yet active.
    ASSERT_TRUE(WaitUntil([&] { return activeWindow() == std::vector<std::uint32_t>{editor}; }));

    for (const char* event :
         {"object:text-changed", "object:property-change", "object:state-changed", "focus:"}) {
        reader->Listen(event);
    }
    // Taken once and then compared with the source of each event, so the test also relies on the
    // lines staying the same objects while their text changes.
    const std::vector<Accessible> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    const std::optional<Accessible> miniature = Miniature();
    ASSERT_TRUE(miniature);

    // Gathers the new texts of one line in the order they were told. Other details of TextChanged,
    // such as the removal of the old text, are passed over.
    const auto inserted = [&](const Accessible& line) {
        std::vector<QString> texts;
        for (const AccessibleEvent& event : EventsFrom(line, "TextChanged")) {
            if (event.Detail == "insert") {
                texts.push_back(event.Data);
            }
        }
        return texts;
    };
    PointAtNewWindow({500, 400, 75, 23}, "&OK", "Button");
    // Only the size line is waited for. The caption is checked straight after, so its event must
    // have come no later than this one.
    EXPECT_TRUE(WaitWithEvents([&] { return inserted(lines[2]).size() == 1; }));
    EXPECT_EQ(inserted(lines[0]), std::vector<QString>{"Caption: OK"});
    EXPECT_EQ(inserted(lines[2]), std::vector<QString>{"Size: 75x23"});
    const auto changed = [&](const Accessible& object, const QString& property) {
        int count = 0;
        for (const AccessibleEvent& event : EventsFrom(object, "PropertyChange")) {
            count += event.Detail == property ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(changed(lines[0], "accessible-name"), 1);
    // The miniature's description has a wait of its own, as it may be told after the lines.
    EXPECT_TRUE(WaitWithEvents([&] { return changed(*miniature, "accessible-description") == 1; }));

    // Onto a window of the same text and size: only the class line changed,
    // and only it is told.
    PointAtNewWindow({500, 450, 75, 23}, "&OK", "Check");
    // One insertion came from the first window and one from this one. The other two lines must
    // still stand at one each.
    EXPECT_TRUE(WaitWithEvents([&] { return inserted(lines[1]).size() == 2; }));
    EXPECT_TRUE(inserted(lines[1]).back().startsWith("Class: Check, Handle :"));
    EXPECT_EQ(inserted(lines[0]).size(), 1u);
    EXPECT_EQ(inserted(lines[2]).size(), 1u);

    // Goes through everything received from any object, not just the lines. Losing the focus, with
    // a value of 0, is allowed; gaining it is not.
    for (const AccessibleEvent& event : reader->Events()) {
        EXPECT_NE(event.Member, "Focus") << event.Source.Path.toStdString();
        if (event.Member == "StateChanged") {
            EXPECT_FALSE((event.Detail == "focused" || event.Detail == "active") &&
                         event.Value == 1)
                << event.Detail.toStdString() << " on " << event.Source.Path.toStdString();
        }
    }
    // The window manager's own record must agree with the events: the editor is still active.
    EXPECT_EQ(activeWindow(), std::vector<std::uint32_t>{editor});
}

}  // namespace
}  // namespace quillmere::testing
