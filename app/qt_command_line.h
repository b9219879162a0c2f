#pragma once

#include <optional>
#include <string>

#include "core/target_size.h"

namespace quillmere::app {

// What the command line asks for, read before anything is opened.
struct CommandLine {
    enum class Next {
        Run,
        Print,   // Text goes to standard output, and the program ends with 0
        Refuse,  // Text goes to standard error, and the program ends with 2
        InstallGnomeExtension,    // Installs the extension instead of running
        UninstallGnomeExtension,  // Removes it instead of running
    };

    Next Then = Next::Run;
    std::string Text;
    // The X display for the window and the binding alike.
    std::optional<std::string> Display;
    // The Qt platform the user asked for with -platform.
    std::optional<std::string> Platform;
    // The binding forced with --desktop.
    std::optional<std::string> Desktop;
    // Text is the help, to which the desktop in use is still to be added.
    bool Help = false;
    // A target of any size instead of the default preset.
    std::optional<TargetSize> Target;
};

// Reads the options with Qt's parser, which needs no application object.
// Options take one dash or two, as X11 programs' options always have.
// desktopNames lists what --desktop takes, as "x11|kwin|gnome".
CommandLine ParseCommandLine(int argc, char** argv, const std::string& desktopNames = "x11");

}  // namespace quillmere::app
