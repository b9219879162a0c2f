// The Linux program's command line, read without starting anything.

#include "app/qt_command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quillmere::app {
namespace {

using Next = CommandLine::Next;

// Runs the parser on the arguments as main() would receive them. The program name is inserted
// first because argv[0] is not an option, and that must happen before any pointer is taken, since
// the insertion can move the strings. For {"--help"} the count passed is 2, while argv has three
// entries.
CommandLine Parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "quillmere");
    std::vector<char*> argv;
    // A reference to non-const is needed: data() then gives the writable char* that argv holds,
    // pointing into the vector that lives until the call returns, not into a loop copy.
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    // argv ends with a null pointer, as main's does; the count comes from arguments, so it leaves
    // this entry out.
    argv.push_back(nullptr);
    return ParseCommandLine(static_cast<int>(arguments.size()), argv.data(), "x11|kwin|gnome");
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Each row must parse to Next::Run with exactly the listed values. An option that was not given
// stays nullopt, which differs from one given with nothing after the equals sign: "--display="
// must yield a present, empty string.
TEST(QtCommandLine, OptionsAreReadInEveryWayTheyCanBeWritten) {
    const struct {
        const char* Name;
        std::vector<std::string> Arguments;
        std::optional<std::string> Display;
        std::optional<std::string> Desktop;
        std::optional<TargetSize> Target;
    } rows[] = {
        {"nothing", {}, std::nullopt, std::nullopt, std::nullopt},
        {"two dashes and a value apart",
         {"--display", ":1", "--desktop", "kwin", "--target", "800x600"},
         ":1",
         "kwin",
         TargetSize{800, 600}},
        {"one dash, X11's way",
         {"-display", ":2", "-target", "1024x768"},
         ":2",
         std::nullopt,
         TargetSize{1024, 768}},
        {"two dashes and =",
         {"--display=:3", "--target=1x1"},
         ":3",
         std::nullopt,
         TargetSize{1, 1}},
        {"one dash and =",
         {"-display=:4", "-desktop=gnome", "-target=65535x65535"},
         ":4",
         "gnome",
         TargetSize{65535, 65535}},
        {"the last of a repeated option wins",
         {"--target", "800x600", "-target=1024x768", "--display", ":1", "-display", ":2"},
         ":2",
         std::nullopt,
         TargetSize{1024, 768}},
        {"a value that looks like an option is a value",
         {"--display", "--target=800x600"},
         "--target=800x600",
         std::nullopt,
         std::nullopt},
        {"an empty value", {"--display="}, "", std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const CommandLine parsed = Parse(row.Arguments);
        // The parser's own text is printed on failure, so a row that is wrongly refused shows why.
        EXPECT_EQ(parsed.Then, Next::Run) << parsed.Text;
        EXPECT_EQ(parsed.Display, row.Display);
        EXPECT_EQ(parsed.Desktop, row.Desktop);
        EXPECT_EQ(parsed.Target, row.Target);
    }
}

TEST(QtCommandLine, WhatCannotBeFollowedIsRefusedInOneLineNamingIt) {
    const struct {
        const char* Name;
        std::vector<std::string> Arguments;
        // The quotes are part of what is looked for: single ones around options and stray
        // arguments, double ones around a target value that cannot be used.
        std::string Named;
    } rows[] = {
        {"unknown option", {"--frobnicate"}, "'frobnicate'"},
        {"Qt's own option", {"-style", "fusion"}, "'style'"},
        {"stray argument", {"notes.txt"}, "'notes.txt'"},
        {"after --, options are arguments", {"--", "--target", "800x600"}, "'--target'"},
        {"a value option at the end", {"--target"}, "'--target'"},
        {"one dash, at the end", {"-display"}, "'-display'"},
        {"a value option taking the next option, then a stray value",
         {"--display", "--target", "800x600"},
         "'800x600'"},
        {"a target taking the next option", {"--target", "--display"}, "\"--display\""},
        {"a bad target", {"--target=0x600"}, "\"0x600\""},
        {"the last target is bad", {"--target", "800x600", "--target", "big"}, "\"big\""},
        {"Windows' spelling", {"/target", "800x600"}, "'/target'"},
        {"a value given to a flag", {"--help=yes"}, "'--help'"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const CommandLine parsed = Parse(row.Arguments);
        EXPECT_EQ(parsed.Then, Next::Refuse);
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(parsed.Text.rfind("quillmere: ", 0), 0u) << parsed.Text;
        EXPECT_TRUE(Contains(parsed.Text, row.Named)) << parsed.Text;
        // The first newline must be the last character, which makes the text exactly one finished
        // line. The prefix test above already rules out an empty text.
        EXPECT_EQ(parsed.Text.find('\n'), parsed.Text.size() - 1) << parsed.Text;
        // A refusal leaves no target behind, even when an earlier one was good, as in "--target
        // 800x600 --target big".
        EXPECT_FALSE(parsed.Target.has_value());
    }
}

// Help and version take precedence over the rest of the line, whichever comes first:
// "--target=0x0" ahead of "-help" would be refused alone, yet here the answer is still
// Next::Print.
TEST(QtCommandLine, HelpAndVersionAnswerWhateverElseIsGiven) {
    const struct {
        std::vector<std::string> Arguments;
        bool Help;
    } rows[] = {
        {{"--help"}, true},
        {{"-h", "--target", "800x600"}, true},
        {{"--target=0x0", "-help"}, true},
        {{"--version", "--install-gnome-extension"}, false},
        {{"-v"}, false},
    };
    for (const auto& row : rows) {
        const CommandLine parsed = Parse(row.Arguments);
        SCOPED_TRACE(row.Arguments.front());
        EXPECT_EQ(parsed.Then, Next::Print);
        EXPECT_EQ(parsed.Help, row.Help);
        // The version text is recognised by the program name followed by a space, the help text by
        // its usage line.
        EXPECT_TRUE(Contains(parsed.Text, row.Help ? "Usage: quillmere" : "quillmere "))
            << parsed.Text;
    }
}

}  // namespace
}  // namespace quillmere::app
