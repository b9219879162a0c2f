// The KWin script and its loader in a real KWin, headless, with a stand-in
// for the program that keeps every report. What the reports say is checked
// against the X server for X11 windows and against windows of known size
// for native Wayland ones.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "child_process.h"
#include "desktop/kwin_side.h"
#include "desktop/platform_desktop.h"
#include "kwin_fake_pointer.h"
#include "kwin_session.h"
#include "window_report_receiver.h"
#include "x11_test_client.h"

namespace quillmere::testing {
namespace {

using namespace std::chrono_literals;

// The output the session is started with.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

int Int(const QVariantMap& report, const char* key) {
    return report.value(QString::fromLatin1(key)).toInt();
}

std::string Str(const QVariantMap& report, const char* key) {
    return report.value(QString::fromLatin1(key)).toString().toStdString();
}

// The frame of an X11 window as the X server and the window manager's
// _NET_FRAME_EXTENTS give it.
TRect FrameOf(TestClient& client, xcb_window_t window) {
    const TRect inside = client.InsideArea(window);
    const auto extents = client.FrameExtents(window);  // left, right, top, bottom
    return {inside.Left - static_cast<int>(extents[0]), inside.Top - static_cast<int>(extents[2]),
            inside.Right + static_cast<int>(extents[1]),
            inside.Bottom + static_cast<int>(extents[3])};
}

// WM_STATE's state, as the window manager keeps it on the client window.
std::uint32_t WmState(TestClient& client, xcb_window_t window) {
    const xcb_atom_t atom = client.Atom("WM_STATE");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        client.Raw(), xcb_get_property(client.Raw(), 0, window, atom, atom, 0, 1), nullptr);
    std::uint32_t state = 0;
    if (reply != nullptr && xcb_get_property_value_length(reply) >= 4) {
        state = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    }
    free(reply);
    return state;
}

TRect RectOf(const QVariantMap& report) {
    return {Int(report, "left"), Int(report, "top"), Int(report, "left") + Int(report, "width"),
            Int(report, "top") + Int(report, "height")};
}

bool IsScriptLoaded(QDBusConnection& bus) {
    QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
        QStringLiteral("org.kde.kwin.Scripting"), QStringLiteral("isScriptLoaded"));
    ask << QString::fromLatin1(kKWinScriptName);
    return bus.call(ask, QDBus::Block, 5000).arguments().value(0).toBool();
}

