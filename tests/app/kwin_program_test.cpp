// The whole program in a headless KWin, as in a Plasma Wayland session: its
// window a native Wayland one, the windows it describes native Wayland and
// X11 ones, read back over the accessibility bus as a screen reader reads
// it. The windows' places are forced by KWin window rules, their sizes are
// the tests' own, and the X server tells the rest of X11 windows.
#include <gtest/gtest.h>

#include <signal.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "desktop/kwin_side.h"
#include "kwin_fake_pointer.h"
#include "kwin_session.h"
#include "window_report_receiver.h"
#include "x11_accessibility_bus.h"
#include "x11_accessibility_reader.h"
#include "x11_test_client.h"

namespace quillmere::testing {
namespace {

using namespace std::chrono_literals;

// Where KWin puts the program's window and the tests' Wayland windows.
constexpr int kProgramLeft = 800;
constexpr int kProgramTop = 40;
constexpr int kWaylandLeft = 100;
constexpr int kWaylandTop = 100;

std::string Hex(std::uint32_t value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04X", value);
    return digits;
}

TRect FrameOf(TestClient& client, xcb_window_t window) {
    const TRect inside = client.InsideArea(window);
    const auto extents = client.FrameExtents(window);  // left, right, top, bottom
    return {inside.Left - static_cast<int>(extents[0]), inside.Top - static_cast<int>(extents[2]),
            inside.Right + static_cast<int>(extents[1]),
            inside.Bottom + static_cast<int>(extents[3])};
}

class KWinProgram : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // XWayland's display is known only once KWin runs; the registry of
        // the accessibility bus, started on demand, is told it then.
        accessibility_ = new AccessibilityBus("");
        session_ = new KWinSession(accessibility_->SessionAddress(),
                                   {{"quillmere", kProgramLeft, kProgramTop},
                                    {"quillmere-test-window", kWaylandLeft, kWaylandTop}});
        {
            qDBusRegisterMetaType<QMap<QString, QString>>();
            QDBusConnection bus = QDBusConnection::connectToBus(
                QString::fromStdString(session_->SessionAddress()), QStringLiteral("activation"));
            QDBusMessage update = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"),
                QStringLiteral("UpdateActivationEnvironment"));
            update << QVariant::fromValue(QMap<QString, QString>{
                {QStringLiteral("DISPLAY"), QString::fromStdString(session_->XDisplay())},
                {QStringLiteral("WAYLAND_DISPLAY"),
                 QString::fromStdString(session_->WaylandSocket())}});
            bus.call(update, QDBus::Block, 5000);
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("activation"));
        accessibility_->EnableScreenReader();
        // KWin draws the same frame on every window; an X11 window states
        // its edges.
        TestClient x(session_->XDisplay());
        const xcb_window_t yardstick = x.CreateManaged({0, 0, 50, 50}, "Yardstick", "Yardstick");
        const std::array<std::uint32_t, 4> extents = x.FrameExtents(yardstick);
        titleBar_ = static_cast<int>(extents[2]);
        frameAcross_ = static_cast<int>(extents[0] + extents[1]);
        frameDown_ = static_cast<int>(extents[2] + extents[3]);
    }

    static void TearDownTestSuite() {
        delete session_;
        delete accessibility_;
    }

    void SetUp() override {
        ASSERT_GT(titleBar_, 0);
        pointer_ = std::make_unique<KWinFakePointer>(session_->WaylandSocket());
        x_ = std::make_unique<TestClient>(session_->XDisplay());
        bus_ = QDBusConnection::connectToBus(QString::fromStdString(session_->SessionAddress()),
                                             QStringLiteral("kwin-program-test"));
        pointer_->MoveTo(1270, 1010);
    }

    void TearDown() override {
        if (program_) {
            kill(program_->Pid(), SIGTERM);
            program_->WaitForExit(10s);
        }
        reader_.reset();
        program_.reset();
        windows_.clear();
        x_.reset();
        pointer_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("kwin-program-test"));
    }

    std::vector<std::string> Environment() const {
        std::vector<std::string> environment = session_->ClientEnvironment();
        environment.insert(
            environment.end(),
            {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
             "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"});
        return environment;
    }

    // Starts the program as a user in a Plasma session would, and finds its
    // window on the accessibility bus.
    void StartProgram() {
        program_ = std::make_unique<ChildProcess>(std::vector<std::string>{QUILLMERE_PROGRAM},
                                                  Environment(), true);
        reader_ = std::make_unique<AtSpiReader>(accessibility_->SessionAddress());
        const std::optional<Accessible> application = reader_->WaitForApplication("Quillmere");
        ASSERT_TRUE(application) << program_->Stderr();
        ASSERT_TRUE(WaitWithEvents([&] {
            const auto frame = reader_->FirstDescendant(*application, Role::Frame);
            if (frame) {
                window_ = *frame;
            }
            return frame.has_value();
        })) << "the program's window is no frame";
        // Its window is shown once it describes something.
        ASSERT_TRUE(WaitWithEvents([&] { return ScriptLoaded(); }));
    }

    std::vector<QString> Lines() {
        std::vector<QString> names;
        const std::optional<Accessible> panel = reader_->FirstDescendant(window_, Role::Panel);
        for (const Accessible& line :
             panel ? reader_->Children(*panel) : std::vector<Accessible>{}) {
            names.push_back(reader_->Name(line));
        }
        return names;
    }

    // Moves the pointer and waits for the caption line to say the text.
    bool PointAt(int x, int y, const QString& captionLine) {
        pointer_->MoveTo(x, y);
        return WaitWithEvents([&] {
            const std::vector<QString> lines = Lines();
            return lines.size() == 3 && lines[0] == captionLine;
        });
    }

    // The program's window appears in KWin a moment after the program is on
    // the accessibility bus, and a pointer resting where it appears is not
    // told: the pointer moves again, one pixel, until the program names
    // itself.
    bool PointAtOwnWindow(int x, int y) {
        for (int attempt = 0; attempt < 40; ++attempt) {
            pointer_->MoveTo(x, y + attempt % 2);
            if (WaitWithEvents(
                    [&] {
                        return Lines().size() == 3 &&
                               Lines()[1].startsWith("Class: quillmere, Handle :");
                    },
                    250ms)) {
                return true;
            }
        }
        return false;
    }

    QString MiniatureDescription() {
        const auto miniature = reader_->FirstDescendant(window_, Role::Image, "Miniature");
        return miniature ? reader_->Description(*miniature) : QString();
    }

    ChildProcess& OpenWaylandWindow(const std::string& title, int width, int height) {
        std::vector<std::string> environment = session_->ClientEnvironment();
        environment.push_back("DISPLAY");
        auto& window = *windows_.emplace_back(std::make_unique<ChildProcess>(
            std::vector<std::string>{QUILLMERE_WAYLAND_TEST_WINDOW, title, std::to_string(width),
                                     std::to_string(height)},
            environment, true));
        EXPECT_TRUE(WaitUntil([&] { return window.Stdout().find("shown") != std::string::npos; }))
            << window.Stderr();
        return window;
    }

    // The folders the program has left in the runtime folder for KWin.
    std::vector<std::string> ScriptFolders() const {
        std::vector<std::string> found;
        for (const auto& entry :
             std::filesystem::directory_iterator(session_->RuntimeDirectory())) {
            if (entry.path().filename().string().rfind("quillmere-kwin-", 0) == 0) {
                found.push_back(entry.path().string());
            }
        }
        return found;
    }

    // Closes the program's window as a person does, through KWin.
    void CloseProgramWindow() {
        const std::string path = session_->RuntimeDirectory() + "/close-quillmere.js";
        std::ofstream(path) << "(workspace.windowList ? workspace.windowList() : "
                               "workspace.clientList()).forEach(function (w) {"
                               " if (w.resourceClass == 'quillmere') w.closeWindow(); });\n";
        for (const auto& [method, arguments] : std::vector<std::pair<QString, QVariantList>>{
                 {QStringLiteral("loadScript"),
                  {QString::fromStdString(path), QStringLiteral("quillmere-test-close")}},
                 {QStringLiteral("start"), {}}}) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
                QStringLiteral("org.kde.kwin.Scripting"), method);
            call.setArguments(arguments);
            bus_.call(call, QDBus::Block, 5000);
        }
        program_->WaitForExit(20s);
        QDBusMessage unload = QDBusMessage::createMethodCall(
            QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
            QStringLiteral("org.kde.kwin.Scripting"), QStringLiteral("unloadScript"));
        unload << QStringLiteral("quillmere-test-close");
        bus_.call(unload, QDBus::Block, 5000);
    }

    bool ScriptLoaded() {
        QDBusMessage ask = QDBusMessage::createMethodCall(
            QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
            QStringLiteral("org.kde.kwin.Scripting"), QStringLiteral("isScriptLoaded"));
        ask << QString::fromLatin1(kKWinScriptName);
        return bus_.call(ask, QDBus::Block, 5000).arguments().value(0).toBool();
    }

    static AccessibilityBus* accessibility_;
    static KWinSession* session_;
    static int titleBar_;
    // What the frame adds to a window's width and height.
    static int frameAcross_;
    static int frameDown_;
    std::unique_ptr<KWinFakePointer> pointer_;
    std::unique_ptr<TestClient> x_;
    QDBusConnection bus_{QStringLiteral("none")};
    std::unique_ptr<ChildProcess> program_;
    std::unique_ptr<AtSpiReader> reader_;
    Accessible window_;
    std::vector<std::unique_ptr<ChildProcess>> windows_;
};

