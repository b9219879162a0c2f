// The Linux program's command line, split at NUL bytes, read by Qt's parser.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/qt_command_line.h"
#include "core/target_size.h"
#include "fuzz_check.h"

// Builds an argument vector from the input, has ParseCommandLine read it, and checks that the
// answer is consistent with itself and with the arguments. The text must fit the outcome: a
// prefixed refusal, printed output that ends its line, or nothing for a run. A target must belong
// to a run and be traceable to an argument.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quillmere::app::CommandLine;
    std::vector<std::string> arguments = {"quillmere"};
    for (std::string& argument :
         quillmere::fuzz::SplitAtNul(std::string_view(reinterpret_cast<const char*>(data), size))) {
        arguments.push_back(std::move(argument));
    }
    // Filled only once the argument list is complete, because growing that list could move the
    // strings and leave these pointers dangling.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    // The null ends argv as for main and is not in the count passed, which comes from arguments.
    argv.push_back(nullptr);
    const CommandLine parsed = quillmere::app::ParseCommandLine(static_cast<int>(arguments.size()),
                                                                argv.data(), "x11|kwin|gnome");

    bool anyNewline = false;
    // A refusal may quote an argument, so one that holds a newline lifts the one-line rule below.
    for (const std::string& argument : arguments) {
        anyNewline = anyNewline || argument.find('\n') != std::string::npos;
    }
    switch (parsed.Then) {
        case CommandLine::Next::Refuse:
            QUILLMERE_FUZZ_EXPECT(
                parsed.Text.starts_with("quillmere: ") && parsed.Text.ends_with("\n"),
                "a refusal is the program's line", parsed.Text);
            QUILLMERE_FUZZ_EXPECT(anyNewline || parsed.Text.find('\n') == parsed.Text.size() - 1,
                                  "a refusal is one line", parsed.Text);
            break;
        case CommandLine::Next::Print:
            QUILLMERE_FUZZ_EXPECT(!parsed.Text.empty() && parsed.Text.ends_with("\n"),
                                  "what is printed ends its line", parsed.Text);
            break;
        default:
            QUILLMERE_FUZZ_EXPECT(parsed.Text.empty(), "a run prints nothing", parsed.Text);
            break;
    }
    if (parsed.Target) {
        QUILLMERE_FUZZ_EXPECT(parsed.Then == CommandLine::Next::Run, "a target only for a run");
        // It is the value of one of the arguments, read as --target reads it.
        bool given = false;
        for (const std::string& argument : arguments) {
            // Without an equals sign, npos + 1 wraps to 0 and the value is the whole argument;
            // "--target=5" gives "5".
            const std::string value = argument.substr(argument.find('=') + 1);
            given = given || quillmere::ParseTargetSize(argument) == parsed.Target ||
                    quillmere::ParseTargetSize(value) == parsed.Target;
        }
        QUILLMERE_FUZZ_EXPECT(given, "a target is a value given");
    }
    return 0;
}
