/*
 * Checks on a real file system that a private runtime file gets a fresh folder of its own, that
 * runtime folders others could alter are refused, and that folders left by killed runs are
 * cleared. The fixture gives each test an empty temporary tree, in which Folder sets exact modes
 * and owners. Cases with a foreign owner give folders away with chown, which on Linux takes root's
 * privilege, so the tests that use them fail for an ordinary user.
 */
#include "desktop/private_runtime_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "desktop/platform_desktop.h"

namespace quillmere {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a match with non-empty text also shows
// that the file exists.
std::string Read(const std::string& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A temporary tree whose folders the test may set up as it likes.
class PrivateRuntimeFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's in place, so the pattern has to be a
        // mutable string, and it is copied to top_ only afterwards.
        std::string pattern = (fs::temp_directory_path() / "quillmere-runtime-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        top_ = pattern;
    }
    void TearDown() override { fs::remove_all(top_); }

    // A folder below the top with the mode and owner given.
    std::string Folder(const std::string& name, mode_t mode, uid_t owner = getuid()) {
        const std::string path = top_ + "/" + name;
        fs::create_directories(path);
        // The mode is set after creation because the umask would cut bits from a new folder's
        // mode; chmod also sets the sticky bit of a mode such as 01777. A folder that exists
        // already just takes the new mode.
        chmod(path.c_str(), mode);
        if (owner != getuid()) {
            // EXPECT, since ASSERT cannot be used in a method that returns a value.
            EXPECT_EQ(chown(path.c_str(), owner, owner), 0);
        }
        return path;
    }

    std::string top_;
};

TEST_F(PrivateRuntimeFileTest, WritesAFileOnlyThisUserCanChangeAndRemovesItsFolder) {
    const std::string runtime = Folder("run", 0700);
    std::string folder;
    {
        // The inner block ends the life of both objects before the runtime folder is looked at
        // again.
        PrivateRuntimeFile file(runtime, "quillmere-kwin-", "script.js", "print('hello');\n");
        EXPECT_EQ(Read(file.Path()), "print('hello');\n");
        folder = fs::path(file.Path()).parent_path().string();
        EXPECT_EQ(fs::path(folder).parent_path(), fs::path(runtime));
        struct stat info {};
        ASSERT_EQ(stat(folder.c_str(), &info), 0);
        // The mask drops the file type bits that st_mode also carries, leaving the permissions to
        // compare.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        ASSERT_EQ(stat(file.Path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(info.st_uid, getuid());
        // A second one is a folder of its own.
        PrivateRuntimeFile second(runtime, "quillmere-kwin-", "script.js", "");
        EXPECT_NE(fs::path(second.Path()).parent_path(), fs::path(folder));
        file.Remove();
        EXPECT_FALSE(fs::exists(folder));
        EXPECT_EQ(file.Path(), "");
        // Removing twice has to be harmless, as the destructor still runs after an explicit
        // Remove.
        file.Remove();
    }
    // Nobody called Remove on the second object, so an empty runtime folder shows that its
    // destructor took its folder away.
    EXPECT_TRUE(fs::is_empty(runtime));
}

TEST_F(PrivateRuntimeFileTest, AFolderThatOthersCouldChangeIsRefused) {
    struct Case {
        const char* What;
        std::string Runtime;
        bool Trusted;
    };
    // Made before the table, because the row for sticky/mine would otherwise create this parent
    // with the default mode and without the sticky bit.
    const std::string sticky = Folder("sticky", 01777);
    const Case cases[] = {
        {"private", Folder("private", 0700), true},
        {"readable by others, writable by no one else", Folder("readable", 0755), true},
        {"writable by others", Folder("open", 0777), false},
        {"writable by the group", Folder("group", 0770), false},
        {"in a sticky folder anyone may write", Folder("sticky/mine", 0700), true},
        {"in a folder anyone may write, without the sticky bit",
         Folder("open-parent", 0777) + "/mine", false},
        {"another user's", Folder("foreign", 0700, 65534), false},
        {"in another user's folder", Folder("foreign-parent", 0755, 65534) + "/mine", false},
        {"relative", "run", false},
        {"missing", top_ + "/missing", false},
    };
    // The rows above only put these two paths together; the folders are made here. Both get mode
    // 0700, so the parent alone can be the reason for refusing them.
    fs::create_directories(top_ + "/open-parent/mine");
    chmod((top_ + "/open-parent/mine").c_str(), 0700);
    fs::create_directories(top_ + "/foreign-parent/mine");
    chmod((top_ + "/foreign-parent/mine").c_str(), 0700);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // An empty reason means that the folder is accepted.
        EXPECT_EQ(PrivateRuntimeFile::WhyUntrusted(c.Runtime).empty(), c.Trusted)
            << PrivateRuntimeFile::WhyUntrusted(c.Runtime);
        if (!c.Trusted) {
            // The constructor has to come to the same verdict by itself, without the caller asking
            // for the reason first.
            EXPECT_THROW(PrivateRuntimeFile(c.Runtime, "quillmere-kwin-", "s.js", "x"),
                         DesktopUnavailable);
        }
    }
    (void)sticky;
}

