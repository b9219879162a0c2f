/*
 * Places a text in a freshly made folder under the user's runtime folder and takes both away
 * again. The constructor checks the runtime folder with WhyUntrusted, makes the folder, writes the
 * file and sets path_ last. Remove, which the destructor also calls, and RemoveLeftovers both
 * delete through RemoveFolderAt, working from open folder descriptors rather than full paths.
 * folder_ is the state they share: while it is set, there is something to remove.
 */
#include "desktop/private_runtime_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "desktop/platform_desktop.h"

namespace quillmere {
namespace {

// The descriptor lives on the heap because unique_ptr needs a pointer. A failed open is held as
// -1, so the pointer is never null and callers test the number behind it.
struct FdCloser {
    void operator()(const int* fd) const {
        if (*fd >= 0) {
            close(*fd);
        }
        delete fd;
    }
};
using Fd = std::unique_ptr<int, FdCloser>;

Fd Owned(int fd) {
    return Fd(new int(fd));
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

std::string Resolved(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) != nullptr ? std::string(buffer) : std::string();
}

bool TrustedOwner(uid_t owner) {
    return owner == 0 || owner == getuid();
}

// write may take only part of the text, so each round goes on from what is already written. An
// interrupted call is repeated; one that takes nothing counts as failure.
bool WriteAll(int fd, const std::string& contents) {
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t now = write(fd, contents.data() + written, contents.size() - written);
        if (now < 0 && errno == EINTR) {
            continue;
        }
        if (now <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(now);
    }
    return true;
}

// Removes the plain files in a folder and then the folder, without
// following a link anywhere.
void RemoveFolderAt(int parent, const char* name) {
    // O_NOFOLLOW makes this fail when the name is a link. Everything below works on this
    // descriptor, so the folder emptied is the one opened here.
    const int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        return;
    }
    std::unique_ptr<DIR, DirCloser> listing(fdopendir(folder));
    if (!listing) {
        // fdopendir takes over the descriptor only when it succeeds; after a failure it is still
        // ours to close.
        close(folder);
        return;
    }
    while (const dirent* entry = readdir(listing.get())) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            // Without AT_REMOVEDIR this deletes files and links, a link itself and not its target.
            // A subfolder stays, and then the folder's own removal fails too.
            unlinkat(folder, entry->d_name, 0);
        }
    }
    listing.reset();
    unlinkat(parent, name, AT_REMOVEDIR);
}

}  // namespace

std::string PrivateRuntimeFile::WhyUntrusted(const std::string& folder) {
    if (folder.empty() || folder.front() != '/') {
        return "is not an absolute path";
    }
    const std::string resolved = Resolved(folder);
    if (resolved.empty()) {
        return "cannot be found";
    }
    // Each folder from the root down to the runtime folder itself.
    for (std::size_t end = 1; end != std::string::npos && end <= resolved.size();) {
        // For /run/user/1000 the parts are /run, /run/user and, when no slash is left, the whole
        // path as the last one.
        const std::size_t slash = resolved.find('/', end);
        const std::string part = slash == std::string::npos ? resolved : resolved.substr(0, slash);
        const bool last = slash == std::string::npos;
        struct stat info {};
        if (lstat(part.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            return "cannot be read (" + part + ")";
        }
        if (!TrustedOwner(info.st_uid)) {
            return "lies in " + part + ", which belongs to another user";
        }
        const bool othersWrite = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        // The last folder is held to more than its parents: root's ownership is not enough for an
        // ordinary user, and the sticky bit does not excuse write access for group or others.
        if (last && (info.st_uid != getuid() || othersWrite)) {
            return "is not private to this user";
        }
        // With the sticky bit only an entry's owner, the folder's owner or root may rename or
        // delete it, so a parent like /tmp with mode 1777 passes and one with 0777 does not.
        if (!last && othersWrite && (info.st_mode & S_ISVTX) == 0) {
            return "lies in " + part + ", which other users may change";
        }
        end = last ? std::string::npos : slash + 1;
    }
    return {};
}

PrivateRuntimeFile::PrivateRuntimeFile(const std::string& runtimeFolder,
                                       const std::string& prefix, const std::string& fileName,
                                       const std::string& contents) {
    const std::string why = WhyUntrusted(runtimeFolder);
    if (!why.empty()) {
        throw DesktopUnavailable("the runtime folder " + runtimeFolder + " " + why);
    }
    // mkdtemp replaces the six X in place, so the string must be writable and afterwards holds the
    // real name.
    std::string pattern = Resolved(runtimeFolder) + "/" + prefix + "XXXXXX";
    // mkdtemp makes the folder exclusively, readable by this user alone.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw DesktopUnavailable("cannot make a folder in " + runtimeFolder + ": " +
                                 std::strerror(errno));
    }
    folder_ = pattern;
    const Fd folder = Owned(open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // Opened relative to the folder's descriptor, so the path is not walked a second time. O_EXCL
    // fails if the name already exists.
    const Fd file = Owned(*folder < 0 ? -1
                                      : openat(*folder, fileName.c_str(),
                                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                               S_IRUSR | S_IWUSR));
    if (*file < 0 || !WriteAll(*file, contents)) {
        // The error text is copied first because the calls in Remove may change errno. Remove is
        // called by hand since a constructor that throws gets no destructor call.
        const std::string error = std::strerror(errno);
        Remove();
        throw DesktopUnavailable("cannot write " + folder_ + "/" + fileName + ": " + error);
    }
    path_ = folder_ + "/" + fileName;
}

PrivateRuntimeFile::~PrivateRuntimeFile() {
    Remove();
}

void PrivateRuntimeFile::Remove() {
    if (folder_.empty()) {
        return;
    }
    const std::size_t slash = folder_.rfind('/');
    const Fd parent = Owned(open(slash == 0 ? "/" : folder_.substr(0, slash).c_str(),
                                 O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (*parent >= 0) {
        RemoveFolderAt(*parent, folder_.c_str() + slash + 1);
    }
    // Cleared even when the deletion failed, so a later call returns at once instead of trying
    // again.
    folder_.clear();
    path_.clear();
}

void PrivateRuntimeFile::RemoveLeftovers(const std::string& runtimeFolder,
                                         const std::string& prefix) {
    if (!WhyUntrusted(runtimeFolder).empty()) {
        return;
    }
    const int parent = open(runtimeFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) {
        return;
    }
    std::unique_ptr<DIR, DirCloser> listing(fdopendir(parent));
    if (!listing) {
        close(parent);
        return;
    }
    // The exact length keeps out longer names that merely begin alike: "quillmere-kwin-" has 15
    // characters, so only names of 21 match.
    const std::size_t length = prefix.size() + 6;  // mkdtemp's XXXXXX
    while (const dirent* entry = readdir(listing.get())) {
        const std::string name = entry->d_name;
        struct stat info {};
        if (name.size() != length || name.compare(0, prefix.size(), prefix) != 0 ||
            fstatat(parent, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(info.st_mode) || info.st_uid != getuid()) {
            continue;
        }
        RemoveFolderAt(parent, entry->d_name);
    }
}

}  // namespace quillmere