AccessibilityBus* KWinProgram::accessibility_ = nullptr;
KWinSession* KWinProgram::session_ = nullptr;
int KWinProgram::titleBar_ = 0;
int KWinProgram::frameAcross_ = 0;
int KWinProgram::frameDown_ = 0;

TEST_F(KWinProgram, ChoosesKWinByItselfInAPlasmaSession) {
    ChildProcess help({QUILLMERE_PROGRAM, "--help"}, Environment(), true);
    ASSERT_EQ(help.WaitForExit(20s), 0) << help.Stderr();
    EXPECT_NE(help.Stdout().find("Desktop in use: kwin"), std::string::npos) << help.Stdout();
}

TEST_F(KWinProgram, DescribesANativeWaylandWindowOfKnownSize) {
    OpenWaylandWindow("Wayland window", 320, 200);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(PointAt(kWaylandLeft + 50, kWaylandTop + 50, "Caption: Wayland window"))
        << Lines().front().toStdString();
    const std::string size =
        std::to_string(320 + frameAcross_) + "x" + std::to_string(200 + frameDown_);
    const std::vector<QString> lines = Lines();
    EXPECT_TRUE(lines[1].startsWith("Class: quillmere-test-window, Handle :"))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2].toStdString(), "Size: " + size);
    EXPECT_EQ(MiniatureDescription().toStdString(),
              "Wayland window at 100, 100, size " + size + ", within the 800x600 screen");
}

