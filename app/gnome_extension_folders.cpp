/*
 * Walks from "/" to the extensions folder one name at a time, looking each name up in the folder
 * already held open rather than by a whole path. OpenExtensionsFolder turns the location into
 * steps, each marked as the system's or the user's, and Walk takes them from the front of a queue,
 * where a followed link puts its own names. Each folder is opened first and checked through its
 * descriptor, so the folder checked is the folder used. The first failure ends the walk with its
 * reason.
 */
#include "app/gnome_extension_folders.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <utility>

namespace quillmere::app {
namespace {

// As many as the kernel follows in one path.
constexpr int kMostLinks = 40;

struct Step {
    std::string Name;
    // In the user's own part of the path.
    bool Users = false;
};

// Empty names and "." are dropped, so "/home//me/./" gives "home" and "me", and "/" gives nothing.
// ".." is kept: in a link's target it is a real step, and OpenExtensionsFolder refuses it
// elsewhere.
std::deque<std::string> Components(const std::string& path) {
    std::deque<std::string> names;
    std::string::size_type start = 0;
    while (start <= path.size()) {
        auto end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        std::string name = path.substr(start, end - start);
        if (!name.empty() && name != ".") {
            names.push_back(std::move(name));
        }
        start = end + 1;
    }
    return names;
}

std::string Owner(uid_t uid) {
    return uid == 0 ? std::string("root") : "user " + std::to_string(uid);
}

std::string Failure(const std::string& what, const std::string& path) {
    return "cannot " + what + " " + path + ": " + std::strerror(errno);
}

// Why this folder may not be on the way; empty when it may.
std::string FolderProblem(const struct stat& folder, const std::string& path, uid_t user,
                          bool users) {
    if (!S_ISDIR(folder.st_mode)) {
        return path + " is not a folder";
    }
    // Root's folders pass only above the user's own part.
    const bool ownersOk = folder.st_uid == user || (!users && folder.st_uid == 0);
    if (!ownersOk) {
        return path + " belongs to " + Owner(folder.st_uid) + "; it must be yours" +
               (users ? "" : " or root's");
    }
    // Mode 1777, as /tmp commonly has, passes; 0777 does not.
    if ((folder.st_mode & S_IWOTH) != 0 && (folder.st_mode & S_ISVTX) == 0) {
        return path + " may be changed by any user";
    }
    return {};
}

// For messages only; folders are opened by name from a descriptor. ".." drops the last name:
// "/var/home" becomes "/var", and both "/var" and "/" become "/".
std::string Joined(const std::string& folder, const std::string& name) {
    if (name == "..") {
        const auto slash = folder.rfind('/');
        return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
    }
    return folder == "/" ? "/" + name : folder + "/" + name;
}

class Walk {
  public:
    Walk(uid_t user, MissingFolders missing) : user_(user), missing_(missing) {}

    FolderOpening Through(std::deque<Step> steps, bool rootIsUsers) {
        if (!StartAtRoot(rootIsUsers)) {
            return Refused();
        }
        while (!steps.empty()) {
            // Taken off the queue before it is handled, because FollowLink pushes a link's names
            // to the front and they must come before what remains.
            const Step step = std::move(steps.front());
            steps.pop_front();
            const std::string path = Joined(shown_, step.Name);
            struct stat entry {};
            // This look only chooses the branch. Enter and FollowLink open the entry and check it
            // again, since it may change in between.
            if (fstatat(folder_.Fd(), step.Name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT) {
                    problem_ = Failure("look at", path);
                    return Refused();
                }
                if (!step.Users) {
                    problem_ = path + " does not exist";
                    return Refused();
                }
                if (missing_ == MissingFolders::Stop) {
                    // Neither a folder nor a problem, which tells the caller that nothing is
                    // there.
                    return {};
                }
                // EEXIST means that something took the name since the look; Enter then opens it
                // and applies the usual checks.
                if (mkdirat(folder_.Fd(), step.Name.c_str(), 0755) != 0 && errno != EEXIST) {
                    problem_ = Failure("make", path);
                    return Refused();
                }
            } else if (S_ISLNK(entry.st_mode)) {
                if (!FollowLink(step, path, steps)) {
                    return Refused();
                }
                // There is nothing to enter: the link's names are queued, and the walk goes on
                // from the link's folder or from "/".
                continue;
            }
            if (!Enter(step, path)) {
                return Refused();
            }
        }
        return {std::move(folder_), {}};
    }

  private:
    // Moves the reason out, so it is called only to end the walk.
    FolderOpening Refused() { return {OpenFolder(), std::move(problem_)}; }

