// The binding around a compositor's part, on a D-Bus session of the test's
// own, with the compositor's connection in this process and a Wayland
// display socket this process serves.
#include "desktop/compositor_binding.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include "support/qt_private_bus.h"

namespace quillmere {
namespace {

using testing::PrivateBus;

const QString kCompositorName = QStringLiteral("org.example.TestCompositor");

// What the binding does to the part, in order.
class RecordingSide final : public CompositorSide {
  public:
    // The log belongs to the fixture, so it outlives the part and a test can still read "stop"
    // after the binding is gone. With refuse set, Start throws as a part that cannot be put in
    // would.
    explicit RecordingSide(std::vector<std::string>& log, bool refuse = false)
        : log_(log), refuse_(refuse) {}
    std::string BusName() const override { return kCompositorName.toStdString(); }
    std::string PartName() const override { return "the test's part"; }
    void Start() override {
        // Logged before the throw, so a refused start still leaves its mark and the test can see
        // that a stop follows it.
        log_.push_back("start");
        if (refuse_) {
            throw DesktopUnavailable("the part refused");
        }
    }
    void FirstReportArrived() override { log_.push_back("first report"); }
    void Stop() override { log_.push_back("stop"); }

  private:
    std::vector<std::string>& log_;
    bool refuse_;
};

// The primary output starts at 0,0, so positions read the same before and after being made
// relative to it. The pointer at 150,150 lies inside the frame, which runs from 100,100 to
// 500,400. The title serves as the id too, so a new title is also a new window.
QVariantMap Report(const QString& title) {
    return {
        {QStringLiteral("pointerX"), 150},         {QStringLiteral("pointerY"), 150},
        {QStringLiteral("primaryLeft"), 0},        {QStringLiteral("primaryTop"), 0},
        {QStringLiteral("primaryWidth"), 1280},    {QStringLiteral("primaryHeight"), 1024},
        {QStringLiteral("kind"), QStringLiteral("wayland")},
        {QStringLiteral("id"), title},             {QStringLiteral("title"), title},
        {QStringLiteral("class"), QStringLiteral("notes")},
        {QStringLiteral("left"), 100},             {QStringLiteral("top"), 100},
        {QStringLiteral("width"), 400},            {QStringLiteral("height"), 300},
    };
}

// Bus messages and timers are only handled while an event loop runs, so the wait turns one for
// about 5 ms between looks at the predicate. A predicate that already holds returns at once, and
// one that is always false makes this a plain wait of the given length. The last call tells
// success from running out of time.
bool RunUntil(const std::function<bool()>& done, int milliseconds = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// A listening socket in the folder, which stands for a Wayland display:
// its server is the process that listens.
int ServeDisplay(const std::string& folder) {
    const std::string path = folder + "/wayland-test";
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address was zeroed and one byte is held back, so the path stays null-terminated even
    // when it has to be cut.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    // A socket that could not be made is caught here as well, because bind fails on -1. The caller
    // then gets -1 and the EXPECT in DisplaySocket reports it.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 8) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// This process serves the session's display for the test's time.
class DisplaySocket {
  public:
    // The environment is how the binding learns which display to ask, as Bind passes it no path.
    // Both variables hold for the whole process and stay set afterwards, but each test's fixture
    // sets them anew before its bus starts.
    explicit DisplaySocket(const QString& folder) : fd_(ServeDisplay(folder.toStdString())) {
        EXPECT_GE(fd_, 0);
        setenv("XDG_RUNTIME_DIR", folder.toUtf8().constData(), 1);
        setenv("WAYLAND_DISPLAY", "wayland-test", 1);
    }
    ~DisplaySocket() { close(fd_); }

  private:
    int fd_ = -1;
};

class CompositorBindingTest : public ::testing::Test {
  protected:
    // The name must have an owner before Bind runs, since the binding checks it while being
    // constructed. This process owns the connection and also listens on the display socket, so
    // that check passes unless a test changes the display.
    void SetUp() override { ASSERT_TRUE(compositor_.registerService(kCompositorName)); }

    std::unique_ptr<CompositorBinding> Bind(bool refuse = false) {
        return std::make_unique<CompositorBinding>(std::make_unique<RecordingSide>(log_, refuse),
                                                   program_,
                                                   CompositorBinding::Owner::MustServeTheDisplay,
                                                   nullptr);
    }

    // The handlers capture the fixture, so a binding must not outlive it. The tests hold theirs as
    // locals, which go first.
    CompositorBinding::Handlers Recording() {
        return {.Reported = [this] { ++looks_; },
                .Gone = [this](const std::string& why) { gone_.push_back(why); },
                .Silent = [this](const std::string& why) { silent_.push_back(why); }};
    }

    // Sending only queues the call and waits for no answer, so a test has to run the event loop
    // until the effect shows.
    void Send(QDBusConnection& from, const QVariantMap& report) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QString::fromLatin1(CompositorReceiver::kBusName),
            QString::fromLatin1(CompositorReceiver::kObjectPath),
            QStringLiteral("example.quillmere.WindowReports1"), QStringLiteral("Report"));
        call << report;
        ASSERT_TRUE(from.send(call));
    }

    // The display first: the bus daemon takes its runtime folder too.
    QTemporaryDir runtime_;
    DisplaySocket display_{runtime_.path()};
    PrivateBus bus_;
    QDBusConnection program_ = bus_.Connect(QStringLiteral("program"));
    QDBusConnection compositor_ = bus_.Connect(QStringLiteral("compositor"));
    std::vector<std::string> log_;
    int looks_ = 0;
    std::vector<std::string> gone_;
    std::vector<std::string> silent_;
};

TEST_F(CompositorBindingTest, EachReportTakenMakesTheProgramLookAtOnce) {
    const auto binding = Bind();
    binding->Watch(Recording());
    QDBusConnection impostor = bus_.Connect(QStringLiteral("impostor"));
    // Were this report taken, it would count as a look too, and the count of one could not go
    // together with the title Notes below.
    Send(impostor, Report(QStringLiteral("Impostor")));
    Send(compositor_, Report(QStringLiteral("Notes")));
    ASSERT_TRUE(RunUntil([&] { return looks_ == 1; }));
    // The look finds what the report said.
    DesktopQueries& desktop = binding->Desktop();
    const HWND window = desktop.WindowFromPoint(desktop.GetCursorPos());
    EXPECT_EQ(desktop.GetWindowTextA(window, DesktopQueries::kTextCapacity), "Notes");

    Send(compositor_, Report(QStringLiteral("Later")));
    ASSERT_TRUE(RunUntil([&] { return looks_ == 2; }));
    // The part hears of the first report only once.
    EXPECT_EQ(log_, (std::vector<std::string>{"start", "first report"}));
    EXPECT_TRUE(silent_.empty());
}

TEST_F(CompositorBindingTest, APartThatSaysNothingInTimeIsToldOnceAndNeverAfterAReport) {
    {
        // The block destroys the first binding before the second is made, and that destruction is
        // what logs the stop checked after it.
        const auto binding = Bind();
        binding->Watch(Recording());
        // The wait is twice the limit, 6000 ms for the 3 s in the message, so a slow machine does
        // not fail the test.
        ASSERT_TRUE(RunUntil([&] { return !silent_.empty(); },
                             2 * static_cast<int>(CompositorBinding::kFirstReportWithin.count())));
        EXPECT_EQ(silent_.front(), "the test's part sent nothing within 3 s of the program's start");
    }
    EXPECT_EQ(log_.back(), "stop");
    silent_.clear();

    const auto binding = Bind();
    binding->Watch(Recording());
    Send(compositor_, Report(QStringLiteral("Notes")));
    ASSERT_TRUE(RunUntil([&] { return looks_ == 1; }));
    // Past the time a silent part was given, nothing more is said.
    RunUntil([] { return false; }, static_cast<int>(CompositorBinding::kFirstReportWithin.count()) + 500);
    EXPECT_TRUE(silent_.empty());
}

TEST_F(CompositorBindingTest, APartThatCannotStartLeavesNothingBehind) {
    // C++ runs no destructor for an object whose constructor threw, so the logged stop and the
    // freed bus name must both come from the constructor's own unwinding.
    EXPECT_THROW(Bind(true), DesktopUnavailable);
    EXPECT_EQ(log_, (std::vector<std::string>{"start", "stop"}));
    EXPECT_FALSE(program_.interface()
                     ->isServiceRegistered(QString::fromLatin1(CompositorReceiver::kBusName))
                     .value());
}

TEST_F(CompositorBindingTest, TakesTheCompositorOnlyFromTheDisplaysServer) {
    // The display served by another process: the compositor's name here is
    // anyone's.
    const pid_t server = fork();
    ASSERT_GE(server, 0);
    const std::string otherFolder = (runtime_.path() + QStringLiteral("/other")).toStdString();
    // The child must never return into the test: it makes its socket and sleeps until it is
    // killed. Leaving by _exit would skip the destructors it copied, among them the one that
    // removes the temporary folder.
    if (server == 0) {
        mkdir(otherFolder.c_str(), 0700);
        ServeDisplay(otherFolder);
        pause();
        _exit(0);
    }
    ASSERT_TRUE(RunUntil([&] { return access((otherFolder + "/wayland-test").c_str(), F_OK) == 0; }));
    setenv("XDG_RUNTIME_DIR", otherFolder.c_str(), 1);
    try {
        Bind();
        ADD_FAILURE() << "bound to a compositor that does not serve the display";
    } catch (const DesktopUnavailable& refused) {
        EXPECT_NE(std::string(refused.what()).find("not by the compositor that serves the Wayland display"),
                  std::string::npos)
            << refused.what();
    }
    // An empty log shows the order inside the binding: the name's owner is checked before the
    // part's Start is called.
    EXPECT_TRUE(log_.empty()) << "the part was put in";
    // The child has to live until the owner check is over. The wait then reaps it, so no zombie is
    // left for later tests.
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);

    // No display to ask at all.
    setenv("WAYLAND_DISPLAY", "wayland-nowhere", 1);
    EXPECT_THROW(Bind(), DesktopUnavailable);
    EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace quillmere