TEST_F(PrivateRuntimeFileTest, ALinkOnThePathIsFollowedOnlyToFoldersThatPassAndNeverHandedOn) {
    const std::string real = Folder("real", 0700);
    fs::create_directory_symlink(real, top_ + "/link");
    PrivateRuntimeFile file(top_ + "/link", "quillmere-kwin-", "s.js", "x");
    // The path handed to the compositor holds no link that could be turned.
    EXPECT_EQ(fs::path(file.Path()).parent_path().parent_path(), fs::path(real));

    const std::string open = Folder("open", 0777);
    // The link lies in a folder that passes, so the refusal comes from the mode of its target.
    fs::create_directory_symlink(open, top_ + "/to-open");
    EXPECT_FALSE(PrivateRuntimeFile::WhyUntrusted(top_ + "/to-open").empty());
}

TEST_F(PrivateRuntimeFileTest, LeftoversOfKilledRunsGoAndNothingElse) {
    const std::string runtime = Folder("run", 0700);
    // A leftover is the prefix and exactly six more characters, the length mkdtemp fills in:
    // "Ab3dE9" goes, while "short" with five and "toolong1" with eight stay.
    const struct {
        const char* Name;
        bool Goes;
    } entries[] = {
        {"quillmere-kwin-Ab3dE9", true},
        {"quillmere-kwin-zzzzzz", true},
        {"quillmere-kwin-short", false},
        {"quillmere-kwin-toolong1", false},
        {"other-Ab3dE9", false},
    };
    for (const auto& entry : entries) {
        fs::create_directories(runtime + "/" + entry.Name);
        // A file in each folder makes the removal deal with folders that are not empty. The
        // unnamed stream is closed at the end of the statement.
        std::ofstream(runtime + "/" + entry.Name + "/s.js") << "x";
    }
    // Another user's, and a link to a folder elsewhere: neither is touched.
    Folder("run/quillmere-kwin-Foreig", 0700, 65534);
    const std::string elsewhere = Folder("elsewhere", 0700);
    std::ofstream(elsewhere + "/keep") << "x";
    // "Linked" has six characters too, so the name matches and only its being a link can spare it.
    fs::create_directory_symlink(elsewhere, runtime + "/quillmere-kwin-Linked");

    PrivateRuntimeFile::RemoveLeftovers(runtime, "quillmere-kwin-");
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.Name);
        EXPECT_EQ(fs::exists(runtime + "/" + entry.Name), !entry.Goes);
    }
    EXPECT_TRUE(fs::exists(runtime + "/quillmere-kwin-Foreig"));
    EXPECT_TRUE(fs::exists(elsewhere + "/keep"));
    // Asked of the link itself, since exists would follow it and answer for the target.
    EXPECT_TRUE(fs::is_symlink(runtime + "/quillmere-kwin-Linked"));
}

}  // namespace
}  // namespace quillmere