class KWinScript : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        session_ = new KWinSession();
        // Where the side writes the script for KWin to read.
        setenv("XDG_RUNTIME_DIR", session_->RuntimeDirectory().c_str(), 1);
    }
    static void TearDownTestSuite() {
        delete session_;
        session_ = nullptr;
    }

    void SetUp() override {
        receiver_ = std::make_unique<WindowReportReceiver>(session_->SessionAddress());
        pointer_ = std::make_unique<KWinFakePointer>(session_->WaylandSocket());
        x_ = std::make_unique<TestClient>(session_->XDisplay());
        // Every test starts with the pointer on the bare desktop.
        pointer_->MoveTo(kScreenWidth - 2, kScreenHeight - 2);
    }

    // KWin 6 no longer tells scripts an X11 window's id; the program finds
    // it through XWayland.
    static int X11IdAsTold(xcb_window_t window) {
        return session_->MajorVersion() >= 6 ? 0 : static_cast<int>(window);
    }

    void TearDown() override {
        if (side_) {
            side_->Stop();
        }
        side_.reset();
        waylandWindows_.clear();
        x_.reset();
        pointer_.reset();
        receiver_.reset();
    }

    // Loads the script and returns the report it sends at start.
    QVariantMap StartScript() {
        side_ = MakeKWinSide(receiver_->Bus());
        const std::size_t before = receiver_->Reports().size();
        side_->Start();
        EXPECT_TRUE(receiver_->WaitFor([&] { return receiver_->Reports().size() > before; }))
            << session_->Log();
        return receiver_->Reports().empty() ? QVariantMap{} : receiver_->Reports()[before];
    }

    // Moves the pointer and returns the report that follows; empty when
    // none does.
    QVariantMap MoveTo(int x, int y) {
        const std::size_t before = receiver_->Reports().size();
        pointer_->MoveTo(x, y);
        receiver_->Settle();
        if (receiver_->Reports().size() == before) {
            return {};
        }
        return receiver_->Reports().back();
    }

    // Moves to the point and on down a pixel at a time until the window with
    // this title is told: KWin 6 finds an X11 window under the pointer only
    // once XWayland has shown it, which no script hears of. The last
    // report, or none when the window never came.
    QVariantMap MoveOnto(int x, int y, const std::string& title) {
        QVariantMap told;
        int step = 0;
        WaitUntil([&] {
            const QVariantMap report = MoveTo(x, y + step++);
            told = report.isEmpty() ? told : report;
            return Str(told, "title") == title;
        });
        return told;
    }

    // A native Wayland window of the given inside size, placed by KWin;
    // with reports, its process stands for the program.
    ChildProcess& OpenWaylandWindow(const std::string& title, int width, int height, bool decorated,
                                    bool reports = false) {
        std::vector<std::string> command{QUILLMERE_WAYLAND_TEST_WINDOW, title,
                                         std::to_string(width), std::to_string(height)};
        if (!decorated) {
            command.push_back("undecorated");
        }
        if (reports) {
            command.push_back("reports");
        }
        std::vector<std::string> environment = session_->ClientEnvironment();
        environment.push_back("DISPLAY");
        auto& window = *waylandWindows_.emplace_back(
            std::make_unique<ChildProcess>(command, environment, true));
        EXPECT_TRUE(WaitUntil([&] { return window.Stdout().find("shown") != std::string::npos; }))
            << window.Stderr();
        return window;
    }

    xcb_window_t OpenX11Window(TRect area, const std::string& title) {
        const xcb_window_t window = x_->CreateManaged(area, title, "QuillmereTest");
        x_->Sync();
        return window;
    }

    static KWinSession* session_;
    std::unique_ptr<WindowReportReceiver> receiver_;
    std::unique_ptr<KWinFakePointer> pointer_;
    std::unique_ptr<TestClient> x_;
    std::unique_ptr<CompositorSide> side_;
    std::vector<std::unique_ptr<ChildProcess>> waylandWindows_;
};

KWinSession* KWinScript::session_ = nullptr;

