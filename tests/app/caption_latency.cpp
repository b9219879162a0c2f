/*
 * Finds the program's caption over AT-SPI, times how long it takes to follow a series of moves,
 * and picks a percentile out of such times. The line that CaptionLine returns is what
 * CaptionLatencies polls after each move. A line that is not found, or a change that does not show
 * in time, comes back as an empty optional.
 */
#include "caption_latency.h"

#include <algorithm>
#include <thread>

#include <QCoreApplication>

namespace quillmere::testing {

// The index is cut, not rounded: ten values at 0.9 give 0.9 * 9 = 8.1, so the ninth smallest.
// There must be at least one value.
double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

std::optional<Accessible> CaptionLine(AtSpiReader& reader, const QString& application) {
    const auto found = reader.WaitForApplication(application);
    if (!found) {
        return std::nullopt;
    }
    std::optional<Accessible> panel;
    WaitWithEvents([&] {
        panel = reader.FirstDescendant(*found, Role::Panel);
        return panel.has_value();
    });
    if (!panel) {
        return std::nullopt;
    }
    const std::vector<Accessible> lines = reader.Children(*panel);
    return lines.empty() ? std::nullopt : std::optional<Accessible>(lines.front());
}

std::optional<std::vector<double>> CaptionLatencies(AtSpiReader& reader, const Accessible& caption,
                                                    int changes,
                                                    const std::function<void(int)>& move,
                                                    const std::function<QString(int)>& wanted) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> latencies;
    for (int i = 0; i <= changes; ++i) {
        // Built before the clock starts, so its cost is not measured. It must differ from the line
        // already shown, or the wait below ends at once.
        const QString line = wanted(i);
        const auto start = Clock::now();
        move(i);
        // Asked closely, not at the 20 ms of WaitWithEvents, which would be
        // most of what is measured.
        while (reader.Name(caption) != line) {
            if (Clock::now() - start > std::chrono::seconds(10)) {
                return std::nullopt;
            }
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        if (i > 0) {
            latencies.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    return latencies;
}

}  // namespace quillmere::testing
