// The binding against a real X server (Xvfb) and window manager (openbox).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "desktop/x11_desktop.h"
#include "support/repeat.h"
#include "x11_shared_display.h"
#include "x11_test_client.h"
#include "x11_test_printing.h"

namespace quillmere::testing {
namespace {

using namespace std::string_literals;

// At this capacity the over-long texts below are expected to be cut to 249 characters.
constexpr int kCapacity = DesktopQueries::kTextCapacity;

// Halves are whole numbers: {200, 200, 500, 400} gives {350, 300}.
TPoint Middle(TRect rect) {
    return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
}

// Right and Bottom lie just outside, so a rectangle from 200 to 500 holds 499 but not 500, and an
// empty one holds no point.
bool Contains(TRect rect, TPoint point) {
    return point.X >= rect.Left && point.X < rect.Right && point.Y >= rect.Top &&
           point.Y < rect.Bottom;
}

class X11DesktopTest : public ::testing::Test {
  protected:
    // If the assertion fails, the rest of SetUp and the test body are skipped, but gtest still
    // calls TearDown, which for that reason touches nothing but lost.
    void SetUp() override {
        ASSERT_NE(SharedDisplay(), nullptr);
        client = std::make_unique<TestClient>(SharedDisplay()->Name());
        // Windows of an earlier test may still be on their way out.
        client->WaitForEmptyDesktop();
        // The binding opens the display by name on a connection of its own, so it sees the
        // client's windows as those of another program.
        desktop = std::make_unique<X11Desktop>(
            SharedDisplay()->Name(),
            [this](const std::string& message) { lost.push_back(message); });
    }

    // The message is evaluated only when the expectation fails, and then lost has a first element.
    void TearDown() override { EXPECT_TRUE(lost.empty()) << lost.front(); }

    // One poll of the tracker with the pointer at the point.
    HWND PollAt(TPoint point) {
        client->MovePointer(point.X, point.Y);
        return desktop->WindowFromPoint(desktop->GetCursorPos());
    }

    // The round trips of an idle poll, the pointer resting where it is.
    std::uint64_t RoundTripsOfIdlePoll() {
        // The counter runs on for the life of the binding, so the cost of a poll is a difference.
        const std::uint64_t before = desktop->RoundTrips();
        desktop->WindowFromPoint(desktop->GetCursorPos());
        return desktop->RoundTrips() - before;
    }

    // The outer rectangle of a managed window by _NET_FRAME_EXTENTS, a way
    // the binding does not take under openbox.
    TRect FrameOf(xcb_window_t window) {
        // Extents are measured outwards from the client area: with 20 at the top, an area that
        // starts at 220 has a frame that starts at 200.
        const TRect inside = client->InsideArea(window);
        const auto [left, right, top, bottom] = client->FrameExtents(window);
        return {inside.Left - static_cast<int>(left), inside.Top - static_cast<int>(top),
                inside.Right + static_cast<int>(right), inside.Bottom + static_cast<int>(bottom)};
    }