    // Starts the walk, and starts it again for a link with an absolute target. O_PATH needs no
    // read permission on the folder, yet serves fstat and the calls that take a folder descriptor.
    bool StartAtRoot(bool users) {
        folder_ = OpenFolder(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        shown_ = "/";
        return Checked(users, shown_);
    }

    // Opens the folder that the step names, itself and not what a link
    // put in its place since it was looked at.
    bool Enter(const Step& step, const std::string& path) {
        OpenFolder next(
            openat(folder_.Fd(), step.Name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next) {
            problem_ = errno == ENOTDIR || errno == ELOOP ? path + " is not a folder"
                                                          : Failure("open", path);
            return false;
        }
        // The assignment closes the parent, which is no longer needed once the child is open.
        folder_ = std::move(next);
        shown_ = path;
        return Checked(step.Users, path);
    }

    bool Checked(bool users, const std::string& path) {
        struct stat folder {};
        if (!folder_ || fstat(folder_.Fd(), &folder) != 0) {
            problem_ = Failure("open", path);
            return false;
        }
        // Empty on success, so no earlier text survives a passed check.
        problem_ = FolderProblem(folder, path, user_, users);
        return problem_.empty();
    }

    // Puts what the link names in its place among the steps. The link is
    // read through a descriptor of its own, so that the owner checked is
    // the owner of the text read.
    bool FollowLink(const Step& step, const std::string& path, std::deque<Step>& steps) {
        if (step.Users) {
            problem_ = path +
                       " is a symbolic link; none is followed in your own folders, where "
                       "it could lead anywhere";
            return false;
        }
        // O_PATH with O_NOFOLLOW opens the link itself.
        OpenFolder link(openat(folder_.Fd(), step.Name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat entry {};
        if (!link || fstat(link.Fd(), &entry) != 0) {
            problem_ = Failure("open", path);
            return false;
        }
        if (!S_ISLNK(entry.st_mode)) {
            problem_ = path + " changed while it was read";
            return false;
        }
        if (entry.st_uid != 0) {
            problem_ = path + " is a symbolic link that belongs to " + Owner(entry.st_uid) +
                       "; above your own folder only root's links are followed";
            return false;
        }
        // Counted over the whole walk, not per name, so links that lead to each other end at the
        // 41st.
        if (++links_ > kMostLinks) {
            problem_ = path + " leads through too many symbolic links";
            return false;
        }
        char target[PATH_MAX];
        // The empty name reads the link behind the descriptor. A target too long is cut without an
        // error, so a full buffer is refused as possibly incomplete.
        const ssize_t length = readlinkat(link.Fd(), "", target, sizeof target);
        if (length <= 0 || length == static_cast<ssize_t>(sizeof target)) {
            problem_ = Failure("read the link", path);
            return false;
        }
        const std::string text(target, static_cast<std::size_t>(length));
        const std::deque<std::string> names = Components(text);
        // Pushed last name first, so that they come out in order. For /home/me with /home ->
        // var/home, the queue holds "me" and becomes "var", "home", "me". The new names count as
        // the system's, so root may own them.
        for (auto name = names.rbegin(); name != names.rend(); ++name) {
            steps.push_front({*name, false});
        }
        // A relative target continues from the folder that holds the link, which is still open.
        // The length check above ensures there is a first character.
        return text.front() != '/' || StartAtRoot(false);
    }

    const uid_t user_;
    const MissingFolders missing_;
    OpenFolder folder_;
    // The path reached, with links already replaced by what they name; used in messages.
    std::string shown_;
    std::string problem_;
    int links_ = 0;
};

}  // namespace

OpenFolder::~OpenFolder() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

// The source is left with -1, so only one object closes the descriptor.
OpenFolder::OpenFolder(OpenFolder&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

OpenFolder& OpenFolder::operator=(OpenFolder&& other) noexcept {
    // Without this test, moving an object to itself would close its descriptor and keep the dead
    // number.
    if (this != &other) {
        if (fd_ >= 0) {
            close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FolderOpening OpenExtensionsFolder(const ExtensionsLocation& where, uid_t user,
                                   MissingFolders missing) {
    if (where.UserFolder.empty() || where.UserFolder.front() != '/') {
        return {OpenFolder(), where.UserFolder + " is not an absolute path"};
    }
    const std::deque<std::string> system = Components(where.UserFolder);
    const std::deque<std::string> below = Components(where.Below);
    // With ".." a step could climb out of the user's folder while still marked as the user's.
    for (const auto* names : {&system, &below}) {
        for (const std::string& name : *names) {
            if (name == "..") {
                return {OpenFolder(), where.Path() + " goes up with \"..\""};
            }
        }
    }
    std::deque<Step> steps;
    for (std::size_t i = 0; i < system.size(); ++i) {
        // Only the last name of UserFolder is the user's: "/home/me" gives "home" as the system's
        // and "me" as the user's.
        steps.push_back({system[i], i + 1 == system.size()});
    }
    for (const std::string& name : below) {
        steps.push_back({name, true});
    }
    // When UserFolder is "/", no name carries the mark, so "/" itself must belong to the user.
    return Walk(user, missing).Through(std::move(steps), system.empty());
}

}  // namespace quillmere::app