// The folders the side has left in the runtime folder.
std::vector<std::string> ScriptFolders(const std::string& runtime) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(runtime)) {
        if (entry.path().filename().string().rfind("quillmere-kwin-", 0) == 0) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

// The titles a stand-in program in a process of its own has been told, in
// order, from its "report TITLE" lines.
std::vector<std::string> ToldTitles(ChildProcess& program) {
    std::vector<std::string> titles;
    const std::string out = program.Stdout();
    for (std::size_t at = out.find("report "); at != std::string::npos;
         at = out.find("report ", at + 1)) {
        const std::size_t end = out.find('\n', at);
        if (end == std::string::npos) {
            break;
        }
        titles.push_back(out.substr(at + 7, end - at - 7));
    }
    return titles;
}

TEST_F(KWinScript, ReportsOnceAtStartWithThePointerAndThePrimaryOutput) {
    const QVariantMap report = StartScript();
    EXPECT_EQ(Str(report, "kind"), "none");
    EXPECT_EQ(Int(report, "pointerX"), kScreenWidth - 2);
    EXPECT_EQ(Int(report, "pointerY"), kScreenHeight - 2);
    EXPECT_EQ(RectOf(QVariantMap{{"left", report["primaryLeft"]},
                                 {"top", report["primaryTop"]},
                                 {"width", report["primaryWidth"]},
                                 {"height", report["primaryHeight"]}}),
              (TRect{0, 0, kScreenWidth, kScreenHeight}));
    EXPECT_FALSE(report.contains("id"));
}

TEST_F(KWinScript, DescribesAnX11WindowAsTheXServerSeesIt) {
    const xcb_window_t window = OpenX11Window({100, 150, 500, 450}, "Quillmere X11 window");
    StartScript();
    const TRect frame = FrameOf(*x_, window);
    // The server-side title bar belongs to the frame a person sees.
    ASSERT_LT(frame.Top, x_->InsideArea(window).Top);

    const QVariantMap report = MoveTo(frame.Left + 10, frame.Top + 5);
    EXPECT_EQ(Str(report, "kind"), "x11");
    EXPECT_EQ(Int(report, "x11Window"), X11IdAsTold(window));
    EXPECT_EQ(RectOf(report), frame);
    EXPECT_EQ(Str(report, "title"), "Quillmere X11 window");
    // KWin 5 gives the class in lower case, KWin 6 as the client set it.
    EXPECT_EQ(QString::fromStdString(Str(report, "class")).toLower(), "quillmeretest");
    EXPECT_FALSE(Str(report, "id").empty());
    EXPECT_EQ(Int(report, "pointerX"), frame.Left + 10);

    // The frame's last pixel is on it, the next one is not.
    EXPECT_TRUE(MoveTo(frame.Right - 1, frame.Bottom - 1).isEmpty());
    EXPECT_EQ(Str(MoveTo(frame.Right, frame.Bottom - 1), "kind"), "none");
}

TEST_F(KWinScript, DescribesANativeWaylandWindowOfKnownSize) {
    struct Case {
        const char* title;
        bool decorated;
    };
    // KWin draws the same frame on X11 and Wayland windows; an X11 window
    // tells its edges through _NET_FRAME_EXTENTS: left, right, top, bottom.
    const xcb_window_t x11 = OpenX11Window({10, 40, 110, 140}, "Frame yardstick");
    const std::array<std::uint32_t, 4> extents = x_->FrameExtents(x11);
    const int across = static_cast<int>(extents[0] + extents[1]);
    const int down = static_cast<int>(extents[2] + extents[3]);
    ASSERT_GT(extents[2], 0u);
    StartScript();
    for (const Case& c :
         {Case{"Bare Wayland window", false}, Case{"Framed Wayland window", true}}) {
        SCOPED_TRACE(c.title);
        OpenWaylandWindow(c.title, 333, 222, c.decorated);
        // KWin centres new windows on the free screen; the middle is on it.
        const QVariantMap report = MoveTo(kScreenWidth / 2, kScreenHeight / 2);
        EXPECT_EQ(Str(report, "kind"), "wayland");
        EXPECT_EQ(Str(report, "title"), c.title);
        EXPECT_EQ(Int(report, "x11Window"), 0);
        EXPECT_EQ(Int(report, "width"), 333 + (c.decorated ? across : 0));
        EXPECT_EQ(Int(report, "height"), 222 + (c.decorated ? down : 0));
        // The rectangle is where KWin finds the window under the pointer.
        const TRect frame = RectOf(report);
        EXPECT_TRUE(MoveTo(frame.Left, frame.Top).isEmpty());
        EXPECT_NE(Str(MoveTo(frame.Left - 1, frame.Top), "title"), c.title);
        waylandWindows_.clear();
    }
}

TEST_F(KWinScript, ReportsOnlyWhenTheWindowUnderThePointerChanges) {
    const xcb_window_t left = OpenX11Window({100, 100, 400, 400}, "Left");
    OpenX11Window({600, 100, 900, 400}, "Right");
    StartScript();
    const TRect frame = FrameOf(*x_, left);
    const std::size_t before = receiver_->Reports().size();
    MoveTo(frame.Left + 5, frame.Top + 5);
    for (int step = 1; step <= 20; ++step) {
        MoveTo(frame.Left + 5 + step * 10, frame.Top + 5 + step * 10);
    }
    MoveTo(700, 200);
    MoveTo(200, 200);
    ASSERT_EQ(receiver_->Reports().size(), before + 3);
    EXPECT_EQ(Str(receiver_->Reports()[before], "title"), "Left");
    EXPECT_EQ(Str(receiver_->Reports()[before + 1], "title"), "Right");
    EXPECT_EQ(Str(receiver_->Reports()[before + 2], "title"), "Left");
    EXPECT_EQ(Str(receiver_->Reports()[before], "id"), Str(receiver_->Reports()[before + 2], "id"));
}

TEST_F(KWinScript, TheTopMostShownWindowDecides) {
    const xcb_window_t below = OpenX11Window({200, 200, 600, 600}, "Below");
    const xcb_window_t above = OpenX11Window({300, 300, 700, 700}, "Above");
    StartScript();
    ASSERT_EQ(Str(MoveOnto(400, 400, "Above"), "title"), "Above");

    // Minimised, it no longer counts.
    xcb_client_message_event_t iconify{};
    iconify.response_type = XCB_CLIENT_MESSAGE;
    iconify.format = 32;
    iconify.window = above;
    iconify.type = x_->Atom("WM_CHANGE_STATE");
    iconify.data.data32[0] = 3;  // IconicState
    xcb_send_event(x_->Raw(), 0, x_->Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&iconify));
    x_->Sync();
    // KWin marks the window iconic once it has minimised it.
    ASSERT_TRUE(WaitUntil([&] { return WmState(*x_, above) == 3; }));
    EXPECT_EQ(Str(MoveTo(401, 399), "title"), "Below");
    EXPECT_EQ(Int(receiver_->Reports().back(), "x11Window"), X11IdAsTold(below));
}

