/*
 * Picks the target size out of the arguments in one pass from left to right. A good size replaces
 * the one before it; the first bad or lacking one ends the pass with Problem set, and the caller
 * then shows that text and opens no window.
 */
#include "app/win32_command_line.h"

#include <string_view>

namespace quillmere::app {
namespace {

bool IsTargetOption(std::string_view argument) {
    return argument == "/target" || argument == "/Target" || argument == "/TARGET" ||
           argument == "--target" || argument == "-target";
}

}  // namespace

Win32CommandLine ParseWin32CommandLine(const std::vector<std::string>& arguments) {
    Win32CommandLine commandLine;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // As on Linux, nothing after "--" is an option.
        if (argument == "--") {
            break;
        }
        // "/target=800x600" splits into "/target" and "800x600"; "/target=" gives an empty value,
        // which is still parsed as a size.
        const std::size_t equals = argument.find('=');
        std::string value;
        if (equals != std::string::npos &&
            IsTargetOption(std::string_view(argument).substr(0, equals))) {
            value = argument.substr(equals + 1);
        } else if (IsTargetOption(argument)) {
            if (i + 1 == arguments.size()) {
                commandLine.Problem = argument + " needs a size, such as 1920x1080";
                return commandLine;
            }
            // The next argument is taken as the size whatever it is, even "--", and is not looked
            // at again as an option.
            value = arguments[++i];
        } else {
            continue;
        }
        commandLine.Target = ParseTargetSize(value);
        if (!commandLine.Target) {
            commandLine.Problem = TargetSizeProblem(value);
            return commandLine;
        }
    }
    return commandLine;
}

}  // namespace quillmere::app
