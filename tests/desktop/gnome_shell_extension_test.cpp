// The GNOME Shell extension in a real headless shell, with the test in the
// program's place on the bus: what it reports, when, and from whom.
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QCoreApplication>

#include "child_process.h"
#include "gnome_shell_session.h"
#include "report_sink.h"
#include "x11_test_client.h"

namespace quillmere::testing {
namespace {

using namespace std::chrono_literals;

const QString kUuid = QStringLiteral(QUILLMERE_GNOME_EXTENSION_UUID);
// New windows are centred in the work area below the top bar, so its
// middle lies in every test window.
constexpr int kMiddleX = 640;
constexpr int kMiddleY = 528;
// Bottom right, where no centred window of the tests reaches.
constexpr int kBareX = 1270;
constexpr int kBareY = 1015;

QString Text(const QVariantMap& report, const char* key) {
    return report.value(QString::fromLatin1(key)).toString();
}

int Number(const QVariantMap& report, const char* key) {
    return report.value(QString::fromLatin1(key)).toInt();
}

class GnomeShellExtension : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { session_ = new GnomeShellSession({}); }
    static void TearDownTestSuite() {
        delete session_;
        session_ = nullptr;
    }

    void SetUp() override {
        session_->MovePointerTo(kBareX, kBareY);
        sink_ = std::make_unique<ReportSink>(session_->Bus());
    }

    // A native window of a known size; returns once the compositor has
    // its first frame.
    std::unique_ptr<ChildProcess> ShowWaylandWindow(int width, int height, const std::string& title,
                                                    const std::string& appId) {
        auto window = std::make_unique<ChildProcess>(
            std::vector<std::string>{QUILLMERE_XDG_TEST_WINDOW, std::to_string(width),
                                     std::to_string(height), title, appId},
            session_->Environment(), true);
        EXPECT_TRUE(WaitUntil([&] { return window->Stdout().find("shown") != std::string::npos; }))
            << window->Stderr();
        return window;
    }

    QVariantMap WaitForTitle(const QString& title) {
        return sink_->WaitFor([&](const QVariantMap& r) { return Text(r, "title") == title; });
    }

    static GnomeShellSession* session_;
    std::unique_ptr<ReportSink> sink_;
};

GnomeShellSession* GnomeShellExtension::session_ = nullptr;

TEST_F(GnomeShellExtension, ReportsOnceWhenTheProgramAppearsAndOnlyFromTheShell) {
    ASSERT_TRUE(sink_->Own());
    const QVariantMap report =
        sink_->WaitFor([](const QVariantMap& r) { return PointerIs(r, kBareX, kBareY); });
    ASSERT_FALSE(report.isEmpty()) << "no report when the program appeared";
    EXPECT_EQ(Text(report, "kind"), QStringLiteral("none"));
    EXPECT_EQ(Number(report, "primaryLeft"), 0);
    EXPECT_EQ(Number(report, "primaryTop"), 0);
    EXPECT_EQ(Number(report, "primaryWidth"), GnomeShellSession::kScreenWidth);
    EXPECT_EQ(Number(report, "primaryHeight"), GnomeShellSession::kScreenHeight);
    ASSERT_EQ(sink_->Reports().size(), 1u);
    EXPECT_EQ(sink_->Reports()[0].Sender, session_->ShellOwner());
}

TEST_F(GnomeShellExtension, DescribesNativeWindowsByTheirExactSize) {
    ASSERT_TRUE(sink_->Own());
    session_->MovePointerTo(kMiddleX, kMiddleY);
    struct Case {
        int Width;
        int Height;
        const char* Title;
    };
    const Case cases[] = {{333, 222, "Odd size"}, {800, 600, "Large"}, {41, 17, "Tiny"}};
    QStringList ids;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Title);
        auto window = ShowWaylandWindow(c.Width, c.Height, c.Title, "example.quillmere.TestWindow");
        const QVariantMap report = WaitForTitle(QString::fromLatin1(c.Title));
        ASSERT_FALSE(report.isEmpty()) << session_->ShellLog();
        EXPECT_EQ(Text(report, "kind"), QStringLiteral("wayland"));
        EXPECT_EQ(Text(report, "class"), QStringLiteral("example.quillmere.TestWindow"));
        EXPECT_EQ(Number(report, "x11Window"), 0);
        EXPECT_EQ(Number(report, "width"), c.Width);
        EXPECT_EQ(Number(report, "height"), c.Height);
        // Centred in the work area below the top bar.
        EXPECT_NEAR(Number(report, "left"), (GnomeShellSession::kScreenWidth - c.Width) / 2, 1);
        EXPECT_GE(Number(report, "top"), 0);
        EXPECT_TRUE(PointerIs(report, kMiddleX, kMiddleY));
        EXPECT_FALSE(ids.contains(Text(report, "id"))) << "ids are unique";
        ids << Text(report, "id");
    }
}