    // Declared before desktop, whose callback appends to it, so that it is destroyed after
    // desktop.
    std::vector<std::string> lost;
    std::unique_ptr<TestClient> client;
    std::unique_ptr<X11Desktop> desktop;
};

TEST_F(X11DesktopTest, FramedWindowAnswersForItsWholeFrame) {
    // The class property holds instance and class, each closed by a NUL. The s suffix keeps the
    // whole literal; as a plain pointer it would end after "notes".
    const xcb_window_t notes =
        client->CreateManaged({200, 200, 500, 400}, "Notes", "notes\0NoteWindow\0"s);
    const TRect inside = client->InsideArea(notes);
    const TRect frame = FrameOf(notes);
    // Without a title bar the point meant for it would fall on the client area and prove nothing,
    // so the test stops here.
    ASSERT_LT(frame.Top + 5, inside.Top) << "openbox draws a title bar";

    const struct {
        const char* where;
        TPoint point;
    } kPoints[] = {
        {"client area", Middle(inside)},
        {"title bar", {Middle(frame).X, (frame.Top + inside.Top) / 2}},
        {"top-left pixel of the frame", {frame.Left, frame.Top}},
        {"bottom-right pixel of the frame", {frame.Right - 1, frame.Bottom - 1}},
    };
    for (const auto& [where, point] : kPoints) {
        SCOPED_TRACE(where);
        // The window manager wraps the client in a frame window of its own, yet the answer has to
        // be the client's id, also where only the frame is under the pointer.
        EXPECT_EQ(PollAt(point), notes);
    }
    EXPECT_EQ(PollAt({frame.Left - 1, frame.Top}), client->Root()) << "just outside the frame";

    EXPECT_EQ(desktop->GetWindowRect(notes), frame);
    EXPECT_EQ(desktop->GetWindowTextA(notes, kCapacity), "Notes");
    EXPECT_EQ(desktop->GetClassNameA(notes, kCapacity), "NoteWindow");
}

TEST_F(X11DesktopTest, ChildWindowIsTheInnermostWithItsOwnRectangle) {
    const xcb_window_t dialog =
        client->CreateManaged({200, 200, 500, 400}, "Dialog", "dialog\0Dialog\0"s);
    // The area is relative to the dialog and its size leaves out the border. Outside it measures
    // 75 + 2 * 2 = 79 by 23 + 2 * 2 = 27, which puts the far corner at 20 + 79 = 99 and 30 + 27 =
    // 57.
    const xcb_window_t button = client->CreateChild(dialog, {20, 30, 95, 53}, 2);
    client->SetProperty(button, "WM_NAME", "STRING", 8, "OK");
    const TRect inside = client->InsideArea(dialog);
    // 75 x 23 inside a border of 2.
    const TRect expected{inside.Left + 20, inside.Top + 30, inside.Left + 99, inside.Top + 57};

    EXPECT_EQ(PollAt(Middle(expected)), button);
    EXPECT_EQ(PollAt({expected.Left, expected.Top}), button) << "the border is the window's own";
    EXPECT_EQ(PollAt({expected.Right, expected.Bottom}), dialog) << "just past the button";

    EXPECT_EQ(desktop->GetWindowRect(button), expected);
    EXPECT_EQ(desktop->GetWindowTextA(button, kCapacity), "OK");
    // The button has no class property, and the dialog's must not be given in its place.
    EXPECT_EQ(desktop->GetClassNameA(button, kCapacity), "");
}

TEST_F(X11DesktopTest, BareDesktopIsTheRootCoveringTheScreen) {
    // SetUp waited for an empty desktop and this test creates no window, so nothing but the root
    // can be found.
    EXPECT_EQ(PollAt({1000, 900}), client->Root());
    EXPECT_EQ(desktop->GetWindowRect(client->Root()),
              (TRect{0, 0, TestDisplay::kWidth, TestDisplay::kHeight}));
    EXPECT_EQ(desktop->GetSystemMetrics(SystemMetric::ScreenWidth), TestDisplay::kWidth);
    EXPECT_EQ(desktop->GetSystemMetrics(SystemMetric::ScreenHeight), TestDisplay::kHeight);
}

TEST_F(X11DesktopTest, UnmanagedWindowAnswersForItselfBorderIncluded) {
    // The window manager leaves an override-redirect window alone, so it has no frame. Its
    // position is the outer corner of the border, and the far corner lies at 600 + 100 + 2 * 3 =
    // 706 and 600 + 50 + 2 * 3 = 656.
    const xcb_window_t menu = client->CreateOverrideRedirect({600, 600, 700, 650}, 3);

    EXPECT_EQ(PollAt({650, 625}), menu);
    EXPECT_EQ(PollAt({600, 600}), menu) << "the border's outer corner";
    EXPECT_EQ(desktop->GetWindowRect(menu), (TRect{600, 600, 706, 656}));
}

// Name and Type are views and rely on the string literals of the table. Bytes owns its data,
// because some values are built at run time and some contain NULs.
struct PropertyValue {
    std::string_view Name;
    std::string_view Type;
    int Format = 8;
    std::string Bytes;
};

// The properties of one window and the UTF-8 texts expected from them. What a row does not list
// stays unset and is expected to read as empty.
struct TextCase {
    const char* Name;
    std::vector<PropertyValue> Properties;
    std::string Text;
    std::string ClassName;
};

// The format is the width of an item in bits, and only 8 counts as text. A modern title of the
// wrong type or format is skipped in favour of WM_NAME, not decoded as best it can be.
TEST_F(X11DesktopTest, TitlesAndClassesAreDecodedFromWhatOtherProgramsWrite) {
    // U+FFFD in UTF-8. The row with \xFF\xC3 expects it twice: the first byte never occurs in
    // UTF-8, and the second opens a two-byte character that does not follow.
    const std::string replacement = "\xEF\xBF\xBD";
    // Cuts count characters, not bytes: 300 times "é" is 600 bytes, of which 249 characters or 498
    // bytes stay. In compound text \x1B%G switches to UTF-8 and \x1B%@ back, so one "✓" can take 3
    // + 3 + 3 = 9 bytes.
    const std::vector<TextCase> cases = {
        {"Latin-1 WM_NAME", {{"WM_NAME", "STRING", 8, "Caf\xE9 cr\xE8me"}}, "Café crème", ""},
        {"_NET_WM_NAME wins over WM_NAME",
         {{"_NET_WM_NAME", "UTF8_STRING", 8, "Café ✓"}, {"WM_NAME", "STRING", 8, "Cafe"}},
         "Café ✓",
         ""},
        {"invalid UTF-8 is replaced",
         {{"_NET_WM_NAME", "UTF8_STRING", 8, "ok\xFF\xC3"}},
         "ok" + replacement + replacement,
         ""},
        {"_NET_WM_NAME of another type is passed over",
         {{"_NET_WM_NAME", "STRING", 8, "wrong"}, {"WM_NAME", "STRING", 8, "right"}},
         "right",
         ""},
        {"_NET_WM_NAME of format 32 is passed over",
         {{"_NET_WM_NAME", "UTF8_STRING", 32, "abcd"}, {"WM_NAME", "STRING", 8, "right"}},
         "right",
         ""},
        {"WM_NAME of format 16 is no text", {{"WM_NAME", "STRING", 16, "abcd"}}, "", ""},
        {"WM_NAME written as UTF8_STRING", {{"WM_NAME", "UTF8_STRING", 8, "Café"}}, "Café", ""},
        {"WM_NAME as compound text",
         {{"WM_NAME", "COMPOUND_TEXT", 8, "Caf\xE9 \x1B%G\xE2\x9C\x93\x1B%@"}},
         "Café ✓",
         ""},
        {"text ends at a NUL", {{"WM_NAME", "STRING", 8, "one\0two"s}}, "one", ""},
        {"over-long title",
         {{"_NET_WM_NAME", "UTF8_STRING", 8, Repeat("é", 300)}},
         Repeat("é", 249),
         ""},
        {"over-long title of four-byte characters",
         {{"_NET_WM_NAME", "UTF8_STRING", 8, Repeat("𝄞", 300)}},
         Repeat("𝄞", 249),
         ""},
        {"huge title", {{"WM_NAME", "STRING", 8, std::string(200000, 'x')}}, Repeat("x", 249), ""},
        // Compound text can take more than four bytes a character.
        {"compound title of two-byte pairs, each designated anew",
         {{"WM_NAME", "COMPOUND_TEXT", 8, Repeat("\x1B$(B\x30\x21", 300)}},
         Repeat(replacement, 249),
         ""},
        {"compound title of a UTF-8 segment a character",
         {{"WM_NAME", "COMPOUND_TEXT", 8, Repeat("\x1B%G\xE2\x9C\x93\x1B%@", 300)}},
         Repeat("✓", 249),
         ""},
        {"compound class after a long instance",
         {{"WM_CLASS", "COMPOUND_TEXT", 8,
           std::string(70000, 'i') + "\0"s + Repeat("\x1B-A\xE9", 300)}},
         "",
         Repeat("é", 249)},
        {"class is the second string", {{"WM_CLASS", "STRING", 8, "notes\0Notes\0"s}}, "", "Notes"},
        {"class without its closing NUL",
         {{"WM_CLASS", "STRING", 8, "notes\0Notes"s}},
         "",
         "Notes"},
        {"instance alone is no class", {{"WM_CLASS", "STRING", 8, "notes"}}, "", ""},
        {"Latin-1 class", {{"WM_CLASS", "STRING", 8, "x\0Cl\xE4ss\0"s}}, "", "Cläss"},
        {"class after a long instance",
         {{"WM_CLASS", "STRING", 8, std::string(40000, 'i') + "\0Klass\0"s}},
         "",
         "Klass"},
        {"over-long class",
         {{"WM_CLASS", "STRING", 8, "i\0"s + Repeat("C", 300)}},
         "",
         Repeat("C", 249)},
        {"class of format 32 is no class", {{"WM_CLASS", "STRING", 32, "ab\0Cd\0\0\0"s}}, "", ""},
        {"no properties at all", {}, "", ""},
    };
    for (const TextCase& row : cases) {
        SCOPED_TRACE(row.Name);
        // A new window for each row, so that no property of an earlier row fills in for one that
        // this row leaves out.
        const xcb_window_t window = client->CreateHidden();
        for (const PropertyValue& property : row.Properties) {
            client->SetProperty(window, property.Name, property.Type, property.Format,
                                property.Bytes);
        }
        // Asked alone, and as the tracker asks: after the rectangle, which
        // fetches all three together.
        EXPECT_EQ(desktop->GetWindowTextA(window, kCapacity), row.Text);
        EXPECT_EQ(desktop->GetClassNameA(window, kCapacity), row.ClassName);
        // An empty rectangle is the answer for a window that is gone, so this also shows that the
        // window was there to be read.
        EXPECT_NE(desktop->GetWindowRect(window), TRect{});
        EXPECT_EQ(desktop->GetWindowTextA(window, kCapacity), row.Text);
        EXPECT_EQ(desktop->GetClassNameA(window, kCapacity), row.ClassName);
        client->Destroy(window);
    }
}

TEST_F(X11DesktopTest, WindowGoneBeforeItIsReadYieldsZerosAndEmptyTexts) {
    const struct {
        const char* kind;
        // The client is passed in so that the windows belong to the short-lived maker and not to
        // the fixture's client.
        std::function<xcb_window_t(TestClient&)> make;
    } kKinds[] = {
        {"framed client",
         [](TestClient& maker) {
             return maker.CreateManaged({300, 300, 500, 450}, "Gone", "gone\0Gone\0"s);
         }},
        {"child window",
         [](TestClient& maker) {
             const xcb_window_t host =
                 maker.CreateManaged({300, 300, 500, 450}, "Host", "host\0Host\0"s);
             const xcb_window_t child = maker.CreateChild(host, {0, 0, 200, 150}, 0);
             maker.SetProperty(child, "WM_NAME", "STRING", 8, "Gone");
             return child;
         }},
        {"unmanaged window",
         [](TestClient& maker) {
             return maker.CreateOverrideRedirect({300, 300, 500, 450});
         }},
    };
    for (const auto& [kind, make] : kKinds) {
        SCOPED_TRACE(kind);
        {
            // For the child window only the child is destroyed below. Its host has to go with the
            // maker at the end of this block, or the wait for an empty desktop would not be met.
            TestClient maker(SharedDisplay()->Name());
            const xcb_window_t window = make(maker);
            // The middle of {300, 300, 500, 450}. The child of 200 x 150 fills its host, so one
            // point serves all three kinds.
            const HWND found = PollAt({400, 375});
            ASSERT_EQ(found, window);

            maker.Destroy(window);
            // The binding found the window while it existed, and nothing it may remember from that
            // poll is allowed into these answers.
            EXPECT_EQ(desktop->GetWindowRect(found), TRect{});
            EXPECT_EQ(desktop->GetWindowTextA(found, kCapacity), "");
            EXPECT_EQ(desktop->GetClassNameA(found, kCapacity), "");
        }
        client->WaitForEmptyDesktop();
        EXPECT_EQ(PollAt({400, 375}), client->Root()) << "the binding goes on answering";
    }
}

TEST_F(X11DesktopTest, PollWhileWindowsComeAndGoUnderThePointer) {
    const TPoint pointer{640, 512};
    client->MovePointer(pointer.X, pointer.Y);
    std::atomic<bool> done = false;
    std::thread churn([&] {
        // The thread has its own connection and uses neither client nor desktop. What it shares
        // with the polling loop is the constant pointer position and the atomic flag.
        TestClient maker(SharedDisplay()->Name());
        // The fixed seed repeats the sequence of sizes and kinds, though the timing between the
        // two threads still varies.
        std::mt19937 random(3);
        std::vector<xcb_window_t> alive;
        while (!done) {
            // Sizes run from 40 to 239. Halves round down, so 41 gives 20 to either side and the
            // area stays centred on the pointer.
            const int size = 40 + static_cast<int>(random() % 200);
            const TRect area{pointer.X - size / 2, pointer.Y - size / 2, pointer.X + size / 2,
                             pointer.Y + size / 2};
            switch (random() % 3) {
                case 0:
                    alive.push_back(maker.CreateManaged(area, "Churn", "churn\0Churn\0"s, false));
                    break;
                case 1:
                    alive.push_back(maker.CreateOverrideRedirect(area, 1));
                    break;
                default: {
                    const xcb_window_t parent = maker.CreateOverrideRedirect(area);
                    // The child starts at the parent's corner, and its border of 1 on each side
                    // makes it size / 2 + 2 wide, just enough to cover the pointer. With size 40
                    // it covers 0 to 21, and the pointer is at 20.
                    maker.CreateChild(parent, {0, 0, size / 2, size / 2}, 1);
                    // Only the parent is listed, since destroying it destroys the child as well.
                    alive.push_back(parent);
                    break;
                }
            }
            // The limit is drawn anew at each check, and the loop leaves three windows at most. It
            // is entered only with at least one window alive, so the remainder below never divides
            // by zero.
            while (alive.size() > random() % 4) {
                const std::size_t victim = random() % alive.size();
                maker.Destroy(alive[victim]);
                alive.erase(alive.begin() + static_cast<std::ptrdiff_t>(victim));
            }
        }
    });

    std::set<HWND> answers;
    int polls = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
        const TPoint position = desktop->GetCursorPos();
        const HWND window = desktop->WindowFromPoint(position);
        ++polls;
        EXPECT_EQ(position, pointer);
        // A 0 is let pass, as the window may vanish while it is being looked up.
        if (window == 0) {
            continue;
        }
        answers.insert(window);
        const TRect rect = desktop->GetWindowRect(window);
        // The texts are read only to run into windows that vanish; which text comes back depends
        // on the timing.
        desktop->GetWindowTextA(window, kCapacity);
        desktop->GetClassNameA(window, kCapacity);
        // Either the window was gone by then, or it lies under the pointer.
        EXPECT_TRUE(rect == TRect{} || Contains(rect, position))
            << "window " << window << " at " << ::testing::PrintToString(rect);
    }
    // The loop above uses EXPECT and not ASSERT, because returning before this join would destroy
    // a running thread object and end the whole program.
    done = true;
    churn.join();

