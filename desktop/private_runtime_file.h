#pragma once

#include <string>

namespace quillmere {

// A file that only this user can have written, for another process of the
// session (the compositor) to read by its path.
//
// It lies in a fresh folder of its own, made with exclusive creation in the
// user's runtime folder, and is written without following links. Every
// folder on the path belongs to this user or to root, and none that another
// user may write lets them rename what is in it, so nobody else can swap
// the file or a folder above it between its writing and its reading. The
// folder and the file are gone when this object is.
class PrivateRuntimeFile {
  public:
    // Throws DesktopUnavailable, with a message fit for the user, when the
    // runtime folder cannot be trusted or the file cannot be written.
    // prefix names the folder ("quillmere-kwin-" gives
    // quillmere-kwin-XXXXXX).
    PrivateRuntimeFile(const std::string& runtimeFolder, const std::string& prefix,
                       const std::string& fileName, const std::string& contents);
    ~PrivateRuntimeFile();
    PrivateRuntimeFile(const PrivateRuntimeFile&) = delete;
    PrivateRuntimeFile& operator=(const PrivateRuntimeFile&) = delete;

    // The file's path, free of links; empty once removed.
    const std::string& Path() const { return path_; }

    // Removes the file and its folder now; safe to call more than once.
    void Remove();

    // Removes the folders with this prefix that runs which were killed left
    // in the runtime folder, and what they hold. Only this user's folders
    // are touched, and no link is followed.
    static void RemoveLeftovers(const std::string& runtimeFolder, const std::string& prefix);

    // Why the folder cannot hold such a file, in words for the user; empty
    // when it can. The folder itself must be this user's and closed to
    // others; each folder above it must belong to this user or to root and,
    // if others may write it, carry the sticky bit.
    static std::string WhyUntrusted(const std::string& folder);

  private:
    std::string folder_;
    std::string path_;
};

}  // namespace quillmere
