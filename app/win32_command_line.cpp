#include "app/win32_command_line.h"

namespace quillmere::app {
namespace {

bool IsTargetOption(const std::string& argument) {
    return argument == "/target" || argument == "/Target" || argument == "/TARGET" ||
           argument == "--target" || argument == "-target";
}

}  // namespace

Win32CommandLine ParseWin32CommandLine(const std::vector<std::string>& arguments) {
    Win32CommandLine commandLine;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string value;
        if (arguments[i].rfind("--target=", 0) == 0) {
            value = arguments[i].substr(9);
        } else if (IsTargetOption(arguments[i])) {
            if (i + 1 == arguments.size()) {
                commandLine.Problem = arguments[i] + " needs a size, such as 1920x1080";
                return commandLine;
            }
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
