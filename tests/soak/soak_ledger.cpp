/*
 * Keeps a soak's figures and decides whether it passed. Take prints every set of values and stores
 * those of the start, the end of the warm-up and the end, along with the range seen since the
 * warm-up; Judge then holds them against each figure's rule. Values taken before the warm-up ends
 * are printed but not judged. The file also turns the minutes argument into a schedule.
 */
#include "soak_ledger.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <stdexcept>

namespace quillmere::soak {
namespace {

const char* MomentName(Moment moment) {
    switch (moment) {
        case Moment::Start:
            return "start";
        case Moment::WhileRunning:
            return "running";
        case Moment::AfterWarmUp:
            return "after warm-up";
        case Moment::End:
            return "end";
    }
    return "";
}

}  // namespace

SoakLedger::SoakLedger(std::vector<Watched> watched, std::ostream& out)
    : watched_(std::move(watched)), out_(out) {}

// Values belong to figures by position, in the order of `watched_`; only their count is checked.
void SoakLedger::Take(Moment moment, const std::string& label,
                      const std::vector<long long>& values) {
    if (values.size() != watched_.size()) {
        throw std::logic_error("soak: figures taken do not match the figures watched");
    }
    out_ << "[" << MomentName(moment) << "] " << label << ":";
    for (std::size_t i = 0; i < values.size(); ++i) {
        out_ << (i > 0 ? "," : "") << " " << watched_[i].Name << " " << values[i]
             << (watched_[i].Unit.empty() ? "" : " ") << watched_[i].Unit;
    }
    out_ << std::endl;

    if (moment == Moment::Start) {
        start_ = values;
    }
    if (moment == Moment::AfterWarmUp) {
        // The range starts afresh here, so earlier swings do not count; the End values still widen
        // it.
        afterWarmUp_ = lowestSince_ = highestSince_ = values;
    } else if (!afterWarmUp_.empty()) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            lowestSince_[i] = std::min(lowestSince_[i], values[i]);
            highestSince_[i] = std::max(highestSince_[i], values[i]);
        }
    }
    if (moment == Moment::End) {
        end_ = values;
    }
}

bool SoakLedger::Judge() {
    // An empty vector means that moment was never taken.
    if (afterWarmUp_.empty() || end_.empty()) {
        out_ << "FAIL: the soak ended before its figures after the warm-up and at the end were "
                "taken"
             << std::endl;
        return false;
    }
    bool held = true;
    for (std::size_t i = 0; i < watched_.size(); ++i) {
        const Watched& figure = watched_[i];
        const long long growth = end_[i] - afterWarmUp_[i];
        bool kept = true;
        std::string rule;
        if (figure.Judged == Rule::GrowsAtMostBy) {
            // Compares the end with the warm-up alone, so a peak in between passes, as does
            // shrinking. With an allowance of 2048, going from 100000 to 102000 holds and to
            // 102100 fails.
            kept = growth <= figure.Allowance;
            rule = "may grow by " + std::to_string(figure.Allowance) +
                   (figure.Unit.empty() ? "" : " " + figure.Unit) + " after the warm-up";
        } else if (figure.Judged == Rule::StaysAsItWas) {
            // The range is compared, not the end: a figure that went 1, 0, 1 fails although its
            // growth is 0.
            kept = lowestSince_[i] == afterWarmUp_[i] && highestSince_[i] == afterWarmUp_[i];
            rule = "must stay as it was after the warm-up";
        } else {
            rule = "reported, not judged";
        }
        // No early return, so the figures after a failed one are still printed.
        held = held && kept;
        out_ << (figure.Judged == Rule::Reported ? "    "
                 : kept                          ? "ok  "
                                                 : "FAIL")
             << " " << figure.Name << ": start "
             << (start_.empty() ? std::string("-") : std::to_string(start_[i]))
             << ", after warm-up " << afterWarmUp_[i] << ", since then " << lowestSince_[i]
             << " to " << highestSince_[i] << ", end " << end_[i] << " (" << std::showpos << growth
             << std::noshowpos << "); " << rule << ": " << figure.Reason << std::endl;
    }
    return held;
}

// Ten minutes give 600 s and a fifth of it, 120 s. The 480 s left, at 150 ms a change, are the
// 3,200 changes soak_allowances.h counts after the warm-up. Whole seconds are divided, so a total
// under 5 s has a fifth of 0.
SoakSchedule SoakSchedule::ForMinutes(double minutes) {
    const auto total = std::chrono::seconds(std::llround(minutes * 60));
    return {total, total / 5};
}

double MinutesArgument(const char* text) {
    char* end = nullptr;
    const double minutes = std::strtod(text, &end);
    // Text after the number is refused, as in "10m". Written as !(minutes > 0), the test catches
    // NaN too, and the limit of 1440 minutes, itself allowed, keeps out infinity.
    if (end == text || *end != '\0' || !(minutes > 0) || minutes > 24 * 60) {
        throw std::invalid_argument(std::string("soak: not a number of minutes: ") + text);
    }
    return minutes;
}

}  // namespace quillmere::soak
