// The program in a headless GNOME Shell of the test's own, as a user meets
// it: installing the extension, and logging in again.
#include <memory>
#include <string>

#include <QCoreApplication>
#include <gtest/gtest.h>

#include "child_process.h"
#include "gnome_shell_session.h"
#include "report_sink.h"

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

}  // namespace
}  // namespace quillmere::testing

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
