#pragma once

#include <optional>
#include <string>

#include "app/gnome_extension_folders.h"

namespace quillmere::app {

enum class GnomeExtensionForm {
    Legacy,  // imports.gi and init(): GNOME Shell 43 and 44
    Module,  // an ES module: GNOME Shell 45 and later
};

// The form a shell loads, from its version ("43.9", "GNOME Shell 47.2");
// a version that cannot be read is taken for a current one.
GnomeExtensionForm FormForShellVersion(const std::string& version);

// ~/.local/share/gnome-shell/extensions, or under $XDG_DATA_HOME when that
// is an absolute path (a relative one is ignored, as the XDG rules say);
// the user's own part of the path begins at the folder taken from the
// environment. Nothing when no absolute folder can be had.
std::optional<ExtensionsLocation> UserExtensionsFolder(const char* xdgDataHome, const char* home);

// A GSettings list of strings, as gsettings prints it, with the uuid put in
// or taken out; the entries of others are kept as they were written.
// Nothing when the text is not such a list.
std::optional<std::string> ListWithUuid(const std::string& list, const std::string& uuid);
std::optional<std::string> ListWithoutUuid(const std::string& list, const std::string& uuid);

// Puts the extension into the user's extensions folder in the form the
// installed shell loads, with the list of programs it may talk to, and
// enables it. Says what it did, or why it could not, and returns the exit
// status.
int InstallGnomeExtension();

// Removes the extension from the user's extensions folder and takes it out
// of enabled-extensions, with the installer's care. Says what it did, and
// returns the exit status.
int UninstallGnomeExtension();

}  // namespace quillmere::app
