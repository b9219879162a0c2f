// The program in a headless GNOME Shell of the test's own, as a user meets
// it: installing the extension, and logging in again.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <gtest/gtest.h>

#include "child_process.h"
#include "gnome_shell_session.h"
#include "report_sink.h"
#include "x11_accessibility_reader.h"
#include "x11_test_client.h"

namespace quillmere::testing {
namespace {

using namespace std::chrono_literals;

const QString kUuid = QStringLiteral(QUILLMERE_GNOME_EXTENSION_UUID);

TEST(GnomeShellProgram, InstallsTheExtensionThatTheNextLoginRuns) {
    GnomeShellSession session({.WithExtension = false, .WithXWayland = false});
    ChildProcess install({QUILLMERE_PROGRAM, "--install-gnome-extension"}, session.Environment(),
                         true);
    ASSERT_EQ(install.WaitForExit(30s), 0) << install.Stderr();
    EXPECT_NE(install.Stdout().find("log out and in again"), std::string::npos) << install.Stdout();
    EXPECT_TRUE(session.ExtensionInfo(kUuid).isEmpty()) << "a running shell loads no new extension";

    session.LogInAgain();
    const QVariantMap info = session.ExtensionInfo(kUuid);
    EXPECT_EQ(info.value(QStringLiteral("state")).toInt(), 1) << session.ShellLog();
    EXPECT_EQ(info.value(QStringLiteral("path")).toString().toStdString(),
              session.Directory() + "/data/gnome-shell/extensions/" + kUuid.toStdString());
    ReportSink sink(session.Bus());
    ASSERT_TRUE(sink.Own());
    EXPECT_FALSE(sink.WaitFor([](const QVariantMap&) { return true; }).isEmpty());

    // Installing again changes nothing but the files.
    ChildProcess again({QUILLMERE_PROGRAM, "--install-gnome-extension"}, session.Environment(),
                       true);
    ASSERT_EQ(again.WaitForExit(30s), 0) << again.Stderr();
    EXPECT_EQ(session.ExtensionInfo(kUuid).value(QStringLiteral("state")).toInt(), 1);
}

// Where the tests point: Quillmere's window is centred and kept above, the
// test windows are centred and wider, so their left part is free of it.
constexpr int kBesideX = 150;
constexpr int kMiddleX = 640;
constexpr int kMiddleY = 528;
constexpr int kBareX = 1270;
constexpr int kBareY = 1015;

std::string Hex(std::uint32_t handle) {
    char text[16];
    std::snprintf(text, sizeof text, "%04X", handle);
    return text;
}

class GnomeShellProgramRun : public ::testing::Test {
  protected:
    void SetUp() override {
        session_ = std::make_unique<GnomeShellSession>(GnomeShellSession::Options{});
        session_->MovePointerTo(kBareX, kBareY);
        std::vector<std::string> environment = session_->Environment();
        for (const char* entry :
             {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
              "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI"}) {
            environment.push_back(entry);
        }
        program_ = std::make_unique<ChildProcess>(std::vector<std::string>{QUILLMERE_PROGRAM},
                                                  environment, true);
        reader_ = std::make_unique<AtSpiReader>("unix:path=" + session_->Directory() +
                                                "/session-bus");
        const std::optional<Accessible> application =
            reader_->WaitForApplication(QStringLiteral("Quillmere"), program_->Pid());
        ASSERT_TRUE(application) << "the program did not appear on the accessibility bus: "
                                 << program_->Stderr();
        const std::optional<Accessible> frame = reader_->FirstDescendant(*application, Role::Frame);
        ASSERT_TRUE(frame);
        window_ = *frame;
    }

    void TearDown() override {
        reader_.reset();
        program_.reset();
        session_.reset();
    }

    std::vector<QString> LineNames() {
        std::vector<QString> names;
        const std::optional<Accessible> panel = reader_->FirstDescendant(window_, Role::Panel);
        if (panel) {
            for (const Accessible& line : reader_->Children(*panel)) {
                names.push_back(reader_->Name(line));
            }
        }
        return names;
    }

    // The three lines once the first is the one expected; empty if it never is.
    std::vector<QString> LinesWhenCaptionIs(const QString& caption) {
        std::vector<QString> names;
        WaitWithEvents([&] {
            names = LineNames();
            return names.size() == 3 && names[0] == caption;
        });
        return names.size() == 3 && names[0] == caption ? names : std::vector<QString>{};
    }

