#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/desktop_types.h"
#include "soak_ledger.h"

namespace quillmere::soak {

// Where the pointer goes next: mostly onto some window, where the program
// has something new to describe, otherwise a few pixels on, as a hand
// moves it, or anywhere on the screen.
class PointerWalk {
  public:
    PointerWalk(TRect screen, std::uint32_t seed);
    TPoint Next(const std::function<TPoint()>& onSomeWindow);

  private:
    TRect screen_;
    std::mt19937 random_;
    TPoint at_;
};

// What a soak is made of on one desktop.
struct SoakParts {
    // One change of the windows, and one move of the pointer.
    std::function<void()> Churn;
    std::function<void()> MovePointer;
    // The watched figures, in the ledger's order.
    std::function<std::vector<long long>()> Figures;
    // False, after saying why, when the program has ended.
    std::function<bool()> ProgramRuns;
    // Stops the churn, shows a window the program must then name, and lets
    // the churn go on; false, after saying what it saw, when the lines do
    // not name it.
    std::function<bool(const std::string& when)> DescribesTheWindowUnderThePointer;
    // The start of the caption line the program shows now, printed with
    // the figures while it runs: it keeps changing.
    std::function<std::string()> Showing;
    // Waits until the time, keeping the driver's own events flowing.
    std::function<void(std::chrono::steady_clock::time_point)> WaitUntil;
};

// How often the pointer moves and the windows change: the program looks
// twenty times a second, so most looks find the pointer somewhere new.
inline constexpr std::chrono::milliseconds kPointerPace{40};
inline constexpr std::chrono::milliseconds kChurnPace{150};
// How often the figures are taken while it runs.
inline constexpr std::chrono::minutes kFiguresPace{1};

// Runs the soak: figures at the start, the churn and the pointer until the
// warm-up is over, figures and a look at the lines, on to the end, figures
// and the lines again, and the ledger's verdict. Returns the exit status:
// 0 when everything held, 1 otherwise.
int RunSoak(const SoakSchedule& schedule, SoakLedger& ledger, SoakParts& parts);

}  // namespace quillmere::soak