TEST_F(KWinProgram, DescribesAnX11WindowAndTheControlInsideIt) {
    const xcb_window_t top = x_->CreateManaged({100, 500, 500, 700}, "X11 window", "QmTest");
    const xcb_window_t control = x_->CreateChild(top, {20, 30, 120, 60}, 0);
    x_->Sync();
    const TRect frame = FrameOf(*x_, top);
    const TRect inside = x_->InsideArea(top);
    ASSERT_NO_FATAL_FAILURE(StartProgram());

    ASSERT_TRUE(PointAt(inside.Left + 300, inside.Top + 100, "Caption: X11 window"));
    std::vector<QString> lines = Lines();
    // KWin gives the class in lower case.
    EXPECT_EQ(lines[1].toLower(),
              QString::fromStdString("Class: QmTest, Handle :" + Hex(top)).toLower());
    EXPECT_EQ(lines[2].toStdString(), "Size: " + std::to_string(frame.Right - frame.Left) + "x" +
                                          std::to_string(frame.Bottom - frame.Top));

    // The control, found through XWayland as on X11.
    pointer_->MoveTo(inside.Left + 25, inside.Top + 35);
    ASSERT_TRUE(WaitWithEvents([&] { return Lines().size() == 3 && Lines()[2] == "Size: 100x30"; }))
        << Lines()[2].toStdString();
    EXPECT_TRUE(Lines()[1].endsWith(QString::fromStdString("Handle :" + Hex(control))))
        << Lines()[1].toStdString();
    EXPECT_TRUE(MiniatureDescription().endsWith(QString::fromStdString(
        "at " + std::to_string(inside.Left + 20) + ", " + std::to_string(inside.Top + 30) +
        ", size 100x30, within the 800x600 screen")))
        << MiniatureDescription().toStdString();
}

TEST_F(KWinProgram, DescribesTheBareDesktopAndItsOwnWindow) {
    OpenWaylandWindow("Somewhere", 200, 100);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(PointAt(kWaylandLeft + 20, kWaylandTop + 20, "Caption: Somewhere"));
    // No window there: nothing to name.
    ASSERT_TRUE(PointAt(600, 900, "Caption: "));

    // Its own window is a top-level like any other.
    ASSERT_TRUE(PointAtOwnWindow(kProgramLeft + 150, kProgramTop + 10)) << Lines()[1].toStdString();
    EXPECT_TRUE(Lines()[0].startsWith("Caption: Screen area ")) << Lines()[0].toStdString();
    EXPECT_TRUE(MiniatureDescription().contains(QString::fromStdString(
        " at " + std::to_string(kProgramLeft) + ", " + std::to_string(kProgramTop) + ", size ")))
        << MiniatureDescription().toStdString();
}