TEST_F(KWinScript, AWindowAboveIsFoundWhereverThePointerEntersItAndAWindowMovedUnderItToo) {
    OpenX11Window({100, 100, 700, 700}, "Large below");
    const xcb_window_t small = OpenX11Window({300, 300, 500, 500}, "Small above");
    StartScript();
    const TRect frame = FrameOf(*x_, small);
    EXPECT_EQ(Str(MoveTo(150, 150), "title"), "Large below");
    // In small steps within the large window, into the small one and out.
    std::vector<std::string> titles;
    for (int step = 0; step <= 40; ++step) {
        const QVariantMap report = MoveTo(150 + step * 10, 150 + step * 10);
        if (!report.isEmpty()) {
            titles.push_back(Str(report, "title"));
        }
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Small above", "Large below"}));
    EXPECT_EQ(Str(MoveTo(frame.Left + 1, frame.Top + 1), "title"), "Small above");

    // Moved away from under the resting pointer, then back under it.
    const std::size_t before = receiver_->Reports().size();
    x_->Move(small, 800, 800);
    ASSERT_TRUE(receiver_->WaitFor([&] { return receiver_->Reports().size() > before; }));
    EXPECT_EQ(Str(receiver_->Reports().back(), "title"), "Large below");
    const std::size_t away = receiver_->Reports().size();
    x_->Move(small, frame.Left - 20, frame.Top - 20);
    ASSERT_TRUE(receiver_->WaitFor([&] { return receiver_->Reports().size() > away; }));
    EXPECT_EQ(Str(receiver_->Reports().back(), "title"), "Small above");
}

TEST_F(KWinScript, AWindowClosingUnderTheRestingPointerGivesWayToTheOneBelow) {
    OpenX11Window({200, 200, 600, 600}, "Stays");
    const xcb_window_t closing = OpenX11Window({300, 300, 700, 700}, "Closes");
    StartScript();
    const QVariantMap over = MoveOnto(400, 400, "Closes");
    ASSERT_EQ(Str(over, "title"), "Closes");
    const int y = Int(over, "pointerY");

    const QVariantMap next = [&] {
        const std::size_t before = receiver_->Reports().size();
        x_->Destroy(closing);
        x_->Sync();
        receiver_->WaitFor([&] { return receiver_->Reports().size() > before; });
        return receiver_->Reports().size() > before ? receiver_->Reports()[before] : QVariantMap{};
    }();
    EXPECT_EQ(Str(next, "title"), "Stays");
    EXPECT_EQ(Int(next, "pointerY"), y);
    // The program looks anew only where the pointer has moved: the next
    // move is told too, though the window stays; the one after is not.
    EXPECT_EQ(Int(MoveTo(401, y), "pointerX"), 401);
    EXPECT_TRUE(MoveTo(402, y).isEmpty());
}

TEST_F(KWinScript, CarriesTitlesWholeUpToAKilobyteAndNeverSplitsACharacter) {
    const std::string letter = "Ж";                // two bytes in UTF-8, one UTF-16 unit
    const std::string emoji = "\xF0\x9F\x98\x80";  // a surrogate pair in UTF-16
    struct Case {
        std::string title;
        std::string expected;
    };
    auto repeat = [](const std::string& unit, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) {
            text += unit;
        }
        return text;
    };
    const Case cases[] = {
        {repeat(letter, 300), repeat(letter, 300)},
        {repeat(letter, 3000), repeat(letter, 1024)},
        // The 1024th unit would be the first half of a pair: it goes too.
        {repeat(letter, 1023) + repeat(emoji, 10), repeat(letter, 1023)},
    };
    StartScript();
    for (const Case& c : cases) {
        // A Wayland window has its title before it is shown.
        OpenWaylandWindow(c.title, 200, 100, true);
        const std::string title = Str(MoveTo(kScreenWidth / 2, kScreenHeight / 2), "title");
        // Compared whole, but only the sizes printed.
        EXPECT_TRUE(title == c.expected) << "sent " << c.title.size() << " bytes, got "
                                         << title.size() << ", wanted " << c.expected.size();
        waylandWindows_.clear();
        MoveTo(5, 5);
    }
}

