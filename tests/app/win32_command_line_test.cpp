// The Windows program's arguments: plain C++, tested natively.

#include "app/win32_command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quillmere::app {
namespace {

// Each row must parse without a problem, whether or not it names a target. In "the last wins",
// 800x600 gives way to 1x1 and that to 2x2, across three spellings. Options that merely begin like
// target, such as /targets=, are passed over like any foreign argument.
TEST(Win32CommandLine, ATargetIsTakenInEverySpellingAndTheLastWins) {
    const struct {
        const char* Name;
        std::vector<std::string> Arguments;
        std::optional<TargetSize> Target;
    } rows[] = {
        {"nothing", {}, std::nullopt},
        {"Windows' spelling", {"/target", "1920x1080"}, TargetSize{1920, 1080}},
        {"in capitals", {"/TARGET", "1366x768"}, TargetSize{1366, 768}},
        {"capitalised", {"/Target", "1536x864"}, TargetSize{1536, 864}},
        {"Linux' spelling", {"--target", "2560x1440"}, TargetSize{2560, 1440}},
        {"one dash", {"-target", "1280x720"}, TargetSize{1280, 720}},
        {"two dashes and =", {"--target=800x600"}, TargetSize{800, 600}},
        {"one dash and =", {"-target=640x480"}, TargetSize{640, 480}},
        {"Windows' spelling and =", {"/target=1024x768"}, TargetSize{1024, 768}},
        {"the last wins",
         {"/target", "800x600", "--target=1x1", "-target", "2x2"},
         TargetSize{2, 2}},
        {"other arguments are left alone",
         {"/foo", "notes.txt", "/target", "800x600", "/bar"},
         TargetSize{800, 600}},
        {"after --, nothing is an option", {"--", "/target", "800x600"}, std::nullopt},
        {"a target before -- counts",
         {"/target", "800x600", "--", "/target", "big"},
         TargetSize{800, 600}},
        {"another option's =", {"/targets=800x600", "--target-size=1x1"}, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const Win32CommandLine parsed = ParseWin32CommandLine(row.Arguments);
        EXPECT_EQ(parsed.Problem, "");
        // An empty optional means that no target was given, which is different from a bad one:
        // that sets Problem.
        EXPECT_EQ(parsed.Target, row.Target);
    }
}

// The argument after a bare target option is taken as its size whatever it looks like, so "/target
// --target 800x600" complains about "--target" and not about a missing size. A good size earlier
// on does not excuse a bad or missing one later.
TEST(Win32CommandLine, AProblemNamesWhatIsWrong) {
    const struct {
        const char* Name;
        std::vector<std::string> Arguments;
        std::string Named;
    } rows[] = {
        {"/target as the last argument", {"/target"}, "/target needs a size"},
        {"--target as the last argument",
         {"/target", "800x600", "--target"},
         "--target needs a size"},
        {"a bad size", {"/target", "0x600"}, "\"0x600\""},
        {"an empty size", {"--target="}, "\"\""},
        {"a target taking the next option", {"/target", "--target", "800x600"}, "\"--target\""},
        {"a target taking --", {"/target", "--"}, "\"--\""},
        {"a bad size after a good one", {"/target", "800x600", "/target=big"}, "\"big\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const Win32CommandLine parsed = ParseWin32CommandLine(row.Arguments);
        // Looks for a part of the message only: the option as it was typed or the bad size in
        // quotes. The wording around it may change freely.
        EXPECT_NE(parsed.Problem.find(row.Named), std::string::npos) << parsed.Problem;
        // The message has to stay on one line.
        EXPECT_EQ(parsed.Problem.find('\n'), std::string::npos) << parsed.Problem;
    }
}

}  // namespace
}  // namespace quillmere::app
