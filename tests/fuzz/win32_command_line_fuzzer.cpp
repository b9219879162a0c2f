// The Windows program's arguments, split at NUL bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/win32_command_line.h"
#include "fuzz_check.h"

// Parses an arbitrary argument list twice, as given and with a target put in front, and compares
// the two outcomes. The first parse is also checked alone: a problem must fit on one line, and a
// target must have sides in range. A list with neither a problem nor a target passes that first
// part unchecked.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quillmere::app::ParseWin32CommandLine;
    const std::vector<std::string> arguments =
        quillmere::fuzz::SplitAtNul(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto parsed = ParseWin32CommandLine(arguments);

    // A newline in any argument lifts the one-line rule, since the problem may then contain one
    // too.
    bool anyNewline = false;
    for (const std::string& argument : arguments) {
        anyNewline = anyNewline || argument.find('\n') != std::string::npos;
    }
    if (!parsed.Problem.empty()) {
        QUILLMERE_FUZZ_EXPECT(anyNewline || parsed.Problem.find('\n') == std::string::npos,
                              "a problem is one line", parsed.Problem);
    } else if (parsed.Target) {
        QUILLMERE_FUZZ_EXPECT(parsed.Target->Width >= 1 && parsed.Target->Width <= 65535 &&
                                  parsed.Target->Height >= 1 && parsed.Target->Height <= 65535,
                              "a target's sides are 1 to 65535");
    }

    // A target given first is overridden by any later one, and changes
    // nothing else.
    std::vector<std::string> withDefault = {"/target", "640x480"};
    withDefault.insert(withDefault.end(), arguments.begin(), arguments.end());
    const auto defaulted = ParseWin32CommandLine(withDefault);
    QUILLMERE_FUZZ_EXPECT(defaulted.Problem == parsed.Problem, "the same problem after a target");
    if (parsed.Problem.empty()) {
        // With no target among the arguments the one in front must remain, 640x480; with
        // "/target", "800x600" among them, 800x600 must win.
        const quillmere::TargetSize expected =
            parsed.Target.value_or(quillmere::TargetSize{640, 480});
        QUILLMERE_FUZZ_EXPECT(defaulted.Target == expected, "the last target wins");
    }
    return 0;
}