TEST_F(KWinScript, KeepsTheProgramsOwnWaylandWindowsAboveAndNoOther) {
    // The program, in a process of its own with its window and its
    // connection: the bus tells the script which process that is.
    ChildProcess& program = OpenWaylandWindow("Own window", 300, 200, true, true);
    ASSERT_TRUE(WaitUntil([&] { return program.Stdout().find("bus :") != std::string::npos; }));
    const std::string out = program.Stdout();
    const std::size_t name = out.find("bus :") + 4;
    const std::string uniqueName = out.substr(name, out.find('\n', name) - name);
    // An X11 window cannot pass for the program by naming its process.
    const xcb_window_t impostor = OpenX11Window({20, 20, 220, 220}, "Impostor");
    const uint32_t pidValue = static_cast<uint32_t>(program.Pid());
    x_->SetProperty(impostor, "_NET_WM_PID", "CARDINAL", 32,
                    std::string(reinterpret_cast<const char*>(&pidValue), 4));
    side_ = MakeKWinSideReportingTo(receiver_->Bus(), uniqueName);
    side_->Start();
    ASSERT_TRUE(WaitUntil([&] { return !ToldTitles(program).empty(); })) << session_->Log();
    // Nothing reaches the connection that loaded the script.
    receiver_->Settle();
    EXPECT_TRUE(receiver_->Reports().empty());

    // A window opened later, over the middle of the screen where KWin put
    // the program's, stays below it; so does one of X11.
    OpenWaylandWindow("Later window", 500, 400, true);
    pointer_->MoveTo(kScreenWidth / 2, kScreenHeight / 2);
    ASSERT_TRUE(WaitUntil([&] { return ToldTitles(program).back() == "Own window"; }))
        << ToldTitles(program).back();
    OpenX11Window({30, 30, 230, 230}, "Later X11 window");
    // KWin 6 finds an X11 window under the pointer only once XWayland has
    // shown it, which no script hears of: the pointer goes on moving.
    int step = 0;
    EXPECT_TRUE(WaitUntil([&] {
        pointer_->MoveTo(40, 60 + step++ % 20);
        return ToldTitles(program).back() == "Later X11 window";
    })) << ToldTitles(program).back();
}

TEST_F(KWinScript, NoOtherConnectionHearsItNotEvenOneThatTakesTheProgramsName) {
    const xcb_window_t left = OpenX11Window({100, 100, 400, 400}, "Left");
    OpenX11Window({600, 100, 900, 400}, "Right");
    // Waits for the program's name, and gets it as soon as the program lets
    // it go.
    WindowReportReceiver impostor(session_->SessionAddress(), WindowReportReceiver::Name::Queued);
    StartScript();
    const TRect frame = FrameOf(*x_, left);
    EXPECT_EQ(Str(MoveTo(frame.Left + 5, frame.Top + 5), "title"), "Left");

    receiver_->Bus().interface()->unregisterService(QStringLiteral("example.quillmere.Quillmere"));
    ASSERT_TRUE(impostor.WaitFor([&] { return impostor.OwnsName(); }));
    EXPECT_EQ(Str(MoveTo(700, 200), "title"), "Right");
    EXPECT_EQ(Str(MoveTo(200, 200), "title"), "Left");
    impostor.Settle();
    EXPECT_TRUE(impostor.Reports().empty());
}

TEST_F(KWinScript, TheScriptFileIsGoneOnceKWinHasReadItAndLeftoverFoldersWithIt) {
    // A folder left by a run that was killed before KWin read its script.
    const std::string leftover = session_->RuntimeDirectory() + "/quillmere-kwin-Ab3dE9";
    std::filesystem::create_directories(leftover);
    std::ofstream(leftover + "/window-reports.js") << "print('left over');\n";
    StartScript();
    side_->FirstReportArrived();
    EXPECT_TRUE(ScriptFolders(session_->RuntimeDirectory()).empty());
    EXPECT_TRUE(IsScriptLoaded(receiver_->Bus()));
}

