// The pieces of --install-gnome-extension that decide something: which
// form, which folder, and the settings lists it and the uninstaller edit.
#include <gtest/gtest.h>

#include "app/qt_gnome_extension_install.h"

namespace quillmere::app {
namespace {

// Checks the deciding functions of the installer with tables of strings: a shell version gives a
// form, two environment values give a folder, and a printed settings list gives an edited one.
// Each row is independent, and the tests set up no files, variables or settings. Input that cannot
// be used gives a default form in the first and std::nullopt in the others.
TEST(GnomeExtensionInstall, PicksTheFormTheShellLoads) {
    struct Case {
        const char* Version;
        GnomeExtensionForm Form;
    };
    // Only the first number counts: 44 is the last Legacy and 45 the first Module, and 3.38.4 is
    // read as 3. In "46.rc" what follows the dot need not be a number. The long row of nines is
    // too large for a 64-bit integer and falls to Module like the unreadable ones.
    const Case cases[] = {
        {"43.9", GnomeExtensionForm::Legacy},
        {"GNOME Shell 43.9\n", GnomeExtensionForm::Legacy},
        {"44", GnomeExtensionForm::Legacy},
        {"3.38.4", GnomeExtensionForm::Legacy},
        {"45.0", GnomeExtensionForm::Module},
        {"GNOME Shell 46.rc", GnomeExtensionForm::Module},
        {"49.1", GnomeExtensionForm::Module},
        // Unreadable: the current form.
        {"", GnomeExtensionForm::Module},
        {"GNOME Shell unknown", GnomeExtensionForm::Module},
        {"99999999999999999999", GnomeExtensionForm::Module},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormForShellVersion(c.Version), c.Form) << '"' << c.Version << '"';
    }
}

TEST(GnomeExtensionInstall, TakesOnlyAbsoluteFoldersFromTheEnvironment) {
    struct Case {
        const char* DataHome;
        const char* Home;
        // Where the user's own part of the path begins, and the folder.
        std::optional<std::string> UserFolder;
        std::string Folder;
    };
    // An absolute DataHome wins, and the user's part then begins there with no .local/share added.
    // An empty or relative one is passed over for Home. Paths are tidied: "/data/./x/../ann"
    // becomes "/data/ann", and a slash at the end goes.
    const Case cases[] = {
        {nullptr, "/home/ann", "/home/ann", "/home/ann/.local/share/gnome-shell/extensions"},
        {"", "/home/ann/", "/home/ann", "/home/ann/.local/share/gnome-shell/extensions"},
        {"/data/ann/", "/home/ann", "/data/ann", "/data/ann/gnome-shell/extensions"},
        {"/data/./x/../ann", "/home/ann", "/data/ann", "/data/ann/gnome-shell/extensions"},
        {"relative/share", "/home/ann", "/home/ann",
         "/home/ann/.local/share/gnome-shell/extensions"},
        {nullptr, "/", "/", "/.local/share/gnome-shell/extensions"},
        // Bytes that are no text stay as they are.
        {"/data/\xff\xfe", nullptr, "/data/\xff\xfe", "/data/\xff\xfe/gnome-shell/extensions"},
        {"../../etc", nullptr, std::nullopt, ""},
        {nullptr, "home/ann", std::nullopt, ""},
        {nullptr, nullptr, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.DataHome ? c.DataHome : "(unset)") + " " +
                     (c.Home ? c.Home : "(unset)"));
        const auto location = UserExtensionsFolder(c.DataHome, c.Home);
        // Has to stop the test on a mismatch, because both optionals are read below.
        ASSERT_EQ(location.has_value(), c.UserFolder.has_value());
        if (location) {
            EXPECT_EQ(location->UserFolder, *c.UserFolder);
            EXPECT_EQ(location->Path(), c.Folder);
        }
    }
}

TEST(GnomeExtensionInstall, AddsAndRemovesTheUuidKeepingTheOthersAsWritten) {
    const std::string uuid = "quillmere@example.quillmere";
    struct Case {
        const char* List;
        std::optional<std::string> With;
        std::optional<std::string> Without;
    };
    // A missing uuid goes in front; one already there keeps its place, and the list comes back
    // unchanged. The others keep their quoting, so "it's@c" stays in double quotes. The emptied
    // list is "@as []" because a bare [] does not tell its element type. The newline that ends the
    // input is not carried over.
    const Case cases[] = {
        {"@as []\n", "['quillmere@example.quillmere']", "@as []"},
        {"['a@b']\n", "['quillmere@example.quillmere', 'a@b']", "['a@b']"},
        {"['quillmere@example.quillmere']", "['quillmere@example.quillmere']", "@as []"},
        {"['a@b', 'quillmere@example.quillmere', \"it's@c\"]",
         "['a@b', 'quillmere@example.quillmere', \"it's@c\"]", "['a@b', \"it's@c\"]"},
        // Names that merely contain it are someone else's.
        {"['quillmere@example.quillmere2', 'x-quillmere@example.quillmere']",
         "['quillmere@example.quillmere', 'quillmere@example.quillmere2', "
         "'x-quillmere@example.quillmere']",
         "['quillmere@example.quillmere2', 'x-quillmere@example.quillmere']"},
        // Not a list: left alone.
        {"", std::nullopt, std::nullopt},
        {"No such schema “org.gnome.shell”", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.List);
        // Both edits start from the same List; the second does not undo the first.
        EXPECT_EQ(ListWithUuid(c.List, uuid), c.With);
        EXPECT_EQ(ListWithoutUuid(c.List, uuid), c.Without);
    }
}

}  // namespace
}  // namespace quillmere::app
