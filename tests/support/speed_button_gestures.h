#pragma once

// The preset buttons' group rule as a table of mouse gestures and what must
// follow, shared by the tests of every platform's form: each performs the
// gestures with its own kind of input.

#include <algorithm>
#include <ostream>
#include <vector>

#include "support/fake_desktop.h"

namespace quillmere::testing {

enum class Gesture {
    LeftClick,
    RightClick,
    MiddleClick,
    DoubleClick,
    // Left button down on the button, up somewhere outside it.
    ReleaseElsewhere,
};

struct GestureStep {
    Gesture Action;
    int Button;  // 1 to 5
};

struct GestureCase {
    friend void PrintTo(const GestureCase& c, std::ostream* out) { *out << c.Name; }

    const char* Name;
    std::vector<GestureStep> Steps;
    int DownButton;  // 0: none is down
    int Clicks;
    int TargetWidth;
    int TargetHeight;
};

inline std::vector<GestureCase> SpeedButtonGestureCases() {
    return {
        {"NothingPressed", {}, 2, 0, 800, 600},
        {"AnUpButtonGoesDownAndRaisesTheOther", {{Gesture::LeftClick, 3}}, 3, 1, 1024, 768},
        {"TheDownButtonRisesAndKeepsItsTarget", {{Gesture::LeftClick, 2}}, 0, 1, 800, 600},
        {"AfterAllWereUpOneGoesDown",
         {{Gesture::LeftClick, 2}, {Gesture::LeftClick, 5}},
         5,
         2,
         1280,
         1024},
        {"DoubleClickIsTwoPresses", {{Gesture::DoubleClick, 4}}, 0, 2, 1152, 864},
        {"DoubleClickOnTheDownButtonLeavesItDown", {{Gesture::DoubleClick, 2}}, 2, 2, 800, 600},
        {"OtherMouseButtonsDoNothing",
         {{Gesture::RightClick, 1}, {Gesture::MiddleClick, 3}},
         2,
         0,
         800,
         600},
        {"ReleaseElsewhereDoesNothing", {{Gesture::ReleaseElsewhere, 1}}, 2, 0, 800, 600},
    };
}

// Each counted press rebuilds the caption, which asks for the screen size.
inline int ClicksHandled(const FakeDesktop& desktop) {
    return static_cast<int>(
        std::count(desktop.Calls.begin(), desktop.Calls.end(), "GetSystemMetrics(width)"));
}

}  // namespace quillmere::testing