TEST_F(KWinScript, StopUnloadsByNameAndMayBeCalledTwice) {
    StartScript();
    EXPECT_TRUE(IsScriptLoaded(receiver_->Bus()));
    side_->Stop();
    EXPECT_FALSE(IsScriptLoaded(receiver_->Bus()));
    side_->Stop();
    EXPECT_FALSE(IsScriptLoaded(receiver_->Bus()));
    // Gone, it reports no more.
    const std::size_t before = receiver_->Reports().size();
    MoveTo(10, 10);
    MoveTo(kScreenWidth - 10, kScreenHeight - 10);
    EXPECT_EQ(receiver_->Reports().size(), before);
}

TEST_F(KWinScript, ALeftoverFromAKilledRunIsReplacedAndHeardByNoOne) {
    OpenX11Window({100, 100, 400, 400}, "Somewhere");
    // A run that was killed: its connection is gone, its script is left
    // in KWin, addressing a unique name that nobody can own again.
    auto killed = std::make_unique<WindowReportReceiver>(session_->SessionAddress(),
                                                         WindowReportReceiver::Name::NotOwned);
    auto leftover = MakeKWinSide(killed->Bus());
    leftover->Start();
    ASSERT_TRUE(killed->WaitFor([&] { return !killed->Reports().empty(); }));
    killed.reset();
    // Heard by no one meanwhile, not even by the owner of the program's name.
    const std::size_t before = receiver_->Reports().size();
    MoveTo(200, 200);
    MoveTo(kScreenWidth - 5, kScreenHeight - 5);
    EXPECT_EQ(receiver_->Reports().size(), before);

    StartScript();
    EXPECT_TRUE(IsScriptLoaded(receiver_->Bus()));
    // One script runs: one report per change, not two.
    const std::size_t started = receiver_->Reports().size();
    MoveTo(200, 200);
    MoveTo(kScreenWidth - 5, kScreenHeight - 5);
    EXPECT_EQ(receiver_->Reports().size(), started + 2);
}

TEST_F(KWinScript, StartFailsWithOneLineWhereItCannotLoad) {
    const std::string folder = session_->RuntimeDirectory() + "/elsewhere";
    std::filesystem::create_directories(folder);
    // A runtime folder that others may change.
    const std::string shared = folder + "/shared";
    std::filesystem::create_directories(shared);
    chmod(shared.c_str(), 0777);
    // A bus on which no KWin runs.
    const std::string emptyBus = "unix:path=" + folder + "/bus";
    ChildProcess daemon(
        {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + emptyBus}, {});
    ASSERT_TRUE(WaitUntil([&] { return access((folder + "/bus").c_str(), F_OK) == 0; }));
    QDBusConnection elsewhere =
        QDBusConnection::connectToBus(QString::fromStdString(emptyBus), "no-kwin");

    struct Case {
        const char* what;
        QDBusConnection* bus;
        const char* runtime;  // XDG_RUNTIME_DIR, or nothing for none
    };
    const std::string own = session_->RuntimeDirectory();
    QDBusConnection& bus = receiver_->Bus();
    const Case cases[] = {
        {"no runtime folder", &bus, nullptr},
        {"a runtime folder others may change", &bus, shared.c_str()},
        {"a runtime folder that is not there", &bus, "/nonexistent/run"},
        {"no KWin", &elsewhere, own.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.runtime != nullptr) {
            setenv("XDG_RUNTIME_DIR", c.runtime, 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
        auto side = MakeKWinSide(*c.bus);
        try {
            side->Start();
            ADD_FAILURE() << "started";
        } catch (const DesktopUnavailable& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
            EXPECT_EQ(message.rfind("KWin: ", 0), 0u) << message;
        }
        side->Stop();
        EXPECT_FALSE(IsScriptLoaded(bus));
        EXPECT_TRUE(ScriptFolders(own).empty());
        EXPECT_TRUE(ScriptFolders(shared).empty());
    }
    setenv("XDG_RUNTIME_DIR", own.c_str(), 1);
    QDBusConnection::disconnectFromBus("no-kwin");
}

}  // namespace
}  // namespace quillmere::testing
