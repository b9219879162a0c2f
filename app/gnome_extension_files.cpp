#include "app/gnome_extension_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace quillmere::app {
namespace {

// An extension is a few files and perhaps a folder or two; deeper than this
// is not one.
constexpr int kDeepest = 32;
constexpr int kNameTries = 16;

std::string Failure(const std::string& what, const std::string& path) {
    return "cannot " + what + " " + path + ": " + std::strerror(errno);
}

std::string Owner(uid_t uid) {
    return uid == 0 ? std::string("root") : "user " + std::to_string(uid);
}

// A name beside the uuid that nobody else can have picked: random, and
// used only where the call that takes it fails if it exists. Empty when the
// system gives no random bytes.
std::string FreshName(const std::string& uuid, const char* purpose) {
    unsigned char bytes[8];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        return {};
    }
    std::string name = "." + uuid + "." + purpose + "-";
    for (const unsigned char byte : bytes) {
        name += "0123456789abcdef"[byte >> 4];
        name += "0123456789abcdef"[byte & 15];
    }
    return name;
}

// RENAME_NOREPLACE where the filesystem has it; elsewhere (NFS) a look
// first, which only the owner of the folder could race.
bool RenameNoReplace(int folder, const std::string& from, const std::string& to) {
    if (renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL) {
        return false;
    }
    struct stat existing {};
    if (fstatat(folder, to.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    return renameat(folder, from.c_str(), folder, to.c_str()) == 0;
}

// Moves `name` to a fresh name beside it, which it returns; empty on failure.
std::string MoveAside(int folder, const std::string& name, const std::string& uuid,
                      const std::string& path, std::string& problem) {
    for (int i = 0; i < kNameTries; ++i) {
        const std::string aside = FreshName(uuid, "old");
        if (aside.empty()) {
            problem = Failure("find a fresh name beside", path);
            return {};
        }
        if (RenameNoReplace(folder, name, aside)) {
            return aside;
        }
        if (errno != EEXIST) {
            problem = Failure("move aside", path);
            return {};
        }
    }
    problem = "cannot find a fresh name beside " + path;
    return {};
}

// Removes a file or a tree without following any link in it: a link is
// removed itself, and every folder is opened only as the folder it is.
bool RemoveTree(int parent, const std::string& name, const std::string& path, int depth,
                std::string& problem) {
    if (unlinkat(parent, name.c_str(), 0) == 0 || errno == ENOENT) {
        return true;
    }
    if (errno != EISDIR) {
        problem = Failure("remove", path);
        return false;
    }
    if (depth > kDeepest) {
        problem = path + " is nested too deep to be an extension";
        return false;
    }
    const int fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* const folder = fd < 0 ? nullptr : fdopendir(fd);
    if (folder == nullptr) {
        problem = Failure("open", path);
        if (fd >= 0) {
            close(fd);
        }
        return false;
    }
    // Read whole before anything goes: a folder changing under readdir may
    // skip entries.
    std::vector<std::string> names;
    while (const dirent* entry = readdir(folder)) {
        const std::string entryName = entry->d_name;
        if (entryName != "." && entryName != "..") {
            names.push_back(entryName);
        }
    }
    bool removed = true;
    for (const std::string& entryName : names) {
        removed = removed &&
                  RemoveTree(dirfd(folder), entryName, path + "/" + entryName, depth + 1, problem);
    }
    closedir(folder);
    if (removed && unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0) {
        problem = Failure("remove", path);
        removed = false;
    }
    return removed;
}

// Whether the uuid's place holds nothing, or an install this user may
// replace or remove: a folder of the user's own.
bool MayReplace(int extensions, const std::string& uuid, const std::string& path, uid_t user,
                bool& there, std::string& problem) {
    struct stat entry {};
    if (fstatat(extensions, uuid.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
        there = false;
        if (errno == ENOENT) {
            return true;
        }
        problem = Failure("look at", path);
        return false;
    }
    there = true;
    if (S_ISLNK(entry.st_mode)) {
        problem = path + " is a symbolic link, which Quillmere never makes; remove it yourself";
    } else if (!S_ISDIR(entry.st_mode)) {
        problem = path + " is not a folder; remove it yourself";
    } else if (entry.st_uid != user) {
        problem = path + " belongs to " + Owner(entry.st_uid) + ", not to you";
    }
    return problem.empty();
}

bool WriteFile(int folder, const ExtensionFile& file, const std::string& path,
               std::string& problem) {
    if (file.Name.empty() || file.Name == "." || file.Name == ".." ||
        file.Name.find('/') != std::string::npos) {
        problem = "\"" + file.Name + "\" is not a file name";
        return false;
    }
    const int fd = openat(folder, file.Name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        problem = Failure("make", path);
        return false;
    }
    std::size_t written = 0;
    while (written < file.Content.size()) {
        const ssize_t count =
            write(fd, file.Content.data() + written, file.Content.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        written += static_cast<std::size_t>(count);
    }
    // On disk before it is swapped in, so that a crash leaves either install
    // whole.
    bool done = written == file.Content.size() && fsync(fd) == 0;
    const int error = errno;
    done = close(fd) == 0 && done;
    if (!done) {
        errno = error;
        problem = Failure("write", path);
    }
    return done;
}

// Makes a folder of a fresh name in the extensions folder, named in
// `made`, and writes the files into it. On failure, a folder already made
// is left for the caller to remove.
bool WriteFreshFolder(int extensions, const std::string& extensionsPath, const std::string& uuid,
                      const std::vector<ExtensionFile>& files, uid_t user, std::string& made,
                      std::string& problem) {
    for (int i = 0; i < kNameTries && made.empty(); ++i) {
        const std::string name = FreshName(uuid, "new");
        if (name.empty()) {
            problem = Failure("find a fresh name in", extensionsPath);
            return false;
        }
        if (mkdirat(extensions, name.c_str(), 0755) == 0) {
            made = name;
        } else if (errno != EEXIST) {
            problem = Failure("make a folder in", extensionsPath);
            return false;
        }
    }
    if (made.empty()) {
        problem = "cannot find a fresh name in " + extensionsPath;
        return false;
    }
    const std::string path = extensionsPath + "/" + made;
    OpenFolder folder(
        openat(extensions, made.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {};
    if (!folder || fstat(folder.Fd(), &opened) != 0) {
        problem = Failure("open", path);
        return false;
    }
    if (opened.st_uid != user) {
        problem = path + " is not the folder just made";
        return false;
    }
    for (const ExtensionFile& file : files) {
        if (!WriteFile(folder.Fd(), file, path + "/" + file.Name, problem)) {
            return false;
        }
    }
    return true;
}

// Puts the fresh folder in the uuid's place, and removes the earlier
// install, if any, once it is out of the way. `fresh` is cleared once it
// no longer names the new files.
bool SwapIn(int extensions, const std::string& extensionsPath, std::string& fresh,
            const std::string& uuid, bool earlier, std::string& problem) {
    const std::string path = extensionsPath + "/" + uuid;
    if (!earlier) {
        if (RenameNoReplace(extensions, fresh, uuid)) {
            fresh.clear();
            return true;
        }
        problem = errno == EEXIST ? path + " appeared while the extension was written; try again"
                                  : Failure("put in place", path);
        return false;
    }
    std::string old;
    if (renameat2(extensions, fresh.c_str(), extensions, uuid.c_str(), RENAME_EXCHANGE) == 0) {
        old = fresh;
    } else if (errno != EINVAL) {
        problem = Failure("put in place", path);
        return false;
    } else {
        // A filesystem that cannot swap: the earlier install goes aside
        // first, and for a moment there is none.
        old = MoveAside(extensions, uuid, uuid, path, problem);
        if (old.empty()) {
            return false;
        }
        if (!RenameNoReplace(extensions, fresh, uuid)) {
            problem = Failure("put in place", path);
            renameat(extensions, old.c_str(), extensions, uuid.c_str());
            return false;
        }
    }
    fresh.clear();
    std::string left;
    if (!RemoveTree(extensions, old, extensionsPath + "/" + old, 0, left)) {
        problem = "installed, but the earlier install's files are left behind: " + left;
        return false;
    }
    return true;
}

}  // namespace

std::string UserRefusal(uid_t effectiveUser) {
    if (effectiveUser == 0) {
        return "it does not run as root; run it as the user who logs in to GNOME, without sudo";
    }
    return {};
}

std::string PutExtensionInPlace(const ExtensionsLocation& where, const std::string& uuid,
                                const std::vector<ExtensionFile>& files, uid_t user) {
    if (std::string refusal = UserRefusal(user); !refusal.empty()) {
        return refusal;
    }
    const FolderOpening opening = OpenExtensionsFolder(where, user, MissingFolders::Make);
    if (!opening.Folder) {
        return opening.Problem;
    }
    const int extensions = opening.Folder.Fd();
    const std::string extensionsPath = where.Path();
    std::string problem;
    bool earlier = false;
    if (!MayReplace(extensions, uuid, extensionsPath + "/" + uuid, user, earlier, problem)) {
        return problem;
    }
    std::string fresh;
    if (WriteFreshFolder(extensions, extensionsPath, uuid, files, user, fresh, problem) &&
        SwapIn(extensions, extensionsPath, fresh, uuid, earlier, problem)) {
        return {};
    }
    if (!fresh.empty()) {
        std::string ignored;
        RemoveTree(extensions, fresh, extensionsPath + "/" + fresh, 0, ignored);
    }
    return problem;
}

Removal RemoveExtension(const ExtensionsLocation& where, const std::string& uuid, uid_t user) {
    if (std::string refusal = UserRefusal(user); !refusal.empty()) {
        return {false, refusal};
    }
    const FolderOpening opening = OpenExtensionsFolder(where, user, MissingFolders::Stop);
    if (!opening.Folder) {
        return {false, opening.Problem};
    }
    const int extensions = opening.Folder.Fd();
    const std::string path = where.Path() + "/" + uuid;
    Removal removal;
    if (!MayReplace(extensions, uuid, path, user, removal.WasThere, removal.Problem) ||
        !removal.WasThere) {
        return removal;
    }
    // Out of the shell's sight at once, and whole, however the removal goes.
    const std::string aside = MoveAside(extensions, uuid, uuid, path, removal.Problem);
    if (!aside.empty()) {
        RemoveTree(extensions, aside, where.Path() + "/" + aside, 0, removal.Problem);
    }
    return removal;
}

}  // namespace quillmere::app
