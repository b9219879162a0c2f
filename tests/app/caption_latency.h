#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "x11_accessibility_reader.h"

namespace quillmere::testing {

// The value at the fraction of the sorted values: 0.5 the median, 0.9 the
// 90th percentile.
double Percentile(std::vector<double> values, double fraction);

// The program's caption line on the accessibility bus, once it is there.
std::optional<Accessible> CaptionLine(AtSpiReader& reader, const QString& application);

// The time from each move to the caption line saying what it should, read
// over AT-SPI as a screen reader reads it, asked about every millisecond:
// move(i) moves the pointer for the i-th change, and wanted(i) is the line
// it brings. The first change only brings the pointer onto the windows and
// is not counted. Nothing when a change never shows.
std::optional<std::vector<double>> CaptionLatencies(AtSpiReader& reader, const Accessible& caption,
                                                    int changes,
                                                    const std::function<void(int)>& move,
                                                    const std::function<QString(int)>& wanted);

}  // namespace quillmere::testing
