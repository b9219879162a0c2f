// programs.json, the list of the executables the extension may talk to,
// read back by a JSON parser of its own.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/gnome_extension_programs.h"
#include "programs_json.h"

namespace quillmere::app {
namespace {

namespace fs = std::filesystem;

using quillmere::testing::ProgramsIn;

// Writes lists of paths with ProgramsJson and reads them back with ProgramsIn, expecting the same
// bytes, and checks which paths AllowedPrograms picks for such a list. A ProgramsFile has either
// Json or Problem filled: a list is written whole or refused whole. Only the AllowedPrograms test
// needs real files, as links have to be resolved there.
TEST(GnomeExtensionPrograms, ListsEveryPathAsItIs) {
    // Covers what JSON must escape: quotes, backslashes and control characters. In the last list a
    // backslash stands right before a quote; escaping the quotes first and the backslashes
    // afterwards would garble it.
    const std::vector<std::vector<std::string>> lists = {
        {"/usr/bin/quillmere"},
        {"/home/ann/build/app/quillmere", "/usr/local/bin/quillmere"},
        {"/home/ann/\"quoted\"/quillmere", "/opt/back\\slash\\/quillmere"},
        {"/home/zoë/Γράφω/クイル/quillmere", "/home/ann/emoji 🪶/quillmere"},
        {"/tmp/tab\there/new\nline/bell\x07/del\x7f/quillmere"},
        {"/a/\\\"/\\\\\"/quillmere"},
    };
    for (const auto& paths : lists) {
        SCOPED_TRACE(paths.front());
        const ProgramsFile file = ProgramsJson(paths);
        EXPECT_EQ(file.Problem, "");
        EXPECT_EQ(ProgramsIn(file.Json), paths) << file.Json;
    }
}

TEST(GnomeExtensionPrograms, RefusesWhatTheExtensionCouldNotBeToldExactly) {
    const std::vector<std::string> refused = {
        "/home/ann/\xff/quillmere",          // no UTF-8 at all
        "/home/ann/\xc3/quillmere",          // cut short
        "/home/ann/\xc0\xaf/quillmere",      // an overlong "/"
        "/home/ann/\xed\xa0\x80/quillmere",  // a surrogate
        "/home/ann/\xf4\x90\x80\x80/q",      // past U+10FFFF
        "/home/ann/quillmere\xe2\x82",       // cut short at the end
        "quillmere",                         // relative
        "",
    };
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        // A good path goes first, to show that one bad path empties the whole result and is not
        // just left out.
        const ProgramsFile file = ProgramsJson({"/usr/bin/quillmere", path});
        EXPECT_EQ(file.Json, "");
        EXPECT_NE(file.Problem, "");
    }
}

// Both are written as the extension will compare them with a process's
// executable: with every link resolved.
TEST(GnomeExtensionPrograms, AddsTheInstalledProgramOnlyWhenItIsAnotherFile) {
    std::string pattern = (fs::temp_directory_path() / "quillmere-programs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    fs::create_directories(root / "prefix/bin");
    std::ofstream(root / "prefix/bin/quillmere") << "program";
    fs::create_directory_symlink(root / "prefix", root / "linked-prefix");
    const std::string running = (root / "prefix/bin/quillmere").string();

    struct Case {
        std::string Installed;
        std::vector<std::string> Programs;
    };
    // Comparison is by resolved path. linked-prefix/bin/quillmere becomes prefix/bin/quillmere,
    // the running program, and adds nothing. linked-prefix/bin/other does not exist, yet the link
    // in its folder part is resolved to prefix. A path with nothing of it on disk stays as
    // written, and an empty one adds no entry.
    const Case cases[] = {
        {running, {running}},
        {(root / "linked-prefix/bin/quillmere").string(), {running}},
        {(root / "prefix/bin/../bin/quillmere").string(), {running}},
        {(root / "linked-prefix/bin/other").string(),
         {running, (root / "prefix/bin/other").string()}},
        {"/nonexistent/bin/quillmere", {running, "/nonexistent/bin/quillmere"}},
        {"", {running}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Installed);
        EXPECT_EQ(AllowedPrograms(running, c.Installed), c.Programs);
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace quillmere::app
