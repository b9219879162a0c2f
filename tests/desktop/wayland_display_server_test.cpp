/*
 * Looks up the process behind a Wayland display through real Unix sockets in a temporary folder.
 * The test process listens first, then a forked child does, and that pair of parent and child also
 * serves to check which processes count as the display server. A pipe keeps the order: the child
 * writes a byte once it has called Listen, and the parent reads it before asking.
 */
#include "desktop/wayland_display_server.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace quillmere {
namespace {

namespace fs = std::filesystem;

// Gives a listening descriptor that the caller has to close, or -1 with nothing left open when
// bind or listen fails.
int Listen(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copies at most one byte less than the field holds, 107 of 108 on Linux, so the zeroed
    // address keeps its terminator.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 4) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

class WaylandDisplayServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quillmere-display-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string folder_;
};

TEST_F(WaylandDisplayServerTest, IsTheProcessThatListensOnTheDisplaysSocket) {
    const int own = Listen(folder_ + "/wayland-own");
    ASSERT_GE(own, 0);
    // A name in the runtime folder, or a whole path.
    EXPECT_EQ(WaylandDisplayServer(folder_, "wayland-own"), getpid());
    // A whole path stands by itself: the runtime folder given here plays no part.
    EXPECT_EQ(WaylandDisplayServer("/elsewhere", folder_ + "/wayland-own"), getpid());
    EXPECT_EQ(WaylandDisplayServer(folder_, "wayland-none"), std::nullopt);
    EXPECT_EQ(WaylandDisplayServer("", "wayland-own"), std::nullopt);
    close(own);

    // Another process's socket names that process, which the bus names
    // too: no name anyone may take comes into it.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The descriptor is not kept, yet it stays open, and the socket with it, for as long as
        // the child lives.
        Listen(folder_ + "/wayland-child");
        (void)!write(ready[1], "x", 1);
        // Sleeps until the parent's SIGKILL. Should a signal wake it, _exit leaves without running
        // the exit handlers inherited from the test program.
        pause();
        _exit(0);
    }
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    EXPECT_EQ(WaylandDisplayServer(folder_, "wayland-child"), child);
    EXPECT_EQ(ParentOf(child), getpid());
    // The relation goes down one step and not up: a child of the server counts, the server's
    // parent does not.
    const struct {
        const char* What;
        pid_t Process;
        pid_t Server;
        bool Is;
    } rows[] = {
        {"the server itself", child, child, true},
        {"a child of the server (KWin under its wrapper)", child, getpid(), true},
        {"the server's parent", getpid(), child, false},
        {"no process", 0, child, false},
        {"an unrelated process", 1, child, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.What);
        EXPECT_EQ(IsDisplayServerOrItsChild(row.Process, row.Server), row.Is);
    }
    kill(child, SIGKILL);
    // Collects the killed child, which would otherwise stay a zombie while the tests run on.
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
}

TEST_F(WaylandDisplayServerTest, NamesAProcesssExecutableForMessages) {
    EXPECT_EQ(ExecutableOf(getpid()), fs::read_symlink("/proc/self/exe").string());
    // No process has an executable under id 0; the answer is a word fit for a message.
    EXPECT_EQ(ExecutableOf(0), "unknown");
}

}  // namespace
}  // namespace quillmere
