#pragma once

#include <string>
#include <vector>

namespace quillmere::testing {

// A private runtime directory, such as a desktop session gives its user: Qt
// wants one, and says so on standard error when there is none.
class RuntimeDirectory {
  public:
    RuntimeDirectory();
    ~RuntimeDirectory();
    RuntimeDirectory(const RuntimeDirectory&) = delete;
    RuntimeDirectory& operator=(const RuntimeDirectory&) = delete;

    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// The program's environment for a test: the display given (none when
// empty), and nothing from the developer's session that could change its
// scale, its platform or the kind of session it believes it is in. Entries
// of extra come last and win.
std::vector<std::string> ProgramEnvironment(const std::string& display,
                                            const RuntimeDirectory& runtime,
                                            const std::vector<std::string>& extra = {});

// A display number that no server uses now.
std::string UnusedDisplay();

}  // namespace quillmere::testing
