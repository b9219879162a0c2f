#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace quillmere::soak {

// What a figure may do once the warm-up is over.
enum class Rule {
    // Memory and the like: allocators and caches settle, so it may rise by
    // the allowance, and no more; a leak grows without end.
    GrowsAtMostBy,
    // A count that says the compositor's side is in place: it must stay
    // what it was after the warm-up.
    StaysAsItWas,
    // Printed beside the others for what it tells, such as the
    // compositor's own memory, which the program does not hold.
    Reported,
};

struct Watched {
    std::string Name;
    std::string Unit;
    Rule Judged = Rule::GrowsAtMostBy;
    long long Allowance = 0;
    // Why the allowance is what it is, printed with the verdict.
    std::string Reason;
};

// When figures are taken.
enum class Moment { Start, WhileRunning, AfterWarmUp, End };

// The figures a soak watches, taken at its start, now and then while it
// runs, after its warm-up and at its end, and the verdict on them.
class SoakLedger {
  public:
    SoakLedger(std::vector<Watched> watched, std::ostream& out);

    // Prints the figures with the moment and the label, and keeps them; the
    // values come in the order of the watched figures.
    void Take(Moment moment, const std::string& label, const std::vector<long long>& values);

    // Prints, figure by figure, start, after warm-up, lowest and highest
    // since, end and
    // the verdict; true when every figure kept to its rule. False as well
    // when the figures after the warm-up or at the end were never taken.
    bool Judge();

  private:
    std::vector<Watched> watched_;
    std::ostream& out_;
    std::vector<long long> start_;
    std::vector<long long> afterWarmUp_;
    std::vector<long long> lowestSince_;
    std::vector<long long> highestSince_;
    std::vector<long long> end_;
};

// How long a soak runs, and how much of it is warm-up: a fifth, so that
// ten minutes' soak judges its last eight, and an hour's its last 48.
struct SoakSchedule {
    std::chrono::seconds Total;
    std::chrono::seconds WarmUp;
    static SoakSchedule ForMinutes(double minutes);
};

// Reads the minutes from a command-line argument; throws on anything that
// is not a positive number.
double MinutesArgument(const char* text);

}  // namespace quillmere::soak
