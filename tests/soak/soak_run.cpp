/*
 * Drives a soak as one loop on the steady clock that sleeps until the nearest deadline, then calls
 * back into the supplied parts to move the pointer, change the windows or read the figures. The
 * figures go to the ledger, and its verdict, together with two looks at the program's lines,
 * decides the exit status. The pointer walk stands apart from the loop, which reaches the pointer
 * through MovePointer.
 */
#include "soak_run.h"

#include <algorithm>
#include <iostream>

namespace quillmere::soak {
namespace {

using Clock = std::chrono::steady_clock;

std::string Elapsed(Clock::duration elapsed) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    return std::to_string(seconds / 60) + " min " + std::to_string(seconds % 60) + " s";
}

}  // namespace

PointerWalk::PointerWalk(TRect screen, std::uint32_t seed)
    : screen_(screen), random_(seed), at_{screen.Left, screen.Top} {}

// The position is kept between calls, so a small step starts where the last call ended. Of the ten
// equally likely draws, 0 to 5 land on a window, 6 to 8 nudge by up to six pixels each way, and 9
// jumps anywhere.
TPoint PointerWalk::Next(const std::function<TPoint()>& onSomeWindow) {
    const int choice = std::uniform_int_distribution<int>(0, 9)(random_);
    if (choice < 6) {
        at_ = onSomeWindow();
    } else if (choice < 9) {
        std::uniform_int_distribution<int> step(-6, 6);
        at_.X += step(random_);
        at_.Y += step(random_);
    } else {
        at_ = {std::uniform_int_distribution<int>(screen_.Left, screen_.Right - 1)(random_),
               std::uniform_int_distribution<int>(screen_.Top, screen_.Bottom - 1)(random_)};
    }
    // Right and Bottom are exclusive: on a screen from 0 to 1920, X ends between 0 and 1919. A
    // nudge at the edge would otherwise leave the screen.
    at_.X = std::clamp(at_.X, screen_.Left, screen_.Right - 1);
    at_.Y = std::clamp(at_.Y, screen_.Top, screen_.Bottom - 1);
    return at_;
}

int RunSoak(const SoakSchedule& schedule, SoakLedger& ledger, SoakParts& parts) {
    const Clock::time_point start = Clock::now();
    const Clock::time_point warmUpOver = start + schedule.WarmUp;
    const Clock::time_point end = start + schedule.Total;
    std::cout << "Soak of " << Elapsed(schedule.Total) << ", of which " << Elapsed(schedule.WarmUp)
              << " warm-up" << std::endl;
    ledger.Take(Moment::Start, "0 min", parts.Figures());

    Clock::time_point nextMove = start;
    Clock::time_point nextChange = start;
    Clock::time_point nextFigures = start + kFiguresPace;
    long long moves = 0;
    long long changes = 0;
    bool warm = false;
    bool described = true;
    for (;;) {
        const Clock::time_point now = Clock::now();
        // Tested before the end, so that a wait overshooting both times still yields the figures
        // without which the ledger's verdict is false.
        if (!warm && now >= warmUpOver) {
            warm = true;
            if (!parts.ProgramRuns()) {
                return 1;
            }
            ledger.Take(Moment::AfterWarmUp, Elapsed(now - start), parts.Figures());
            described = parts.DescribesTheWindowUnderThePointer("after the warm-up") && described;
            nextFigures = Clock::now() + kFiguresPace;
            continue;
        }
        if (now >= end) {
            break;
        }
        if (now >= nextFigures) {
            if (!parts.ProgramRuns()) {
                return 1;
            }
            ledger.Take(Moment::WhileRunning, Elapsed(now - start), parts.Figures());
            std::cout << "    showing: " << parts.Showing() << std::endl;
            nextFigures += kFiguresPace;
        }
        if (now >= nextMove) {
            parts.MovePointer();
            ++moves;
            // A late move is not made up for in a burst: due at 100 ms but made at 500, the next
            // is due at 500, not 140, and after that the pace is regular again.
            nextMove = std::max(nextMove + kPointerPace, now);
        }
        if (now >= nextChange) {
            parts.Churn();
            ++changes;
            nextChange = std::max(nextChange + kChurnPace, now);
        }
        parts.WaitUntil(std::min({nextMove, nextChange, nextFigures, warm ? end : warmUpOver}));
    }
    if (!parts.ProgramRuns()) {
        return 1;
    }
    ledger.Take(Moment::End, Elapsed(Clock::now() - start), parts.Figures());
    std::cout << moves << " pointer moves, " << changes << " changes of the windows" << std::endl;
    // The call stands left of the &&, so this look is taken even when the earlier one failed.
    described = parts.DescribesTheWindowUnderThePointer("at the end") && described;
    const bool held = ledger.Judge();
    if (!described) {
        std::cout << "FAIL: the lines did not name the window under the pointer" << std::endl;
    }
    if (!parts.ProgramRuns()) {
        return 1;
    }
    std::cout << (held && described ? "Soak passed" : "Soak FAILED") << std::endl;
    return held && described ? 0 : 1;
}

}  // namespace quillmere::soak
