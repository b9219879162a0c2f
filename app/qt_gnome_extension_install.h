#pragma once

#include <optional>
#include <string>

namespace quillmere::app {

enum class GnomeExtensionForm {
    Legacy,  // imports.gi and init(): GNOME Shell 43 and 44
    Module,  // an ES module: GNOME Shell 45 and later
};

// The form a shell loads, from its version ("43.9", "GNOME Shell 47.2");
// a version that cannot be read is taken for a current one.
GnomeExtensionForm FormForShellVersion(const std::string& version);

// ~/.local/share/gnome-shell/extensions, or under $XDG_DATA_HOME when that
// is an absolute path (a relative one is ignored, as the XDG rules say).
// Nothing when no absolute folder can be had.
std::optional<std::string> UserExtensionsFolder(const char* xdgDataHome, const char* home);

// A GSettings list of strings, as gsettings prints it, with the uuid put in
// or taken out; the entries of others are kept as they were written.
// Nothing when the text is not such a list.
std::optional<std::string> ListWithUuid(const std::string& list, const std::string& uuid);
std::optional<std::string> ListWithoutUuid(const std::string& list, const std::string& uuid);

// Copies the extension into the user's extensions folder in the form the
// installed shell loads, and enables it. Says what it did, or why it could
// not, and returns the exit status.
int InstallGnomeExtension();

}  // namespace quillmere::app
