// The three lines and the title strip: how their text stacks and is drawn.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_desktop.h"
#include "support/win32_ui_driver.h"
#include "ui/win32_main_form.h"
#include "win32_test_box.h"

namespace quillmere::ui {
namespace {

using quillmere::testing::FakeDesktop;
using quillmere::testing::PumpUntil;

// What the window shows, pixel by pixel, row by row.
struct Capture {
    int Width = 0;
    int Height = 0;
    // The pixel at x, y is at index y * Width + x.
    std::vector<COLORREF> Pixels;
};

// Shows a real form whose text the tests set through its model. Most tests then capture a label
// before and after a change of text and reason from the columns or rows that differ, which avoids
// stored pictures that would depend on the installed fonts.
class LabelTest : public ::testing::Test {
  protected:
    LabelTest() {
        ::ShowWindow(form.Form1(), SW_SHOW);
        ::UpdateWindow(form.Form1());
    }

    Capture Take(::HWND window) {
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        // The capture reads what is on the screen, so it must wait until no part of the window is
        // left to paint; otherwise it could still hold the previous text.
        PumpUntil([&] { return !::GetUpdateRect(window, nullptr, FALSE); });
        RECT client;
        ::GetClientRect(window, &client);
        // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
        Capture capture{client.right, client.bottom, {}};
        HDC dc = ::GetDC(window);
        for (int y = 0; y < capture.Height; ++y) {
            for (int x = 0; x < capture.Width; ++x) {
                // Gives CLR_INVALID for a pixel outside the clipping region, so parts that are
                // clipped away in both captures count as equal.
                capture.Pixels.push_back(::GetPixel(dc, x, y));
            }
        }
        ::ReleaseDC(window, dc);
        return capture;
    }

    // The first and last columns in which the two captures differ.
    static std::pair<int, int> DifferingColumns(const Capture& a, const Capture& b) {
        // Stays -1 when nothing differs, and callers test for that: {-1, -1} means equal pictures.
        int first = -1;
        int last = -1;
        // Only the area both captures share is compared, each indexed by its own width. A
        // difference in size alone therefore goes unnoticed.
        for (int y = 0; y < std::min(a.Height, b.Height); ++y) {
            for (int x = 0; x < std::min(a.Width, b.Width); ++x) {
                const auto at = static_cast<std::size_t>(y * a.Width + x);
                if (a.Pixels[at] != b.Pixels[static_cast<std::size_t>(y * b.Width + x)]) {
                    first = first < 0 ? x : std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        return {first, last};
    }

    // The width of text in the window's font, with no accelerator marks.
    static int TextWidth(::HWND window, const wchar_t* text) {
        HDC dc = ::GetDC(window);
        // A fresh device context holds the system font, so the window's own font has to be
        // selected before measuring. The old one goes back in before the context is released.
        const HGDIOBJ old =
            ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)));
        SIZE size{};
        ::GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
        ::SelectObject(dc, old);
        ::ReleaseDC(window, dc);
        return size.cx;
    }

    static int AverageCharacterWidth(::HWND window) {
        HDC dc = ::GetDC(window);
        const HGDIOBJ old =
            ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        ::SelectObject(dc, old);
        ::ReleaseDC(window, dc);
        return metrics.tmAveCharWidth;
    }