    // Without this the test could pass by finding the bare root the whole time.
    EXPECT_GT(answers.size(), 20u) << "the windows really came and went in " << polls << " polls";
    client->WaitForEmptyDesktop();
    const xcb_window_t last = client->CreateManaged({540, 412, 740, 612}, "Last", "last\0Last\0"s);
    EXPECT_EQ(PollAt(pointer), last);
    // The one entry allowed is the frame of "Last", which has just been polled.
    EXPECT_LE(desktop->CachedTopLevels(), 1u) << "frames that went away are forgotten";
}

TEST_F(X11DesktopTest, RestingPointerCostsOneRoundTripPerPoll) {
    const xcb_window_t dialog =
        client->CreateManaged({200, 200, 500, 400}, "Dialog", "dialog\0Dialog\0"s);
    client->CreateChild(dialog, {20, 30, 95, 53}, 2);
    client->CreateOverrideRedirect({700, 200, 800, 300});
    const TRect inside = client->InsideArea(dialog);
    const TRect frame = FrameOf(dialog);

    // The child spans 20 to 99 and 30 to 57 within the dialog, borders included, so {40, 40} lies
    // on it and {200, 100} beside it.
    const struct {
        const char* where;
        TPoint point;
    } kPoints[] = {
        {"framed client", {inside.Left + 200, inside.Top + 100}},
        {"child window", {inside.Left + 40, inside.Top + 40}},
        {"title bar", {Middle(frame).X, (frame.Top + inside.Top) / 2}},
        {"unmanaged window", {750, 250}},
        {"desktop", {1000, 900}},
    };
    for (const auto& [where, point] : kPoints) {
        SCOPED_TRACE(where);
        // Arriving at a new window may cost more, so this poll is left out of the count.
        const HWND arrived = PollAt(point);
        for (int poll = 0; poll < 5; ++poll) {
            EXPECT_EQ(RoundTripsOfIdlePoll(), 1u);
        }
        // The cheap poll also has to give the same answer as the one on arrival.
        EXPECT_EQ(desktop->WindowFromPoint(desktop->GetCursorPos()), arrived);
    }
}

TEST_F(X11DesktopTest, HoldKeyComesWithThePointerAtNoExtraCost) {
    client->CreateManaged({200, 200, 500, 400}, "Dialog", "dialog\0Dialog\0"s);
    const TPoint inside{300, 300};
    PollAt(inside);
    EXPECT_EQ(desktop->HoldKeyState(), HoldKey::Up);

    client->PressShift(true);
    // Still the answer of the last pointer query.
    EXPECT_EQ(desktop->HoldKeyState(), HoldKey::Up);
    // Counting starts after the key press. The next GetCursorPos brings the key along, and reading
    // the state twice adds nothing to the single round trip.
    const std::uint64_t before = desktop->RoundTrips();
    desktop->WindowFromPoint(desktop->GetCursorPos());
    EXPECT_EQ(desktop->HoldKeyState(), HoldKey::Down);
    EXPECT_EQ(desktop->HoldKeyState(), HoldKey::Down);
    EXPECT_EQ(desktop->RoundTrips() - before, 1u);

    PollAt({1000, 900});  // over the bare desktop too
    EXPECT_EQ(desktop->HoldKeyState(), HoldKey::Down);
    client->PressShift(false);
    PollAt(inside);
    EXPECT_EQ(desktop->HoldKeyState(), HoldKey::Up);
}

TEST_F(X11DesktopTest, FrameIsLearnedOnceAndForgottenWhenItGoesAway) {
    const xcb_window_t first = client->CreateManaged({100, 200, 300, 400}, "A", "a\0A\0"s);
    const xcb_window_t second = client->CreateManaged({600, 200, 800, 400}, "B", "b\0B\0"s);
    const TPoint overFirst = Middle(client->InsideArea(first));
    const TPoint overSecond = Middle(client->InsideArea(second));

    const auto roundTripsToArriveAt = [&](TPoint point) {
        client->MovePointer(point.X, point.Y);
        // Called right after the move, this measures the poll that arrives at the new window, not
        // an idle one.
        return RoundTripsOfIdlePoll();
    };
    const std::uint64_t firstVisit = roundTripsToArriveAt(overFirst);
    roundTripsToArriveAt(overSecond);
    const std::uint64_t secondVisit = roundTripsToArriveAt(overFirst);
    // Only the comparison is fixed: coming back to a known frame must be cheaper than the first
    // visit, by however much.
    EXPECT_LT(secondVisit, firstVisit);
    EXPECT_EQ(desktop->CachedTopLevels(), 2u);

    client->Destroy(first);
    client->Destroy(second);
    client->WaitForEmptyDesktop();
    // This poll comes before the count on purpose; the test does not ask that the entries go
    // without one.
    EXPECT_EQ(PollAt(overFirst), client->Root());
    EXPECT_EQ(desktop->CachedTopLevels(), 0u);
}

TEST_F(X11DesktopTest, ACompoundTitleOfManyBytesACharacterCostsOneRoundTripMore) {
    const xcb_window_t notes =
        client->CreateManaged({200, 200, 500, 400}, "Notes", "notes\0NoteWindow\0"s);
    // Each character takes 9 bytes here, so the 249 that are kept need 2241 of the 2700 bytes.
    client->SetProperty(notes, "WM_NAME", "COMPOUND_TEXT", 8,
                        Repeat("\x1B%G\xE2\x9C\x93\x1B%@", 300));
    ASSERT_EQ(PollAt(Middle(client->InsideArea(notes))), notes);

    const std::uint64_t before = desktop->RoundTrips();
    desktop->GetWindowRect(notes);
    EXPECT_EQ(desktop->GetWindowTextA(notes, kCapacity), Repeat("✓", 249));
    desktop->GetClassNameA(notes, kCapacity);
    // One round trip brings the rectangle and both texts, and this title adds the second.
    EXPECT_EQ(desktop->RoundTrips() - before, 2u);
}

TEST_F(X11DesktopTest, FullReadIsOneRoundTrip) {
    const xcb_window_t notes =
        client->CreateManaged({200, 200, 500, 400}, "Notes", "notes\0NoteWindow\0"s);
    ASSERT_EQ(PollAt(Middle(client->InsideArea(notes))), notes);

    // Counting starts after the poll, so finding the window is not part of the cost. The rectangle
    // comes first because its request also fetches the texts that the next two calls return.
    const std::uint64_t before = desktop->RoundTrips();
    desktop->GetWindowRect(notes);
    desktop->GetWindowTextA(notes, kCapacity);
    desktop->GetClassNameA(notes, kCapacity);
    EXPECT_EQ(desktop->RoundTrips() - before, 1u);
}

}  // namespace
}  // namespace quillmere::testing
