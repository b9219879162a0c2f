#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "child_process.h"

namespace quillmere::testing {

// A private D-Bus session on which the accessibility bus of at-spi2-core
// can start, as a desktop session has it. Ends with this object, and so do
// the accessibility bus and its registry.
class AccessibilityBus {
  public:
    // The display is where the accessibility bus announces itself too.
    explicit AccessibilityBus(const std::string& display);
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // For DBUS_SESSION_BUS_ADDRESS.
    const std::string& SessionAddress() const { return sessionAddress_; }
    // For XDG_RUNTIME_DIR: the accessibility bus keeps its socket there.
    const std::string& RuntimeDirectory() const { return directory_; }

    // What a screen reader does when it starts: it tells the session that
    // it listens, so that applications open their accessibility.
    void EnableScreenReader();

  private:
    std::string directory_;
    std::string sessionAddress_;
    std::unique_ptr<ChildProcess> session_;
    // at-spi-bus-launcher, once started; it is no child of ours.
    pid_t launcher_ = -1;
};

}  // namespace quillmere::testing
