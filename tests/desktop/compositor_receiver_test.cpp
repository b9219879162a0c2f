/*
 * Checks how CompositorReceiver takes window reports over D-Bus, on a private bus where program,
 * compositor and impostors are separate connections of this process. Constructing a receiver
 * claims the program's bus name and checks who owns the compositor's, and throws
 * DesktopUnavailable if either fails. After that a well-formed Report call from that owner reaches
 * one handler as a CompositorReport, and the owner's departure reaches the other. The compositor's
 * name must therefore be registered before a receiver starts. Sending does not wait, so a test
 * makes a round trip on the sender's own connection before it looks at what arrived.
 */
#include "desktop/compositor_receiver.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>

#include "support/qt_private_bus.h"

namespace quillmere {
namespace {

using testing::PrivateBus;

const QString kCompositorName = QStringLiteral("org.example.TestCompositor");

QDBusMessage Call(const QString& method) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(CompositorReceiver::kBusName),
                                       QString::fromLatin1(CompositorReceiver::kObjectPath),
                                       QStringLiteral("example.quillmere.WindowReports1"), method);
    // The bus must not try to launch a service when nobody owns the name; the call then simply
    // fails.
    call.setAutoStartService(false);
    return call;
}

// The assertion covers only the queueing of the message. Whether the receiver took it shows after
// a round trip.
void SendReport(QDBusConnection& from, const QVariantMap& report) {
    QDBusMessage call = Call(QStringLiteral("Report"));
    call << report;
    call.setDelayedReply(false);
    ASSERT_TRUE(from.send(call));
}

// Runs the event loop until the predicate holds or ten seconds have passed.
bool RunUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer check;
    QTimer deadline;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    check.start(1);
    deadline.start(10000);
    if (!done()) {
        loop.exec();
    }
    return done();
}

// A round trip to the receiver's object over the same connection. A bus
// keeps one sender's messages in order, and Qt hands the calls to one
// object to its thread in order, so once the answer is back every earlier
// report of that sender has been handled. (Peer.Ping would not do: Qt
// answers it without the object's thread.)
bool RoundTrip(QDBusConnection& from) {
    QDBusMessage ping = QDBusMessage::createMethodCall(
        QString::fromLatin1(CompositorReceiver::kBusName),
        QString::fromLatin1(CompositorReceiver::kObjectPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    ping << QStringLiteral("example.quillmere.WindowReports1");
    // The call must not block: the receiver's object lives in this process and needs the event
    // loop to answer, so a blocking call would hold up its own reply.
    QDBusPendingCallWatcher watcher(from.asyncCall(ping));
    // An error reply also finishes the watcher, so it is ruled out separately; otherwise an absent
    // receiver would look like one that had handled everything.
    return RunUntil([&] { return watcher.isFinished(); }) && !watcher.isError();
}

// A complete report that tests spoil or vary one key at a time. The frame comes as a corner and a
// size, so 1300 + 400 and 200 + 300 give the right and bottom edges 1700 and 500. pointerY is a
// double among integers, so both kinds of number pass in every good report.
QVariantMap GoodReport() {
    return {
        {QStringLiteral("pointerX"), 1400},
        {QStringLiteral("pointerY"), 300.0},
        {QStringLiteral("primaryLeft"), 1280},
        {QStringLiteral("primaryTop"), 0},
        {QStringLiteral("primaryWidth"), 1920},
        {QStringLiteral("primaryHeight"), 1080},
        {QStringLiteral("kind"), QStringLiteral("wayland")},
        {QStringLiteral("id"), QStringLiteral("{5e8c}")},
        {QStringLiteral("title"), QStringLiteral("Notes")},
        {QStringLiteral("class"), QStringLiteral("notes")},
        {QStringLiteral("left"), 1300},
        {QStringLiteral("top"), 200},
        {QStringLiteral("width"), 400},
        {QStringLiteral("height"), 300},
    };
}

class CompositorReceiverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(compositor_.isConnected());
        ASSERT_TRUE(compositor_.registerService(kCompositorName));
    }

    // The compositor's connection is this process's, so this process is
    // the display's server unless the test says otherwise.
    std::unique_ptr<CompositorReceiver> StartReceiver(
        std::optional<pid_t> displayServer = getpid()) {
        // Both handlers write into the fixture, so a receiver must be gone before it. The tests
        // keep theirs as locals, which sees to that.
        return std::make_unique<CompositorReceiver>(
            program_, kCompositorName, displayServer,
            [this](const CompositorReport& report) { reports_.push_back(report); },
            [this](const std::string& message) { goneMessages_.push_back(message); });
    }

    PrivateBus bus_;
    QDBusConnection program_ = bus_.Connect(QStringLiteral("program"));
    QDBusConnection compositor_ = bus_.Connect(QStringLiteral("compositor"));
    std::vector<CompositorReport> reports_;
    std::vector<std::string> goneMessages_;
};

