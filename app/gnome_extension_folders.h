#pragma once

#include <sys/types.h>

#include <string>

namespace quillmere::app {

// A folder opened by descriptor, closed with the object.
class OpenFolder {
  public:
    OpenFolder() = default;
    explicit OpenFolder(int fd) : fd_(fd) {}
    ~OpenFolder();
    OpenFolder(OpenFolder&& other) noexcept;
    OpenFolder& operator=(OpenFolder&& other) noexcept;
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    int Fd() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// The extensions folder, and where the user's own part of its path begins:
// UserFolder is HOME, or XDG_DATA_HOME when that is used; Below lies inside
// it.
struct ExtensionsLocation {
    std::string UserFolder;
    std::string Below;

    std::string Path() const { return (UserFolder == "/" ? "" : UserFolder) + "/" + Below; }
};

enum class MissingFolders {
    Make,  // as an install does
    Stop,  // as an uninstall does: nothing below can be there
};

struct FolderOpening {
    // Open when the walk reached the extensions folder.
    OpenFolder Folder;
    // Why the walk was refused; empty when it reached the folder, or when a
    // folder was missing and MissingFolders::Stop was asked.
    std::string Problem;
};

// Opens the extensions folder one folder at a time from "/", so that no
// other user can redirect what is written or removed there:
// - every folder on the way belongs to root or to the user, and none is
//   one that anyone may write into, unless its sticky bit keeps others'
//   entries apart;
// - from the user's own folder down, every folder belongs to the user, and
//   no symbolic link is followed;
// - above it, in the system's part of the path, a symbolic link is followed
//   only when root owns it, and what it names is walked by the same rules
//   (Fedora's /home -> var/home is such a link).
// Missing folders in the user's part are made with MissingFolders::Make.
FolderOpening OpenExtensionsFolder(const ExtensionsLocation& where, uid_t user,
                                   MissingFolders missing);

}  // namespace quillmere::app