    QString MiniatureDescription() {
        const auto miniature = reader_->FirstDescendant(window_, Role::Image, "Miniature");
        return miniature ? reader_->Description(*miniature) : QString();
    }

    std::unique_ptr<ChildProcess> ShowWaylandWindow(int width, int height, const std::string& title) {
        auto window = std::make_unique<ChildProcess>(
            std::vector<std::string>{QUILLMERE_WAYLAND_TEST_WINDOW, std::to_string(width),
                                     std::to_string(height), title, "example.quillmere.Native"},
            session_->Environment(), true);
        EXPECT_TRUE(WaitUntil([&] { return window->Stdout().find("shown") != std::string::npos; }))
            << window->Stderr();
        return window;
    }

    std::unique_ptr<GnomeShellSession> session_;
    std::unique_ptr<ChildProcess> program_;
    std::unique_ptr<AtSpiReader> reader_;
    Accessible window_;
};

TEST_F(GnomeShellProgramRun, DescribesNativeWindowsByTheirKnownSize) {
    auto native = ShowWaylandWindow(1000, 900, "Native window");
    session_->MovePointerTo(kBesideX, kMiddleY);
    const std::vector<QString> lines = LinesWhenCaptionIs(QStringLiteral("Caption: Native window"));
    ASSERT_EQ(lines.size(), 3u) << program_->Stderr();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Class: example.quillmere.Native, Handle :")))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("Size: 1000x900"));
    EXPECT_TRUE(MiniatureDescription().contains(
        QStringLiteral(", size 1000x900, beyond the right and bottom edges of the 800x600 screen")))
        << MiniatureDescription().toStdString();

    // The same window keeps its handle; the desktop is the primary output.
    const QString handle = lines[1];
    session_->MovePointerTo(kBareX, kBareY);
    const std::vector<QString> desktop = LinesWhenCaptionIs(QStringLiteral("Caption: "));
    ASSERT_EQ(desktop.size(), 3u) << (LineNames().empty() ? "" : LineNames()[0].toStdString());
    EXPECT_TRUE(desktop[1].endsWith(QStringLiteral("Handle :80000000")));
    EXPECT_EQ(desktop[2], QStringLiteral("Size: 1280x1024"));
    session_->MovePointerTo(kBesideX, kMiddleY + 10);
    EXPECT_EQ(LinesWhenCaptionIs(QStringLiteral("Caption: Native window")).at(1), handle);
}

TEST_F(GnomeShellProgramRun, DescribesX11WindowsAndTheirControlsAsTheXServerSeesThem) {
    setenv("XAUTHORITY", session_->XAuthority().c_str(), 1);
    TestClient client(session_->XDisplay());
    const xcb_window_t window = client.CreateManaged(
        {0, 0, 1000, 800}, "X11 window", std::string("quillmere-test\0QuillmereTest\0", 29));
    const xcb_window_t control = client.CreateChild(window, {20, 300, 80, 40}, 0);
    client.Sync();
    const TRect inside = client.InsideArea(window);
    const auto [left, right, top, bottom] = client.FrameExtents(window);

    session_->MovePointerTo(inside.Left + 10, inside.Top + 100);
    const std::vector<QString> lines = LinesWhenCaptionIs(QStringLiteral("Caption: X11 window"));
    ASSERT_EQ(lines.size(), 3u) << program_->Stderr();
    EXPECT_EQ(lines[1].toStdString(), "Class: QuillmereTest, Handle :" + Hex(window));
    const int width = inside.Right - inside.Left + static_cast<int>(left + right);
    const int height = inside.Bottom - inside.Top + static_cast<int>(top + bottom);
    EXPECT_EQ(lines[2].toStdString(), "Size: " + std::to_string(width) + "x" + std::to_string(height));
    EXPECT_TRUE(MiniatureDescription().startsWith(
        QStringLiteral("X11 window at %1, %2, size %3x%4")
            .arg(inside.Left - static_cast<int>(left))
            .arg(inside.Top - static_cast<int>(top))
            .arg(width)
            .arg(height)))
        << MiniatureDescription().toStdString();

    // A control inside: the X server's own child window.
    session_->MovePointerTo(inside.Left + 60, inside.Top + 320);
    ASSERT_TRUE(WaitWithEvents([&] {
        const std::vector<QString> names = LineNames();
        return names.size() == 3 && names[1].endsWith(QString::fromStdString(Hex(control)));
    })) << (LineNames().size() == 3 ? LineNames()[1].toStdString() : "");
    EXPECT_EQ(LineNames()[2], QStringLiteral("Size: 80x40"));
}

TEST_F(GnomeShellProgramRun, IsKeptAboveAndDescribesItself) {
    // A window opened after the program, over its place, stays beneath it.
    auto native = ShowWaylandWindow(1000, 900, "Opened later");
    session_->MovePointerTo(kBesideX, kMiddleY);
    ASSERT_EQ(LinesWhenCaptionIs(QStringLiteral("Caption: Opened later")).size(), 3u);
    session_->MovePointerTo(kMiddleX, kMiddleY);
    const QString title = reader_->Name(window_);
    const std::vector<QString> lines = LinesWhenCaptionIs(QStringLiteral("Caption: ") + title);
    ASSERT_EQ(lines.size(), 3u) << title.toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Class: quillmere, Handle :")))
        << lines[1].toStdString();
}

TEST_F(GnomeShellProgramRun, APresetPressedChangesTheTarget) {
    const std::vector<Accessible> buttons = reader_->Descendants(window_, Role::PushButton);
    ASSERT_EQ(buttons.size(), 5u);
    ASSERT_EQ(reader_->Name(buttons[2]), QStringLiteral("1024x768"));
    ASSERT_TRUE(reader_->DoAction(buttons[2], QStringLiteral("Toggle")));
    EXPECT_TRUE(WaitWithEvents([&] {
        return reader_->Name(window_) == QStringLiteral("Screen area 1280x1024 To 1024x768");
    })) << reader_->Name(window_).toStdString();
}

TEST_F(GnomeShellProgramRun, AWindowClosingUnderThePointerGivesWayToWhatLiesBeneath) {
    auto native = ShowWaylandWindow(1000, 900, "Closing");
    session_->MovePointerTo(kBesideX, kMiddleY);
    ASSERT_EQ(LinesWhenCaptionIs(QStringLiteral("Caption: Closing")).size(), 3u);
    native.reset();
    const std::vector<QString> desktop = LinesWhenCaptionIs(QStringLiteral("Caption: "));
    ASSERT_EQ(desktop.size(), 3u);
    EXPECT_EQ(desktop[2], QStringLiteral("Size: 1280x1024"));
}

TEST_F(GnomeShellProgramRun, LongTitlesAreCutAsOnX11) {
    QString cyrillic;
    for (int i = 0; i < 300; ++i) {
        cyrillic += QChar(0x0410 + i % 64);
    }
    auto native = ShowWaylandWindow(1000, 900, cyrillic.toStdString());
    session_->MovePointerTo(kBesideX, kMiddleY);
    EXPECT_EQ(LinesWhenCaptionIs(QStringLiteral("Caption: ") + cyrillic.left(246)).size(), 3u)
        << (LineNames().empty() ? "" : LineNames()[0].toStdString());
}

// GNOME loads a new extension only at the next login: until then the
// program says what to do, and describes X11 windows through XWayland.
TEST(GnomeShellProgram, WithoutTheExtensionFallsBackToXWaylandAndSaysWhatToDo) {
    GnomeShellSession session({.WithExtension = false, .WithXWayland = true});
    std::vector<std::string> environment = session.Environment();
    for (const char* entry : {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_QPA_PLATFORM"}) {
        environment.push_back(entry);
    }
    ChildProcess program({QUILLMERE_PROGRAM}, environment, true);
    AtSpiReader reader("unix:path=" + session.Directory() + "/session-bus");
    const std::optional<Accessible> application =
        reader.WaitForApplication(QStringLiteral("Quillmere"), program.Pid());
    ASSERT_TRUE(application) << program.Stderr();
    const std::string said = program.Stderr();
    EXPECT_NE(said.find("quillmere --install-gnome-extension, then log out and in again"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("only X11 programs"), std::string::npos) << said;
    EXPECT_FALSE(session.Bus().interface()->isServiceRegistered(
        QStringLiteral("example.quillmere.Quillmere")).value())
        << "the program's name is left to a program that uses it";

    const std::optional<Accessible> frame = reader.FirstDescendant(*application, Role::Frame);
    ASSERT_TRUE(frame);
    const std::optional<Accessible> panel = reader.FirstDescendant(*frame, Role::Panel);
    ASSERT_TRUE(panel);
    const std::vector<Accessible> lines = reader.Children(*panel);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(reader.Name(lines[0]).contains(QStringLiteral("only X11 programs are described")))
        << reader.Name(lines[0]).toStdString();
}

}  // namespace
}  // namespace quillmere::testing

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