TEST_F(CompositorReceiverTest, TakesReportsOnlyFromTheCompositorsOwner) {
    const auto receiver = StartReceiver();
    QDBusConnection impostor = bus_.Connect(QStringLiteral("impostor"));
    SendReport(impostor, GoodReport());
    // Order holds per sender, so the round trip has to use the impostor's connection. One from the
    // compositor could overtake the report and make the empty list prove nothing.
    ASSERT_TRUE(RoundTrip(impostor));
    EXPECT_TRUE(reports_.empty());

    SendReport(compositor_, GoodReport());
    ASSERT_TRUE(RoundTrip(compositor_));
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].Title, "Notes");
    EXPECT_EQ(reports_[0].Frame, (TRect{1300, 200, 1700, 500}));
}

TEST_F(CompositorReceiverTest, NumbersOfEveryIntegerWidthAndDoublesArrive) {
    const auto receiver = StartReceiver();
    QVariantMap report = GoodReport();
    // Each C++ type here travels as a D-Bus type of its own, and the receiver has to accept them
    // all for a position or a size. The values differ little from the good report, so a field that
    // was dropped or misread shows up in the rectangles.
    report[QStringLiteral("pointerX")] = QVariant::fromValue(uint(1401));
    report[QStringLiteral("pointerY")] = 300.6;
    report[QStringLiteral("primaryWidth")] = QVariant::fromValue(qulonglong(1920));
    report[QStringLiteral("primaryHeight")] = QVariant::fromValue(qlonglong(1080));
    report[QStringLiteral("left")] = QVariant::fromValue(short(1300));
    report[QStringLiteral("top")] = QVariant::fromValue(uchar(200));
    report[QStringLiteral("width")] = QVariant::fromValue(ushort(400));
    report[QStringLiteral("shift")] = true;
    SendReport(compositor_, report);
    ASSERT_TRUE(RoundTrip(compositor_));
    ASSERT_EQ(reports_.size(), 1u);
    // 300.6 becomes 301: fractions are rounded, not cut off.
    EXPECT_EQ(reports_[0].Pointer, (TPoint{1401, 301}));
    EXPECT_EQ(reports_[0].Primary, (TRect{1280, 0, 3200, 1080}));
    EXPECT_EQ(reports_[0].Frame, (TRect{1300, 200, 1700, 500}));
    // Shift is optional in a report, and an unset one would not equal true, so this checks that it
    // arrived as well as its value.
    EXPECT_EQ(reports_[0].Shift, true);
}

TEST_F(CompositorReceiverTest, DropsMalformedReportsAndKeepsServing) {
    const auto receiver = StartReceiver();
    // Each row spoils one key of a good report, so each fault has to be enough on its own. Numbers
    // sent as text, in a list or in a second variant are not converted. The height is 2 to the
    // power 63, beyond any signed 64-bit number, and the left edge is not a number at all.
    const struct {
        const char* Key;
        QVariant Value;
    } rows[] = {
        {"pointerX", QStringLiteral("1400")},
        {"pointerY", QVariant::fromValue(QDBusVariant(300))},
        {"width", QVariant::fromValue(QStringList{QStringLiteral("400")})},
        {"height", QVariant::fromValue(qulonglong(1) << 63)},
        {"left", qQNaN()},
        {"title", 5},
        {"kind", QStringLiteral("mir")},
    };
    for (const auto& row : rows) {
        QVariantMap report = GoodReport();
        report[QString::fromLatin1(row.Key)] = row.Value;
        SendReport(compositor_, report);
    }
    // Not a{sv} at all: Qt answers with an error, the receiver sees nothing.
    QDBusMessage wrongSignature = Call(QStringLiteral("Report"));
    wrongSignature << QStringLiteral("pointerX=1");
    compositor_.send(wrongSignature);
    // An empty map has the right signature but lacks the required keys, so it is for the receiver
    // to drop.
    SendReport(compositor_, QVariantMap());

    // One round trip covers all nine calls, as they came from one connection. Its answer also
    // shows that the receiver is still serving.
    ASSERT_TRUE(RoundTrip(compositor_));
    EXPECT_TRUE(reports_.empty());
    // A bad report must not be mistaken for the compositor's departure.
    EXPECT_TRUE(goneMessages_.empty());
}

