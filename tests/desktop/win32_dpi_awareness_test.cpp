/*
 * Runs Win32MakeProcessDpiAware against scripted functions with the Windows signatures and checks
 * both the awareness it reports and the order in which it tried the calls. Each row of the table
 * sets the shared answers and clears the shared log; the scripted functions read the one and
 * append to the other, since plain function pointers carry no state of their own. The last test
 * passes no script and lets the running system answer.
 */
#include "desktop/win32_dpi_awareness.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/platform_desktop.h"

namespace quillmere {
namespace {

// How the scripted calls answer: a Win32 error code, 0 for success, as
// GetLastError would give it after a failed call.
struct Answers {
    // The table fills these by position: {ERROR_INVALID_PARAMETER, 0} refuses V2 and accepts V1,
    // and an empty {} lets every call succeed.
    DWORD ContextV2 = 0;
    DWORD ContextV1 = 0;
    // This call returns its error directly as an HRESULT, so a refusal is E_ACCESSDENIED here and
    // not ERROR_ACCESS_DENIED, and the last error plays no part.
    HRESULT Shcore = S_OK;
    BOOL System = TRUE;
};

Answers answers;
std::vector<std::string> asked;

BOOL WINAPI ScriptedSetContext(DPI_AWARENESS_CONTEXT context) {
    const bool v2 = context == DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2;
    const bool v1 = context == DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE;
    asked.push_back(v2 ? "context V2" : v1 ? "context V1" : "context other");
    // Any context but V2 gets V1's answer, yet the log would name it "context other", which no row
    // expects. The last error is set on success too, so that no code from an earlier row lingers.
    const DWORD error = v2 ? answers.ContextV2 : answers.ContextV1;
    ::SetLastError(error);
    return error == 0;
}

HRESULT WINAPI ScriptedSetAwareness(PROCESS_DPI_AWARENESS awareness) {
    asked.push_back(awareness == PROCESS_PER_MONITOR_DPI_AWARE ? "shcore per monitor"
                                                               : "shcore other");
    return answers.Shcore;
}

BOOL WINAPI ScriptedSetAware() {
    asked.push_back("system");
    return answers.System;
}

Win32DpiCalls Offering(bool context, bool shcore, bool system) {
    Win32DpiCalls calls;
    // A null pointer says that the system does not have the call.
    calls.SetProcessDpiAwarenessContext = context ? &ScriptedSetContext : nullptr;
    calls.SetProcessDpiAwareness = shcore ? &ScriptedSetAwareness : nullptr;
    calls.SetProcessDPIAware = system ? &ScriptedSetAware : nullptr;
    return calls;
}

TEST(Win32DpiAwareness, TakesTheNewestCallThatWorksAndKeepsAnAwarenessSetBefore) {
    const std::vector<std::string> v2{"context V2"};
    const std::vector<std::string> v2v1{"context V2", "context V1"};
    const std::vector<std::string> v2v1Shcore{"context V2", "context V1", "shcore per monitor"};
    const std::vector<std::string> shcore{"shcore per monitor"};
    const std::vector<std::string> shcoreSystem{"shcore per monitor", "system"};
    const std::vector<std::string> system{"system"};
    const std::vector<std::string> none;
    // An invalid parameter leads on to the next call, while access denied ends the search. With
    // {ERROR_INVALID_PARAMETER, ERROR_ACCESS_DENIED} both contexts are asked, shcore is not, and
    // the result is AsSetAlready.
    const struct {
        const char* Case;
        Win32DpiCalls Calls;
        Answers Answer;
        std::vector<std::string> Asked;
        Win32DpiAwareness Reached;
    } rows[] = {
        {"Windows 10 1703 on", Offering(true, true, true), {}, v2, Win32DpiAwareness::PerMonitorV2},
        {"V2 unknown",
         Offering(true, true, true),
         {ERROR_INVALID_PARAMETER, 0},
         v2v1,
         Win32DpiAwareness::PerMonitor},
        {"set by a manifest",
         Offering(true, true, true),
         {ERROR_ACCESS_DENIED, 0},
         v2,
         Win32DpiAwareness::AsSetAlready},
        {"V2 unknown, set before",
         Offering(true, true, true),
         {ERROR_INVALID_PARAMETER, ERROR_ACCESS_DENIED},
         v2v1,
         Win32DpiAwareness::AsSetAlready},
        {"both contexts refused",
         Offering(true, true, true),
         {ERROR_INVALID_PARAMETER, ERROR_INVALID_PARAMETER},
         v2v1Shcore,
         Win32DpiAwareness::PerMonitor},
        {"Windows 8.1", Offering(false, true, true), {}, shcore, Win32DpiAwareness::PerMonitor},
        {"Windows 8.1, set before",
         Offering(false, true, true),
         {0, 0, E_ACCESSDENIED},
         shcore,
         Win32DpiAwareness::AsSetAlready},
        {"Windows 8.1, refused",
         Offering(false, true, true),
         {0, 0, E_INVALIDARG},
         shcoreSystem,
         Win32DpiAwareness::System},
        {"Windows 7", Offering(false, false, true), {}, system, Win32DpiAwareness::System},
        {"Windows 7, refused",
         Offering(false, false, true),
         {0, 0, S_OK, FALSE},
         system,
         Win32DpiAwareness::Unaware},
        {"none of them", Offering(false, false, false), {}, none, Win32DpiAwareness::Unaware},
    };
    for (const auto& row : rows) {
        // Answers and log outlive a row, so both are renewed before the call.
        answers = row.Answer;
        asked.clear();
        EXPECT_EQ(Win32MakeProcessDpiAware(row.Calls), row.Reached) << row.Case;
        // The result alone would not show which call was taken, since context V1 and shcore both
        // end in PerMonitor; the log does, and it also shows that nothing older was tried
        // afterwards.
        EXPECT_EQ(asked, row.Asked) << row.Case;
    }
}

TEST(Win32DpiAwareness, TheRunningSystemsCallsAreFoundAndAnswer) {
    // Opening the desktop has made the process aware (under Wine every
    // process is aware from the start), so the calls the system offers,
    // looked up by name, now answer that it is set already. Had none of them
    // been found, the answer would be Unaware.
    const std::unique_ptr<DesktopQueries> desktop = OpenPlatformDesktop();
    EXPECT_EQ(Win32MakeProcessDpiAware(), Win32DpiAwareness::AsSetAlready);
}

}  // namespace
}  // namespace quillmere
