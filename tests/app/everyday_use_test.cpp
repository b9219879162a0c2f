// The program as a person at the desk uses it, under its own Xvfb and
// openbox: holding a description with Shift, taking it to the program,
// copying it with the keyboard and pasting it in another program (xclip),
// and starting with a target of today's size.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "child_process.h"
#include "program_environment.h"
#include "support/awkward_text.h"
#include "x11_test_display.h"
#include "x_probe.h"

namespace quillmere::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kControlL = 0xFFE3;
constexpr std::uint32_t kLetterC = 0x63;

class EverydayUseTest : public ::testing::Test {
  protected:
    void Start(const std::vector<std::string>& arguments = {}) {
        probe.MovePointer(0, 0);
        std::vector<std::string> command{QUILLMERE_PROGRAM};
        command.insert(command.end(), arguments.begin(), arguments.end());
        program =
            std::make_unique<ChildProcess>(command, ProgramEnvironment(session.Name(), runtime));
        ASSERT_TRUE(WaitUntil([&] {
            client = probe.FindClientOf(program->Pid());
            return client != XCB_WINDOW_NONE && probe.IsViewable(client);
        })) << "the program's window was not shown";
        // Out of the way of the windows the tests point at.
        const Box area = probe.Geometry(client);
        probe.RequestGeometry(client, {10, 10, area.Width, area.Height});
        ASSERT_TRUE(WaitUntil([&] { return probe.RootArea(client).X < 100; }));
    }

    std::string Title() { return probe.StringProperty(client, "_NET_WM_NAME"); }

    xcb_window_t PWin() { return probe.Children(client).at(1); }

    // What another program pastes, read with xclip as a separate process.
    std::string Pasted(const char* selection) {
        ChildProcess xclip({"/usr/bin/xclip", "-o", "-selection", selection},
                           ProgramEnvironment(session.Name(), runtime), true);
        xclip.WaitForExit(5s);
        return xclip.Stdout();
    }

    RuntimeDirectory runtime;
    TestDisplay session{WindowManager::Openbox, 1, 1024, 768};
    XProbe probe{session.Name()};
    std::unique_ptr<ChildProcess> program;
    xcb_window_t client = XCB_WINDOW_NONE;
};

TEST_F(EverydayUseTest, HoldsADescriptionTakesItToTheProgramAndCopiesIt) {
    Start();
    const xcb_window_t target = probe.CreateNamedWindow({500, 400, 75, 23}, "", "Button");
    probe.SetProperty(target, "_NET_WM_NAME", "UTF8_STRING", 8, kAwkwardTitle);
    probe.MovePointer(510, 410);
    ASSERT_TRUE(WaitUntil([&] { return probe.Geometry(PWin()) == Box{191, 94, 14, 4}; }));

    probe.PressShift(true);
    ASSERT_TRUE(WaitUntil([&] { return Title() == "Held: Screen area 1024x768 To 800x600"; }))
        << Title();
    // Across the desktop to the program's lines and over its buttons.
    const Box area = probe.RootArea(client);
    for (const auto& [x, y] : {std::pair{700, 600}, std::pair{area.X + 30, area.Y + 20},
                               std::pair{area.X + 100, area.Y + 200}}) {
        probe.MovePointer(x, y);
    }
    probe.Activate(client);
    ASSERT_TRUE(WaitUntil([&] {
        auto* focus =
            xcb_get_input_focus_reply(probe.Raw(), xcb_get_input_focus(probe.Raw()), nullptr);
        const bool ours = focus != nullptr && focus->focus == client;
        std::free(focus);
        return ours;
    })) << "the program did not get the keyboard focus";

    // Ctrl+C with Shift still down.
    probe.PressKey(kControlL, true);
    probe.PressKey(kLetterC, true);
    probe.PressKey(kLetterC, false);
    probe.PressKey(kControlL, false);

    char handle[16];
    std::snprintf(handle, sizeof handle, "%04X", static_cast<unsigned>(target));
    const std::string expected = "Caption: " + kAwkwardTitle + "\n" +
                                 "Class: Button, Handle :" + handle + "\n" +
                                 "Size: 75x23\n"
                                 "Screen area 1024x768 To 800x600\n"
                                 "Place: 500, 400, size 75x23, within the 800x600 screen\n";
    std::string pasted;
    EXPECT_TRUE(WaitUntil([&] { return (pasted = Pasted("clipboard")) == expected; }, 5s, 50ms))
        << pasted;
    EXPECT_EQ(Pasted("primary"), expected);
    EXPECT_EQ(probe.Geometry(PWin()), (Box{191, 94, 14, 4})) << "the held miniature moved";

    // Released over its own buttons, it describes itself, as anywhere else.
    probe.PressShift(false);
    EXPECT_TRUE(WaitUntil([&] { return Title() == "Screen area 1024x768 To 800x600"; }));
    EXPECT_TRUE(WaitUntil([&] { return probe.Geometry(PWin()) != Box{191, 94, 14, 4}; }));
}

TEST_F(EverydayUseTest, StartsWithATargetOfTodaysSize) {
    Start({"--target", "1920x1080"});
    EXPECT_EQ(Title(), "Screen area 1024x768 To 1920x1080");
    probe.CreateNamedWindow({500, 400, 75, 23}, "OK", "Button");
    probe.MovePointer(510, 410);
    // 154/1920 and 114/1080 of the button's place and size, cut.
    EXPECT_TRUE(WaitUntil([&] {
        return probe.Geometry(PWin()) == Box{95 + 40, 18 + 42, 6, 2};
    })) << probe.Geometry(PWin());
}

}  // namespace
}  // namespace quillmere::testing