    FakeDesktop desktop;
    TForm1 form{desktop};
};

TEST_F(LabelTest, LabelsLieWhereTheModelStacksThem) {
    struct Row {
        const char* What;
        // The model's method that sets the text, called through the pointer so that one loop
        // serves different lines.
        void (FormModel::*Show)(const std::string&);
        std::string Text;
    };
    // The rows run in order on one form and build on each other: the second shrinks what the first
    // made two lines high, and the fourth empties the three lines of the third.
    const Row rows[] = {
        {"two lines in the middle", &FormModel::ShowClassLine, "Class: two\nlines"},
        {"back to one line", &FormModel::ShowClassLine, "Class: one line"},
        {"CR LF and a lone CR at the top", &FormModel::ShowCaptionLine, "Caption: a\r\nb\rc"},
        {"empty", &FormModel::ShowCaptionLine, ""},
        {"the last grows", &FormModel::ShowSizeLine, "Size: 1\n2"},
        {"no wrapping however long", &FormModel::ShowSizeLine, std::string(400, 'W')},
    };
    for (const Row& row : rows) {
        (form.Model().*row.Show)(row.Text);
        // All three labels are compared after each change, not just the changed one, because a
        // label that grows or shrinks can move the others.
        const LabelPlaces& places = form.Model().Labels();
        EXPECT_EQ(BoxOf(form.LWin), ToBox(places.Bounds[0])) << row.What;
        EXPECT_EQ(BoxOf(form.LName), ToBox(places.Bounds[1])) << row.What;
        EXPECT_EQ(BoxOf(form.LSize), ToBox(places.Bounds[2])) << row.What;
        // The panel keeps its size and clips what no longer fits.
        EXPECT_EQ(BoxOf(form.Panel1), ToBox(form.Model().Layout().Panel1)) << row.What;
    }
}

TEST_F(LabelTest, AnAmpersandUnderlinesTheNextCharacterInTheLinesAndTheTitleStrip) {
    struct Row {
        const char* What;
        void (FormModel::*Show)(const std::string&);
        ::HWND Component;
    };
    const Row rows[] = {
        {"LWin", &FormModel::ShowCaptionLine, form.LWin},
        {"P3", &FormModel::ShowTitleStrip, form.P3},
    };
    // The title strip lies on the miniature, so the miniature needs a size before P3 has anything
    // to capture.
    form.Model().PlaceMiniature(20, 20, 200, 40);
    for (const Row& row : rows) {
        (form.Model().*row.Show)("Open");
        const Capture plain = Take(row.Component);
        (form.Model().*row.Show)("&Open");
        const Capture marked = Take(row.Component);
        // If the mark is taken out of the text, the letters stay in place and the differing
        // columns span the O at most. An ampersand drawn as a character would push the letters
        // aside and make the whole word differ.
        const auto [first, last] = DifferingColumns(marked, plain);
        // Only an underline below the O tells them apart.
        ASSERT_GE(first, 0) << row.What << ": no underline was drawn";
        EXPECT_LE(last, first + TextWidth(row.Component, L"O")) << row.What;

        // A doubled one draws one ampersand, like the text without marks.
        (form.Model().*row.Show)("Fish && Chips");
        const Capture doubled = Take(row.Component);
        (form.Model().*row.Show)("Fish &");
        const Capture single = Take(row.Component);
        const auto [from, to] = DifferingColumns(doubled, single);
        // Both texts must look alike up to the end of "Fish &", with one pixel of slack, and
        // differ only where " Chips" follows. Finding no difference gives -1 and fails too.
        EXPECT_GE(from, TextWidth(row.Component, L"Fish &") - 1) << row.What;
        (void)to;
    }
}

TEST_F(LabelTest, TabsAreExpandedToEightAverageCharacters) {
    form.Model().ShowCaptionLine("a");
    const Capture plain = Take(form.LWin);
    form.Model().ShowCaptionLine("a\tb");
    const Capture tabbed = Take(form.LWin);
    // Both texts start with the same "a", so the columns that differ are those of the "b" after
    // the tab.
    const auto [first, last] = DifferingColumns(tabbed, plain);

    ASSERT_GE(first, 0);
    // With an average width of 6, for example, the stop is at column 48, and the "b" must lie
    // between 48 and 48 plus its own width.
    const int tabStop = 8 * AverageCharacterWidth(form.LWin);
    EXPECT_GE(first, tabStop);
    EXPECT_LE(last, tabStop + TextWidth(form.LWin, L"b"));
}

// The rows in which something other than the background is drawn, as runs
// of consecutive rows: first and last.
std::vector<std::pair<int, int>> InkedRows(const Capture& capture) {
    // Takes the bottom right pixel as background, so the capture must not be empty and nothing may
    // be drawn in that corner.
    const COLORREF background = capture.Pixels.back();
    std::vector<std::pair<int, int>> runs;
    for (int y = 0; y < capture.Height; ++y) {
        bool inked = false;
        for (int x = 0; x < capture.Width && !inked; ++x) {
            inked = capture.Pixels[static_cast<std::size_t>(y * capture.Width + x)] != background;
        }
        // A row directly below the last run extends it, and a gap starts a new one: inked rows 2,
        // 3, 4, 9 and 10 give {2, 4} and {9, 10}.
        if (inked && !runs.empty() && runs.back().second == y - 1) {
            runs.back().second = y;
        } else if (inked) {
            runs.push_back({y, y});
        }
    }
    return runs;
}

TEST_F(LabelTest, LinesInsideALabelAreTheModelsLineHeightApart) {
    // Capitals and no descenders: each line is one run of inked rows.
    form.Model().ShowCaptionLine("HH\nHH\r\nHH");
    const int lineHeight = form.Model().Labels().LineHeight;
    // LF and CR LF each count as one break, so the text makes three lines.
    ASSERT_EQ(BoxOf(form.LWin).Height, 3 * lineHeight);
    const std::vector<std::pair<int, int>> runs = InkedRows(Take(form.LWin));
    // Lines that touched would merge into fewer runs, and the indexing below relies on there being
    // three.
    ASSERT_EQ(runs.size(), 3u);
    // Measured from top to top, so the height of the letters does not matter: with a line height
    // of 13, runs starting at rows 2, 15 and 28 pass.
    EXPECT_EQ(runs[1].first - runs[0].first, lineHeight);
    EXPECT_EQ(runs[2].first - runs[1].first, lineHeight);
}

TEST_F(LabelTest, TheTitleStripShowsOneLineOnly) {
    form.Model().PlaceMiniature(20, 20, 200, 60);
    form.Model().ShowTitleStrip("First");
    const Capture one = Take(form.P3);
    // Covers LF, CR LF and a lone CR as the first break. Whatever follows it must leave no trace,
    // so each picture has to equal that of "First" alone.
    for (const char* title : {"First\nSecond", "First\r\nSecond\nThird", "First\rWWWW"}) {
        form.Model().ShowTitleStrip(title);
        const Capture more = Take(form.P3);
        EXPECT_EQ(DifferingColumns(one, more), (std::pair<int, int>{-1, -1})) << title;
    }
}

}  // namespace
}  // namespace quillmere::ui
