#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace quillmere::testing {

class TestClient;

// Openbox draws exactly its frame windows; metacity composites, and its
// frame windows carry invisible borders beyond what it states.
enum class WindowManager { None, Openbox, Metacity };

// An X server of the tests' own (Xvfb on the first free display) and, if
// asked for, a window manager on it. Both end with this object, and with the
// test process should it die first.
class TestDisplay {
  public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 1024;

    // Throws with a message when the server does not come up. Every screen
    // has the same size; the window manager, if any, runs on the first.
    explicit TestDisplay(WindowManager manager, int screens = 1, int width = kWidth,
                         int height = kHeight);
    ~TestDisplay();
    TestDisplay(const TestDisplay&) = delete;
    TestDisplay& operator=(const TestDisplay&) = delete;

    // The display name to connect to, such as ":3".
    const std::string& Name() const { return name_; }

    // Ends the server at once, as a crash would.
    void KillServer();

  private:
    void StartServer(int screens, int width, int height);
    void StartWindowManager(WindowManager manager);
    void WaitForWindowManager(const std::string& name);

    std::string name_;
    pid_t server_ = -1;
    pid_t windowManager_ = -1;
    std::unique_ptr<TestClient> probe_;
};

}  // namespace quillmere::testing