TEST_F(GnomeShellExtension, DescribesX11WindowsAsTheXServerSeesThem) {
    setenv("XAUTHORITY", session_->XAuthority().c_str(), 1);
    TestClient client(session_->XDisplay());
    const xcb_window_t window = client.CreateManaged(
        {0, 0, 300, 200}, "X11 test window", std::string("quillmere-test\0QuillmereTest\0", 29));
    const TRect inside = client.InsideArea(window);
    ASSERT_TRUE(sink_->Own());
    session_->MovePointerTo((inside.Left + inside.Right) / 2, (inside.Top + inside.Bottom) / 2);
    const QVariantMap report = WaitForTitle(QStringLiteral("X11 test window"));
    ASSERT_FALSE(report.isEmpty()) << session_->ShellLog();
    EXPECT_EQ(Text(report, "kind"), QStringLiteral("x11"));
    EXPECT_EQ(Text(report, "class"), QStringLiteral("QuillmereTest"));
    EXPECT_EQ(static_cast<xcb_window_t>(Number(report, "x11Window")), window);
    // The frame a person sees: the client's area widened by the frame the
    // window manager says it drew, title bar included. The shell may still
    // be moving the window out from under the top bar when it reports, so
    // the X server is given a moment to agree.
    auto frameFromX = [&] {
        const TRect area = client.InsideArea(window);
        const auto [left, right, top, bottom] = client.FrameExtents(window);
        EXPECT_GT(top, 0u) << "a server-side title bar";
        return TRect{area.Left - static_cast<int>(left), area.Top - static_cast<int>(top),
                     area.Right + static_cast<int>(right), area.Bottom + static_cast<int>(bottom)};
    };
    const TRect reported = {Number(report, "left"), Number(report, "top"),
                            Number(report, "left") + Number(report, "width"),
                            Number(report, "top") + Number(report, "height")};
    WaitUntil([&] { return frameFromX() == reported; }, 5s);
    const TRect frame = frameFromX();
    EXPECT_EQ(reported.Left, frame.Left);
    EXPECT_EQ(reported.Top, frame.Top);
    EXPECT_EQ(reported.Right, frame.Right);
    EXPECT_EQ(reported.Bottom, frame.Bottom);
}

TEST_F(GnomeShellExtension, TheTopWindowWinsAndAWindowClosingUnderThePointerIsReported) {
    ASSERT_TRUE(sink_->Own());
    session_->MovePointerTo(kMiddleX, kMiddleY);
    auto below = ShowWaylandWindow(500, 400, "Below", "example.quillmere.Below");
    ASSERT_FALSE(WaitForTitle(QStringLiteral("Below")).isEmpty());
    auto above = ShowWaylandWindow(200, 100, "Above", "example.quillmere.Above");
    ASSERT_FALSE(WaitForTitle(QStringLiteral("Above")).isEmpty());

    // The pointer rests; only the window under it goes.
    sink_->Forget();
    above.reset();
    const QVariantMap report = sink_->WaitFor([](const QVariantMap&) { return true; });
    EXPECT_EQ(Text(report, "title"), QStringLiteral("Below"));
    EXPECT_TRUE(PointerIs(report, kMiddleX, kMiddleY));
    sink_->Forget();
    below.reset();
    EXPECT_EQ(Text(sink_->WaitFor([](const QVariantMap&) { return true; }), "kind"),
              QStringLiteral("none"));
}

