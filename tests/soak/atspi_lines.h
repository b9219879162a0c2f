#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <QString>

#include "x11_accessibility_reader.h"

namespace quillmere::soak {

// The program's three lines as a screen reader reads them over AT-SPI.
class ProgramLines {
  public:
    ProgramLines(testing::AtSpiReader& reader, testing::Accessible frame);

    std::vector<QString> Read();
    // Waits until the three lines are there and the condition holds of
    // them; false when they never do.
    bool WaitFor(const std::function<bool(const std::vector<QString>&)>& condition,
                 std::chrono::milliseconds timeout);
    // The start of the caption line, for a glance at what it shows.
    std::string CaptionStart();
    // The lines last read, bracketed, for a message.
    std::string LastRead() const;

  private:
    testing::AtSpiReader& reader_;
    testing::Accessible frame_;
    std::vector<QString> last_;
};

// A window's handle as the class line shows it.
std::string HandleText(std::uint32_t handle);

}  // namespace quillmere::soak