TEST_F(CompositorReceiverTest, ASecondProgramIsRefusedItsName) {
    const auto first = StartReceiver();
    // D-Bus names belong to connections, so the rival needs its own: the first connection already
    // owns the name and would not be refused.
    QDBusConnection second = bus_.Connect(QStringLiteral("second"));
    try {
        CompositorReceiver receiver(second, kCompositorName, getpid(),
                                    [](const CompositorReport&) {}, {});
        FAIL() << "a second receiver started";
    } catch (const DesktopUnavailable& refused) {
        EXPECT_NE(std::string(refused.what()).find("another Quillmere"), std::string::npos)
            << refused.what();
    }
    // The first one still serves.
    SendReport(compositor_, GoodReport());
    ASSERT_TRUE(RoundTrip(compositor_));
    EXPECT_EQ(reports_.size(), 1u);
}

TEST_F(CompositorReceiverTest, ACompositorThatIsNotThereIsRefusedAtStart) {
    // SetUp registered the name, so it is given up again to leave the compositor without an owner.
    ASSERT_TRUE(compositor_.unregisterService(kCompositorName));
    EXPECT_THROW(StartReceiver(), DesktopUnavailable);
    // Nothing of the refused receiver stays on the bus.
    EXPECT_FALSE(program_.interface()
                     ->isServiceRegistered(QString::fromLatin1(CompositorReceiver::kBusName))
                     .value());
}

TEST_F(CompositorReceiverTest, TellsOnceWhenTheCompositorLeaves) {
    const auto receiver = StartReceiver();
    ASSERT_TRUE(compositor_.unregisterService(kCompositorName));
    // The loss of the name reaches the receiver as a signal from the bus, so it takes a turn of
    // the event loop to be seen.
    ASSERT_TRUE(RunUntil([&] { return !goneMessages_.empty(); }));
    EXPECT_NE(goneMessages_[0].find(kCompositorName.toStdString()), std::string::npos)
        << goneMessages_[0];

    // A compositor that comes back has not loaded the reporting part.
    QDBusConnection successor = bus_.Connect(QStringLiteral("successor"));
    ASSERT_TRUE(successor.registerService(kCompositorName));
    SendReport(successor, GoodReport());
    // The round trip succeeds because the receiver's object is still on the bus. The empty list
    // therefore means that the report was turned away, not that nobody was there to get it.
    ASSERT_TRUE(RoundTrip(successor));
    EXPECT_TRUE(reports_.empty());
    EXPECT_EQ(goneMessages_.size(), 1u);
}

// Any client may take a compositor's name while it is free; the process
// that serves the Wayland display cannot be stood in for.
TEST_F(CompositorReceiverTest, ANameHeldByAnyoneButTheDisplaysServerIsRefusedWithItsHolder) {
    // A process that is neither this one nor its parent: a child of ours.
    const pid_t server = fork();
    ASSERT_GE(server, 0);
    // The child only lends its process id. It sleeps until killed and leaves by _exit, so it never
    // runs the fixture's destructors on the bus connections it copied.
    if (server == 0) {
        pause();
        _exit(0);
    }
    try {
        // The name is held by this process while the display's server is said to be the child, so
        // the two ids differ and the start has to fail.
        StartReceiver(server);
        ADD_FAILURE() << "a squatter's name was taken for the compositor's";
    } catch (const DesktopUnavailable& refused) {
        const std::string message = refused.what();
        EXPECT_NE(message.find("process " + std::to_string(getpid())), std::string::npos)
            << message;
        EXPECT_NE(message.find("process " + std::to_string(server)), std::string::npos)
            << message;
        // The message must stay on one line, even though it names both processes.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    // Killed only after the checks, so that the id given to the receiver belonged to a living
    // process throughout.
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    EXPECT_FALSE(program_.interface()
                     ->isServiceRegistered(QString::fromLatin1(CompositorReceiver::kBusName))
                     .value());

    // A stand-in compositor in a test is taken unchecked.
    const auto receiver = StartReceiver(std::nullopt);
    SendReport(compositor_, GoodReport());
    ASSERT_TRUE(RoundTrip(compositor_));
    EXPECT_EQ(reports_.size(), 1u);
}

}  // namespace
}  // namespace quillmere
