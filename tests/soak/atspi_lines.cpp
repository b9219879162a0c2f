/*
 * Finds the first panel below the program's frame and reads the names of its children as the
 * lines. WaitFor and CaptionStart read afresh through Read, which also stores the result for
 * LastRead. The reader is held by reference and must outlive the object.
 */
#include "atspi_lines.h"

#include <cstdio>
#include <optional>

namespace quillmere::soak {

ProgramLines::ProgramLines(testing::AtSpiReader& reader, testing::Accessible frame)
    : reader_(reader), frame_(std::move(frame)) {}

std::vector<QString> ProgramLines::Read() {
    std::vector<QString> names;
    const std::optional<testing::Accessible> panel =
        reader_.FirstDescendant(frame_, testing::Role::Panel);
    if (panel) {
        for (const testing::Accessible& line : reader_.Children(*panel)) {
            names.push_back(reader_.Name(line));
        }
    }
    // Stored even when empty, so LastRead never reports lines from an earlier read.
    last_ = names;
    return names;
}

bool ProgramLines::WaitFor(const std::function<bool(const std::vector<QString>&)>& condition,
                           std::chrono::milliseconds timeout) {
    return testing::WaitWithEvents(
        [&] {
            const std::vector<QString> lines = Read();
            return lines.size() == 3 && condition(lines);
        },
        timeout);
}

std::string ProgramLines::CaptionStart() {
    const std::vector<QString> lines = Read();
    if (lines.empty()) {
        return "no lines";
    }
    return lines[0].left(60).toStdString() + (lines[0].size() > 60 ? "…" : "");
}

std::string ProgramLines::LastRead() const {
    std::string text;
    for (const QString& line : last_) {
        text += "[" + line.toStdString() + "] ";
    }
    return text.empty() ? "no lines" : text;
}

std::string HandleText(std::uint32_t handle) {
    char digits[16];
    // Pads to four digits but never shortens: 0x2A gives 002A, 0x1400003 gives 1400003.
    std::snprintf(digits, sizeof digits, "%04X", handle);
    return digits;
}

}  // namespace quillmere::soak
