/*
 * Checks the folder of a desktop root and builds command lines that run programs inside it or with
 * their output logged. The functions only return argument lists; the caller starts them. Each list
 * wraps the given command in a small shell script that ends in exec, so wrappers can be nested and
 * the process id stays the same.
 */
#include "desktop_root.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace quillmere::testing {

DesktopRoot::DesktopRoot(std::string path) : path_(std::move(path)) {
    std::error_code error;
    // With an error code, a missing or unreadable path gives false instead of an exception of
    // another type.
    if (!std::filesystem::is_directory(path_ + "/usr/bin", error)) {
        throw std::runtime_error("desktop root: " + path_ +
                                 " holds no root (tools/desktop-root.sh makes one)");
    }
}

std::optional<DesktopRoot> DesktopRoot::FromEnvironment() {
    const char* path = std::getenv("QUILLMERE_DESKTOP_ROOT");
    if (path == nullptr || *path == '\0') {
        return std::nullopt;
    }
    return DesktopRoot(path);
}

std::vector<std::string> InMountNamespace(const DesktopRoot* root,
                                          const std::vector<std::string>& command,
                                          const std::string& setup,
                                          const std::vector<std::string>& shared) {
    // 125, as env and chroot use, for "the command did not run".
    std::string script;
    // The setup text becomes part of the script, so the shell interprets it. The command arrives
    // as "$@" and needs no quoting.
    if (root == nullptr) {
        script = "root=\n" + setup + "\nexec \"$@\"";
    } else {
        script =
            "root=$1; shift\n"
            "mount --bind /proc \"$root/proc\" && mount --rbind /dev \"$root/dev\" &&\n"
            "    mount --bind /sys \"$root/sys\" && mount --rbind /tmp \"$root/tmp\" || exit 125\n"
            "while [ \"$1\" != -- ]; do\n"
            "    mkdir -p \"$root$1\" && mount --rbind \"$1\" \"$root$1\" || exit 125\n"
            "    shift\n"
            "done\n"
            "shift\n" +
            setup + "\nexec chroot \"$root\" \"$@\"";
    }
    // Private propagation keeps the mounts out of the machine's own namespace. The last word
    // becomes $0, so the root's path is $1: for root /r, shared /a and command c, the script gets
    // /r /a -- c, mounts /a at /r/a, drops the -- and runs c.
    std::vector<std::string> line{"unshare", "--mount", "--propagation", "private",
                                  "/bin/sh", "-c",      script,          "desktop-root"};
    if (root != nullptr) {
        line.push_back(root->Path());
        line.insert(line.end(), shared.begin(), shared.end());
        line.push_back("--");
    }
    line.insert(line.end(), command.begin(), command.end());
    return line;
}

std::vector<std::string> WithOutputTo(const std::string& file,
                                      const std::vector<std::string>& command) {
    // The file is redirected first and 2>&1 second, so that errors follow the output into it.
    std::vector<std::string> line{"/bin/sh", "-c", "log=$1; shift; exec \"$@\" >>\"$log\" 2>&1",
                                  "logged", file};
    line.insert(line.end(), command.begin(), command.end());
    return line;
}

}  // namespace quillmere::testing