// The caption is made before the script's first report can arrive.
TEST_F(KWinProgram, CaptionGivesThePrimaryOutputFromTheStart) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_EQ(reader_->Name(window_).toStdString(), "Screen area 1280x1024 To 800x600");
}

TEST_F(KWinProgram, StaysAboveWindowsOpenedLater) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(PointAtOwnWindow(kProgramLeft + 50, kProgramTop + 50));
    // Made later, over the program's place, and active: without the
    // program's keepAbove it would lie on top.
    x_->CreateManaged({kProgramLeft, kProgramTop, kProgramLeft + 400, kProgramTop + 400},
                      "Over the program", "QmTest");
    x_->Sync();
    pointer_->MoveTo(kProgramLeft + 100, kProgramTop + 100);
    ASSERT_TRUE(WaitWithEvents([&] {
        return Lines().size() == 3 && Lines()[1].startsWith("Class: quillmere, Handle :");
    })) << Lines()[0].toStdString();
    // Beyond the program's window, the other one is there.
    EXPECT_TRUE(PointAt(kProgramLeft + 390, kProgramTop + 390, "Caption: Over the program"));
}

TEST_F(KWinProgram, APresetPressedWithThePointerChangesTheTarget) {
    OpenWaylandWindow("Target", 320, 200);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    const std::vector<Accessible> buttons = reader_->Descendants(window_, Role::PushButton);
    ASSERT_EQ(buttons.size(), 5u);
    // 1024x768 lies at 5, 67, 65 x 23 in the client, under KWin's title bar.
    ASSERT_TRUE(PointAtOwnWindow(kProgramLeft + 5 + 32, kProgramTop + titleBar_ + 67 + 10));
    pointer_->Click();
    ASSERT_TRUE(WaitWithEvents([&] { return reader_->Has(buttons[2], State::Checked); }));
    EXPECT_FALSE(reader_->Has(buttons[1], State::Checked));
    EXPECT_EQ(reader_->Name(window_), "Screen area 1280x1024 To 1024x768");

    ASSERT_TRUE(PointAt(kWaylandLeft + 10, kWaylandTop + 10, "Caption: Target"));
    EXPECT_TRUE(MiniatureDescription().endsWith("within the 1024x768 screen"))
        << MiniatureDescription().toStdString();
}

TEST_F(KWinProgram, GoesOnWhenTheWindowUnderThePointerCloses) {
    ChildProcess& closing = OpenWaylandWindow("Closing", 300, 200);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    ASSERT_TRUE(PointAt(kWaylandLeft + 100, kWaylandTop + 100, "Caption: Closing"));
    kill(closing.Pid(), SIGTERM);
    ASSERT_EQ(closing.WaitForExit(10s), 128 + SIGTERM);
    // The next move within what was its place finds the desktop.
    EXPECT_TRUE(PointAt(kWaylandLeft + 101, kWaylandTop + 100, "Caption: "))
        << Lines()[0].toStdString();
    EXPECT_EQ(program_->WaitForExit(0ms), -1) << program_->Stderr();
}

TEST_F(KWinProgram, ShowsALongCyrillicTitleAsOnX11) {
    QString cyrillic;
    for (int i = 0; i < 30; ++i) {
        cyrillic += QStringLiteral("Съешь ещё ");  // ten characters
    }
    OpenWaylandWindow(cyrillic.toStdString(), 300, 100);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // 249 characters are kept, of which the caption line shows 246.
    ASSERT_TRUE(PointAt(kWaylandLeft + 10, kWaylandTop + 10, "Caption: " + cyrillic.left(246)))
        << Lines()[0].toStdString();
    const auto miniature = reader_->FirstDescendant(window_, Role::Image, "Miniature");
    ASSERT_TRUE(miniature);
    const auto strip = reader_->FirstDescendant(*miniature, Role::Label);
    ASSERT_TRUE(strip);
    EXPECT_EQ(reader_->Name(*strip), cyrillic.left(249));
}

TEST_F(KWinProgram, TakesItsScriptOutOfKWinWhenItEnds) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        ASSERT_TRUE(ScriptLoaded());
        // KWin has read the script: the file is gone already.
        EXPECT_TRUE(ScriptFolders().empty());
        kill(program_->Pid(), signal);
        EXPECT_EQ(program_->WaitForExit(20s), 0) << program_->Stderr();
        EXPECT_FALSE(ScriptLoaded());
        EXPECT_TRUE(ScriptFolders().empty());
        program_.reset();
    }
}

