#pragma once

#include <string>
#include <vector>

namespace quillmere::app {

// The Quillmere executables the extension may talk to: the one that
// installs it, canonical as the kernel names a process's executable, and
// the one cmake --install puts in its prefix when that is another file.
// The second may not exist yet; its folders are resolved as far as they do.
std::vector<std::string> AllowedPrograms(const std::string& running, const std::string& installed);

struct ProgramsFile {
    std::string Json;     // the paths as a JSON array of strings
    std::string Problem;  // why not, when Json is empty
};

// programs.json, which the extension reads. A path that is not absolute,
// or not valid UTF-8 (which JSON text cannot carry), is refused.
ProgramsFile ProgramsJson(const std::vector<std::string>& paths);

}  // namespace quillmere::app
