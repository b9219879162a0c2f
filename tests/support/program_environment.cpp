/*
 * Prepares what a program under test is started with: a throwaway runtime directory, the
 * environment entries that point to it, and a free X display number. The entries hold only the
 * directory's path, so the RuntimeDirectory has to outlive the program that uses them.
 */
#include "program_environment.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace quillmere::testing {

RuntimeDirectory::RuntimeDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillmere-runtime-XXXXXX");
    // mkdtemp makes it readable by its owner only, as Qt wants it.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a runtime directory");
    }
    path_ = pattern;
}

RuntimeDirectory::~RuntimeDirectory() {
    // With an error_code, remove_all reports a failure here instead of throwing, which would end
    // the process from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> ProgramEnvironment(const std::string& display,
                                            const RuntimeDirectory& runtime,
                                            const std::vector<std::string>& extra) {
    std::vector<std::string> environment{
        display.empty() ? "DISPLAY" : "DISPLAY=" + display,
        "XDG_RUNTIME_DIR=" + runtime.Path(),
        "WAYLAND_DISPLAY",
        "XDG_SESSION_TYPE",
        "QT_QPA_PLATFORM",
        "QT_SCALE_FACTOR",
        "QT_SCREEN_SCALE_FACTORS",
        "QT_ENABLE_HIGHDPI_SCALING",
        "QT_FONT_DPI",
    };
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

std::string UnusedDisplay() {
    for (int number = 4242;; ++number) {
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        // A leftover lock file alone rules a number out, so with X4242 locked the answer is
        // ":4243". The number is not reserved.
        if (access(socket.c_str(), F_OK) != 0 && access(lock.c_str(), F_OK) != 0) {
            return ":" + std::to_string(number);
        }
    }
}

}  // namespace quillmere::testing