TEST_F(GnomeShellExtension, LongTitlesInAnyScriptArriveWhole) {
    ASSERT_TRUE(sink_->Own());
    session_->MovePointerTo(kMiddleX, kMiddleY);
    QString cyrillic;
    for (int i = 0; i < 300; ++i) {
        cyrillic += QChar(0x0410 + i % 64);
    }
    auto window = ShowWaylandWindow(300, 200, cyrillic.toStdString(), "example.quillmere.Long");
    const QVariantMap report = WaitForTitle(cyrillic);
    ASSERT_FALSE(report.isEmpty());
    EXPECT_EQ(Text(report, "title").size(), 300);
}

TEST_F(GnomeShellExtension, TellsWhetherShiftIsHeld) {
    ASSERT_TRUE(sink_->Own());
    auto window = ShowWaylandWindow(300, 200, "Shift", "example.quillmere.Shift");
    for (bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "released");
        session_->HoldShift(held);
        session_->MovePointerTo(kMiddleX, kMiddleY);
        const QVariantMap report = WaitForTitle(QStringLiteral("Shift"));
        ASSERT_FALSE(report.isEmpty());
        EXPECT_EQ(report.value(QStringLiteral("shift")).toBool(), held);
        session_->MovePointerTo(kBareX, kBareY);
        sink_->Forget();
    }
}

// Whether something was sent while nothing should be can be told without
// waiting: the shell sends in order, so anything sent before the report of
// the program's return arrives before it.
TEST_F(GnomeShellExtension, SendsNothingWhileTheProgramIsAway) {
    ASSERT_TRUE(sink_->Own());
    ASSERT_FALSE(sink_->WaitFor([](const QVariantMap&) { return true; }).isEmpty());
    sink_->Release();
    sink_->Forget();
    auto window = ShowWaylandWindow(300, 200, "Unseen", "example.quillmere.Unseen");
    session_->MovePointerTo(kMiddleX, kMiddleY);
    window.reset();
    session_->MovePointerTo(kMiddleX + 1, kMiddleY);
    ASSERT_TRUE(sink_->Own());
    const QVariantMap back =
        sink_->WaitFor([](const QVariantMap& r) { return PointerIs(r, kMiddleX + 1, kMiddleY); });
    ASSERT_FALSE(back.isEmpty());
    EXPECT_EQ(sink_->Reports().size(), 1u);
}

TEST_F(GnomeShellExtension, DisablingLeavesNothingConnectedAndEnablingReportsAgain) {
    ASSERT_TRUE(sink_->Own());
    ASSERT_FALSE(sink_->WaitFor([](const QVariantMap&) { return true; }).isEmpty());
    session_->EnableExtension(kUuid, false);
    sink_->Forget();
    auto window = ShowWaylandWindow(300, 200, "While disabled", "example.quillmere.Disabled");
    session_->MovePointerTo(kMiddleX, kMiddleY);
    window.reset();
    session_->MovePointerTo(kMiddleX, kMiddleY + 1);
    session_->EnableExtension(kUuid, true);
    const QVariantMap back =
        sink_->WaitFor([](const QVariantMap& r) { return PointerIs(r, kMiddleX, kMiddleY + 1); });
    ASSERT_FALSE(back.isEmpty());
    EXPECT_EQ(sink_->Reports().size(), 1u);
    const QVariantMap info = session_->ExtensionInfo(kUuid);
    EXPECT_EQ(info.value(QStringLiteral("state")).toInt(), 1);
    EXPECT_EQ(info.value(QStringLiteral("error")).toString(), QString());
}

}  // namespace
}  // namespace quillmere::testing
