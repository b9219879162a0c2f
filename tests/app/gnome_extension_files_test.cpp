// Where the installer and the uninstaller may write and remove: real trees
// in a temporary folder, with owners made by chown, and the operations run
// with the user's effective uid so that what they make is the user's.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/gnome_extension_files.h"

namespace quillmere::app {
namespace {

namespace fs = std::filesystem;

// Runs PutExtensionInPlace and RemoveExtension against throwaway folder trees and checks what they
// return and what is left on disk. Root arranges a fresh Tree, the operation runs inside an
// ActingAs scope, and the result is compared with what the case expects. PathCases() is one table
// for both directions, so installing and uninstalling must refuse the same layouts with the same
// piece of text. The effective uid belongs to the whole process, so a scope has to close before
// its Tree is destroyed. The last test passes uid 0 and does without a Tree.
constexpr uid_t kUser = 1000;
constexpr uid_t kOtherUser = 1001;
const std::string kUuid = "quillmere@example.quillmere";

// The file system sees the user while it lives; the test's root comes back
// after, so that it can arrange and clean up.
class ActingAs {
  public:
    // The group changes first: once the effective uid is no longer 0, the process may not take on
    // a group it does not hold. Real and saved ids stay 0, which is what lets the destructor come
    // back.
    explicit ActingAs(uid_t user) {
        EXPECT_EQ(setegid(user), 0);
        EXPECT_EQ(seteuid(user), 0);
    }
    // The reverse order of the constructor: the uid must be 0 again before the group can be set.
    ~ActingAs() {
        EXPECT_EQ(seteuid(0), 0);
        EXPECT_EQ(setegid(0), 0);
    }
    // A copy's destructor would bring root back while the first scope is still running.
    ActingAs(const ActingAs&) = delete;
    ActingAs& operator=(const ActingAs&) = delete;
};

// A folder that cannot be opened gives an empty set instead of an exception, so an empty result
// does not tell an empty folder from a missing one. Links inside are listed by their own names,
// dangling ones too.
std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A file that cannot be opened reads as an empty string.
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A temporary root holding home/ann, the user's own folder, beneath
// home, which is root's; and elsewhere/<uuid>/marker, the user's too, where
// a followed link would lead.
class Tree {
  public:
    Tree() {
        // mkdtemp writes the chosen name over the six X's, hence a string of its own that may be
        // changed.
        std::string pattern = (fs::temp_directory_path() / "quillmere-files-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // mkdtemp makes the folder 0700, root's alone; without this the acting user could not pass
        // through it to home/ann.
        fs::permissions(root_, fs::perms(0755));
        Folder("home", 0);
        Folder("home/ann", kUser);
        Folder("elsewhere", kUser);
        Folder("elsewhere/" + kUuid, kUser);
        // Root makes this file, but its folder is the user's, and that is what permits removing
        // it. An operation that followed a link here would therefore succeed, and the loss of the
        // marker would show.
        std::ofstream(root_ / "elsewhere" / kUuid / "marker") << "not to be touched";
    }
    ~Tree() {
        // The overload with an error code keeps a failed clean-up from throwing out of a
        // destructor. Links in the tree are removed as links, not followed.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    const fs::path& Root() const { return root_; }
    fs::path Extensions() const { return root_ / "home/ann/.local/share/gnome-shell/extensions"; }
    // Kept in two parts because the rules differ: root's links are followed above UserFolder,
    // while from UserFolder down no link is accepted.
    ExtensionsLocation Location(const std::string& userFolder = "home/ann") const {
        return {(root_ / userFolder).string(), ".local/share/gnome-shell/extensions"};
    }

    // Works on a folder that is already there as well, which is how cases change an owner or a
    // mode. Only the last component gets the owner and mode: parents made on the way stay root's,
    // so "var/home/ann" for the user leaves var and var/home to root. The separate chmod makes the
    // mode exact whatever the umask, and sets the sticky bit of 01777.
    void Folder(const std::string& path, uid_t owner, mode_t mode = 0755) {
        const fs::path folder = root_ / path;
        fs::create_directories(folder);
        EXPECT_EQ(chown(folder.c_str(), owner, owner), 0);
        EXPECT_EQ(chmod(folder.c_str(), mode), 0);
    }
    // The folders down to the extensions folder, the user's.
    void UserFolders() {
        // One call for each level, since a single call on the deepest path would leave .local and
        // the others root's.
        for (const char* path :
             {"home/ann/.local", "home/ann/.local/share", "home/ann/.local/share/gnome-shell",
              "home/ann/.local/share/gnome-shell/extensions"}) {
            Folder(path, kUser);
        }
    }
    // The target need not exist yet, but the link's own place must be free: create_symlink throws
    // where something stands, so cases remove the folder first. lchown changes the link itself,
    // where chown would change what it leads to.
    void Link(const std::string& path, const std::string& target, uid_t owner) {
        const fs::path link = root_ / path;
        fs::create_directories(link.parent_path());
        fs::create_symlink(target, link);
        EXPECT_EQ(lchown(link.c_str(), owner, owner), 0);
    }

    // What a followed link could have reached is as it was.
    bool ElsewhereUntouched() const {
        // Both levels are compared whole, so a file added there shows as well as a marker removed.
        return Entries(root_ / "elsewhere") == std::set<std::string>{kUuid} &&
               Entries(root_ / "elsewhere" / kUuid) == std::set<std::string>{"marker"};
    }

  private:
    fs::path root_;
};

// extension.js has to stay first: the tests compare the installed script with kFiles[0].
const std::vector<ExtensionFile> kFiles = {
    {"extension.js", "// the extension\n"},
    {"metadata.json", "{\"uuid\": \"quillmere@example.quillmere\"}\n"},
};

// A set, to compare with Entries() whatever the order.
std::set<std::string> Names(const std::vector<ExtensionFile>& files) {
    std::set<std::string> names;
    for (const ExtensionFile& file : files) {
        names.insert(file.Name);
    }
    return names;
}

// One of Refusal and Installed is null in each case. The tests branch on Refusal and read
// Installed only when it is null. Arrange runs as root, on a tree where home/ann already exists.
struct PathCase {
    const char* Name;
    std::function<void(Tree&)> Arrange;
    // The folder the user's own part is reached through, from the root.
    const char* UserFolder;
    // A piece of the refusal; nullptr where the extension goes in.
    const char* Refusal;
    // Where it goes in, from the root.
    const char* Installed;
};

// Relative, so that it serves as an expected place and as a path for Folder() and Link();
// Extensions() is the same folder with the root in front.
const char* const kInHome = "home/ann/.local/share/gnome-shell/extensions";

const std::vector<PathCase>& PathCases() {
    static const std::vector<PathCase> cases = {
        {"nothing there yet", [](Tree&) {}, "home/ann", nullptr, kInHome},
        {"every folder there already", [](Tree& tree) { tree.UserFolders(); }, "home/ann", nullptr,
         kInHome},
        {"a sticky folder anyone may write into above, as /tmp",
         [](Tree& tree) { tree.Folder("home", 0, 01777); }, "home/ann", nullptr, kInHome},
        {"root's link above the user's folder, relative",
         [](Tree& tree) {
             // real-home itself is made on the way and so is root's; only ann is the user's. The
             // link's relative target is resolved from the folder that holds the link.
             tree.Folder("real-home/ann", kUser);
             fs::remove_all(tree.Root() / "home");
             tree.Link("home", "real-home", 0);
         },
         "home/ann", nullptr, "real-home/ann/.local/share/gnome-shell/extensions"},
        {"root's links above, one leading to the next",
         [](Tree& tree) {
             tree.Folder("var/home/ann", kUser);
             fs::remove_all(tree.Root() / "home");
             // An absolute link leads to a relative one with a "." in it: home/ann becomes
             // var-home/ann, then var/./home/ann, which is var/home/ann.
             tree.Link("home", (tree.Root() / "var-home").string(), 0);
             tree.Link("var-home", "var/./home", 0);
         },
         "home/ann", nullptr, "var/home/ann/.local/share/gnome-shell/extensions"},

        {"the extensions folder is a link of the user's",
         [](Tree& tree) {
             tree.UserFolders();
             fs::remove(tree.Extensions());
             // The target belongs to the user, so a check of owners alone would let this through;
             // it has to be refused for being a link.
             tree.Link(kInHome, (tree.Root() / "elsewhere").string(), kUser);
         },
         "home/ann", "is a symbolic link", nullptr},
        {"the extensions folder is a link of root's",
         [](Tree& tree) {
             tree.UserFolders();
             fs::remove(tree.Extensions());
             // Root's ownership does not help here: its links count only above the user's folder.
             tree.Link(kInHome, (tree.Root() / "elsewhere").string(), 0);
         },
         "home/ann", "is a symbolic link", nullptr},
        {"the uuid folder is a link",
         [](Tree& tree) {
             tree.UserFolders();
             // The last step of the path. Were it followed, replacing or removing the folder would
             // take the marker with it.
             tree.Link(std::string(kInHome) + "/" + kUuid,
                       (tree.Root() / "elsewhere" / kUuid).string(), kUser);
         },
         "home/ann", "is a symbolic link", nullptr},
        {"the user's folder is a link",
         [](Tree& tree) { tree.Link("home/bea", (tree.Root() / "home/ann").string(), 0); },
         "home/bea", "is a symbolic link", nullptr},
        {"a folder of the user's part is another user's",
         [](Tree& tree) {
             tree.UserFolders();
             // Only share changes hands; the folders beneath it stay the user's, so the check
             // cannot look at the deepest folder alone. The expected text holds the number of
             // kOtherUser.
             tree.Folder("home/ann/.local/share", kOtherUser);
         },
         "home/ann", "belongs to user 1001", nullptr},
        {"a folder of the user's part is root's",
         [](Tree& tree) {
             tree.UserFolders();
             tree.Folder("home/ann/.local/share/gnome-shell", 0);
         },
         "home/ann", "belongs to root", nullptr},
        {"the uuid folder is another user's",
         [](Tree& tree) {
             tree.UserFolders();
             tree.Folder(std::string(kInHome) + "/" + kUuid, kOtherUser);
         },
         "home/ann", "belongs to user 1001", nullptr},
        {"the user's folder is another user's",
         [](Tree& tree) { tree.Folder("home/ann", kOtherUser); }, "home/ann",
         "belongs to user 1001", nullptr},
        {"a folder above is another user's", [](Tree& tree) { tree.Folder("home", kOtherUser); },
         "home/ann", "belongs to user 1001", nullptr},
        {"a folder of the user's that anyone may write into",
         [](Tree& tree) {
             tree.UserFolders();
             // No sticky bit, unlike the 01777 folder accepted above: here anybody could rename
             // the user's folders and put others in their place.
             tree.Folder("home/ann/.local", kUser, 0777);
         },
         "home/ann", "may be changed by any user", nullptr},
        {"a link above that another user owns",
         [](Tree& tree) {
             tree.Folder("real-home/ann", kUser);
             fs::remove_all(tree.Root() / "home");
             // The same layout as the accepted relative link, with only the link's owner changed.
             tree.Link("home", "real-home", kOtherUser);
         },
         "home/ann", "belongs to user 1001", nullptr},
        {"root's link above, leading through another user's folder",
         [](Tree& tree) {
             tree.Folder("bob", kOtherUser);
             // homes is made on the way and is root's, and ann is the user's, so bob is the one
             // foreign folder. It lies in the middle of the link's target, so each component of a
             // target has to be checked, not just its end.
             tree.Folder("bob/homes/ann", kUser);
             fs::remove_all(tree.Root() / "home");
             tree.Link("home", (tree.Root() / "bob/homes").string(), 0);
         },
         "home/ann", "belongs to user 1001", nullptr},
        {"root's links above, in a loop",
         [](Tree& tree) {
             fs::remove_all(tree.Root() / "home");
             tree.Link("home", "loop", 0);
             tree.Link("loop", "home", 0);
         },
         "home/ann", "too many symbolic links", nullptr},
        {"a folder above that does not exist", [](Tree&) {}, "nowhere/ann", "does not exist",
         nullptr},
    };
    return cases;
}

class GnomeExtensionFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp keeps the test's body from running.
        if (geteuid() != 0) {
            GTEST_SKIP() << "needs root, to make folders of other users";
        }
    }
};

TEST_F(GnomeExtensionFiles, InstallsOnlyWhereNoOtherUserCanRedirectIt) {
    for (const PathCase& c : PathCases()) {
        SCOPED_TRACE(c.Name);
        // A new tree for each case, so that no case sees what another left.
        Tree tree;
        c.Arrange(tree);
        std::string problem;
        {
            ActingAs user(kUser);
            // The result is kept in a variable outside the scope, so that the checks run as root
            // again.
            problem = PutExtensionInPlace(tree.Location(c.UserFolder), kUuid, kFiles, kUser);
        }
        EXPECT_TRUE(tree.ElsewhereUntouched());
        if (c.Refusal != nullptr) {
            EXPECT_NE(problem.find(c.Refusal), std::string::npos) << problem;
            continue;
        }
        EXPECT_EQ(problem, "");
        const fs::path installed = tree.Root() / c.Installed / kUuid;
        EXPECT_EQ(Entries(installed), Names(kFiles));
        EXPECT_EQ(Read(installed / "extension.js"), kFiles[0].Content);
        // Nothing of the making is left beside it.
        EXPECT_EQ(Entries(installed.parent_path()), std::set<std::string>{kUuid});
        struct stat folder {};
        // lstat, so that a link standing in the folder's place would be reported as itself.
        ASSERT_EQ(lstat(installed.c_str(), &folder), 0);
        EXPECT_EQ(folder.st_uid, kUser);
    }
}

TEST_F(GnomeExtensionFiles, UninstallsOnlyWhereNoOtherUserCanRedirectIt) {
    for (const PathCase& c : PathCases()) {
        SCOPED_TRACE(c.Name);
        Tree tree;
        c.Arrange(tree);
        Removal removal;
        {
            ActingAs user(kUser);
            // A refused layout is not installed into first, as that would fail too; the removal
            // has to refuse by itself. In the accepted ones there must be something to remove.
            if (c.Refusal == nullptr) {
                ASSERT_EQ(PutExtensionInPlace(tree.Location(c.UserFolder), kUuid, kFiles, kUser),
                          "");
            }
            removal = RemoveExtension(tree.Location(c.UserFolder), kUuid, kUser);
        }
        EXPECT_TRUE(tree.ElsewhereUntouched());
        if (c.Refusal != nullptr) {
            EXPECT_NE(removal.Problem.find(c.Refusal), std::string::npos) << removal.Problem;
            continue;
        }
        EXPECT_EQ(removal.Problem, "");
        EXPECT_TRUE(removal.WasThere);
        EXPECT_EQ(Entries(tree.Root() / c.Installed), std::set<std::string>{});
    }
}

TEST_F(GnomeExtensionFiles, AReinstallLeavesNothingOfTheEarlierOne) {
    Tree tree;
    const fs::path installed = tree.Extensions() / kUuid;
    {
        ActingAs user(kUser);
        // stylesheet.css is not among kFiles, so an install that merely wrote over the earlier
        // files would leave it behind.
        ASSERT_EQ(PutExtensionInPlace(tree.Location(), kUuid,
                                      {{"extension.js", "// first\n"},
                                       {"metadata.json", "{}\n"},
                                       {"stylesheet.css", ".quillmere {}\n"}},
                                      kUser),
                  "");
        // More that a user or an older version could have left in it.
        fs::create_directories(installed / "schemas/compiled");
        std::ofstream(installed / "schemas/compiled/gschemas.compiled") << "old";
        // These lead into a folder where the user may delete, so clearing the old install must
        // remove the links and not go through them.
        fs::create_symlink(tree.Root() / "elsewhere", installed / "elsewhere");
        fs::create_symlink(tree.Root() / "elsewhere" / kUuid / "marker", installed / "marker");
        ASSERT_EQ(PutExtensionInPlace(tree.Location(), kUuid, kFiles, kUser), "");
    }
    EXPECT_EQ(Entries(installed), Names(kFiles));
    EXPECT_EQ(Read(installed / "extension.js"), kFiles[0].Content);
    // Neither the replaced folder under another name nor a half-made new one may remain.
    EXPECT_EQ(Entries(tree.Extensions()), std::set<std::string>{kUuid});
    EXPECT_TRUE(tree.ElsewhereUntouched());
}

TEST_F(GnomeExtensionFiles, UninstallRemovesTheWholeFolderAndNothingBeyondIt) {
    Tree tree;
    {
        ActingAs user(kUser);
        ASSERT_EQ(PutExtensionInPlace(tree.Location(), kUuid, kFiles, kUser), "");
        const fs::path installed = tree.Extensions() / kUuid;
        fs::create_directories(installed / "locale/de/LC_MESSAGES");
        std::ofstream(installed / "locale/de/LC_MESSAGES/quillmere.mo") << "x";
        fs::create_symlink(tree.Root() / "elsewhere", installed / "elsewhere");
        // A neighbour of the extensions folder. Removal must end at the uuid folder: this file
        // stays, and so does the extensions folder, though it is empty by then.
        std::ofstream(tree.Extensions().parent_path() / "other-file") << "the user's";
        const Removal removal = RemoveExtension(tree.Location(), kUuid, kUser);
        EXPECT_TRUE(removal.WasThere);
        EXPECT_EQ(removal.Problem, "");
    }
    EXPECT_EQ(Entries(tree.Extensions()), std::set<std::string>{});
    EXPECT_EQ(Entries(tree.Extensions().parent_path()),
              (std::set<std::string>{"extensions", "other-file"}));
    EXPECT_TRUE(tree.ElsewhereUntouched());
}

TEST_F(GnomeExtensionFiles, UninstallWithNothingInstalledMakesNothing) {
    Tree tree;
    Removal removal;
    {
        ActingAs user(kUser);
        removal = RemoveExtension(tree.Location(), kUuid, kUser);
    }
    // Nothing to remove is no problem: both WasThere and Problem stay empty-handed.
    EXPECT_FALSE(removal.WasThere);
    EXPECT_EQ(removal.Problem, "");
    // Not even .local may be made while looking for the extension.
    EXPECT_EQ(Entries(tree.Root() / "home/ann"), std::set<std::string>{});
}

// Root's own extensions folder is nobody's session, and whatever root put
// in a user's would be out of that user's reach.
TEST(GnomeExtensionFilesAsRoot, AreNeitherInstalledNorRemoved) {
    std::string pattern = (fs::temp_directory_path() / "quillmere-root-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path home = pattern;
    const ExtensionsLocation location = {home.string(), ".local/share/gnome-shell/extensions"};
    // An existing uuid folder gives the removal something it could take, and the install somewhere
    // it could write.
    fs::create_directories(home / location.Below / kUuid);

    const std::string installing = PutExtensionInPlace(location, kUuid, kFiles, 0);
    const Removal removal = RemoveExtension(location, kUuid, 0);
    EXPECT_NE(installing.find("root"), std::string::npos) << installing;
    EXPECT_NE(removal.Problem.find("root"), std::string::npos) << removal.Problem;
    // WasThere stays false although the folder exists, since the refusal comes with nothing
    // removed.
    EXPECT_FALSE(removal.WasThere);
    EXPECT_EQ(Entries(home / location.Below), std::set<std::string>{kUuid});
    EXPECT_EQ(Entries(home / location.Below / kUuid), std::set<std::string>{});
    fs::remove_all(home);
}

}  // namespace
}  // namespace quillmere::app