// Whoever takes the program's name, before, while or after it runs, is told
// nothing: the script reports to the program's unique name, which nobody
// else can ever own, and goes with the program.
TEST_F(KWinProgram, NoOtherProcessHearsAnythingBeforeWhileOrAfterItRuns) {
    const xcb_window_t left = x_->CreateManaged({100, 500, 400, 700}, "Left", "QmTest");
    x_->CreateManaged({500, 500, 750, 700}, "Right", "QmTest");
    x_->Sync();
    const TRect frame = FrameOf(*x_, left);
    auto crossWindows = [&] {
        for (const auto& [x, y] : {std::pair{frame.Left + 20, frame.Top + 40},
                                   {600, 600},
                                   {1270, 1010},
                                   {frame.Left + 30, frame.Top + 40}}) {
            pointer_->MoveTo(x, y);
        }
    };
    const struct {
        const char* How;
        std::function<void(ChildProcess&)> End;
    } ends[] = {
        {"its window closed", [&](ChildProcess&) { CloseProgramWindow(); }},
        {"SIGTERM", [](ChildProcess& program) { kill(program.Pid(), SIGTERM); }},
        {"SIGHUP", [](ChildProcess& program) { kill(program.Pid(), SIGHUP); }},
        {"SIGKILL", [](ChildProcess& program) { kill(program.Pid(), SIGKILL); }},
    };
    {
        SCOPED_TRACE("before it starts");
        WindowReportReceiver impostor(session_->SessionAddress());
        crossWindows();
        impostor.Settle();
        EXPECT_TRUE(impostor.Reports().empty());
    }
    for (const auto& end : ends) {
        SCOPED_TRACE(end.How);
        ASSERT_NO_FATAL_FAILURE(StartProgram());
        // Stands by for the program's name while the program runs.
        WindowReportReceiver impostor(session_->SessionAddress(),
                                      WindowReportReceiver::Name::Queued);
        ASSERT_FALSE(impostor.OwnsName());
        ASSERT_TRUE(PointAt(frame.Left + 20, frame.Top + 40, "Caption: Left"));
        crossWindows();
        ASSERT_TRUE(PointAt(600, 600, "Caption: Right"));
        impostor.Settle();
        EXPECT_TRUE(impostor.Reports().empty());

        end.End(*program_);
        program_->WaitForExit(20s);
        program_.reset();
        ASSERT_TRUE(impostor.WaitFor([&] { return impostor.OwnsName(); }));
        crossWindows();
        impostor.Settle();
        EXPECT_TRUE(impostor.Reports().empty());
        EXPECT_TRUE(ScriptFolders().empty());
    }
}

TEST_F(KWinProgram, AWindowOpeningUnderAPointerThatMovedIsTakenWithoutAnotherMove) {
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    // Taken on the bare desktop, then moved within it: the desktop stays
    // described, and the program's last update stays where it was.
    ASSERT_TRUE(PointAt(kWaylandLeft + 300, kWaylandTop + 10, "Caption: "));
    pointer_->MoveTo(kWaylandLeft + 40, kWaylandTop + 40);
    // A window opens under the resting pointer, where the window rule puts
    // it: taken at once, as on X11.
    OpenWaylandWindow("Opened under the pointer", 200, 150);
    EXPECT_TRUE(WaitWithEvents([&] {
        return Lines().size() == 3 && Lines()[0] == "Caption: Opened under the pointer";
    })) << Lines()[0].toStdString();
}

TEST_F(KWinProgram, ReplacesTheScriptLeftByAKilledRun) {
    OpenWaylandWindow("Still described", 300, 200);
    ASSERT_NO_FATAL_FAILURE(StartProgram());
    kill(program_->Pid(), SIGKILL);
    program_->WaitForExit(10s);
    program_.reset();
    ASSERT_TRUE(ScriptLoaded()) << "a killed run cannot take its script out";

    ASSERT_NO_FATAL_FAILURE(StartProgram());
    EXPECT_TRUE(PointAt(kWaylandLeft + 10, kWaylandTop + 10, "Caption: Still described"));
    kill(program_->Pid(), SIGTERM);
    EXPECT_EQ(program_->WaitForExit(20s), 0);
    EXPECT_FALSE(ScriptLoaded());
}

}  // namespace
}  // namespace quillmere::testing
