#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "app/gnome_extension_folders.h"

namespace quillmere::app {

struct ExtensionFile {
    std::string Name;  // a plain file name
    std::string Content;
};

// Root's extensions folder is no user's, and a root-owned extension in a
// user's folder would be beyond that user's reach: why this user may not
// install or uninstall, or empty.
std::string UserRefusal(uid_t effectiveUser);

// Puts the files in place as the folder `uuid` of the extensions folder,
// reached by the rules of OpenExtensionsFolder. They are written into a
// fresh folder beside it and swapped in whole, so that nothing of an
// earlier install survives; a symbolic link or another user's folder in
// the uuid's place is refused. Why not, or empty when done.
std::string PutExtensionInPlace(const ExtensionsLocation& where, const std::string& uuid,
                                const std::vector<ExtensionFile>& files, uid_t user);

struct Removal {
    bool WasThere = false;
    std::string Problem;  // empty when removed, or when nothing was there
};

// Removes the folder `uuid` of the extensions folder by the same rules,
// without following a link inside it.
Removal RemoveExtension(const ExtensionsLocation& where, const std::string& uuid, uid_t user);

}  // namespace quillmere::app
