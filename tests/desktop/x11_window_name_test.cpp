// Naming the program's own windows, read back as the binding reads any
// window's text.
#include "desktop/x11_window_name.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "desktop/platform_desktop.h"
#include "x11_test_client.h"
#include "x11_test_display.h"

namespace quillmere::x11 {
namespace {

using quillmere::testing::TestClient;
using quillmere::testing::TestDisplay;
using quillmere::testing::WindowManager;

TEST(X11WindowName, TheBindingReadsTheNameGivenAndNothingElse) {
    TestDisplay display(WindowManager::None);
    TestClient client(display.Name());
    const xcb_window_t window = client.CreateHidden();
    // A toolkit's name for a window without a title, in the legacy name.
    client.SetProperty(window, "WM_NAME", "STRING", 8, "Quillmere");
    const std::unique_ptr<DesktopQueries> desktop = OpenPlatformDesktop(display.Name());

    WindowNamer namer(client.Raw());
    const struct {
        const char* Why;
        std::string Name;
    } rows[] = {
        {"any script, in UTF-8",
         "Gr\xC3\xBC\xC3\x9F\x65 \xE6\x96\x87\xE5\xAD\x97 \xF0\x9F\x98\x80"},
        {"empty, over what a toolkit had put there", ""},
        {"ampersands and tabs as they are", "&Save\tnow"},
    };
    for (const auto& row : rows) {
        namer.Name(window, row.Name);
        client.Sync();
        EXPECT_EQ(desktop->GetWindowTextA(window, DesktopQueries::kTextCapacity), row.Name)
            << row.Why;
    }
}

TEST(X11WindowName, AWindowThatIsGoneIsNoError) {
    TestDisplay display(WindowManager::None);
    TestClient client(display.Name());
    const xcb_window_t window = client.CreateHidden();
    client.Destroy(window);
    WindowNamer namer(client.Raw());
    namer.Name(window, "gone");
    // The connection lives on: the next request is answered.
    const xcb_window_t other = client.CreateHidden();
    namer.Name(other, "here");
    client.Sync();
    const std::unique_ptr<DesktopQueries> desktop = OpenPlatformDesktop(display.Name());
    EXPECT_EQ(desktop->GetWindowTextA(other, DesktopQueries::kTextCapacity), "here");
}

}  // namespace
}  // namespace quillmere::x11
