/*
 * Checks how CheckReport turns a map of named, loosely typed fields into a CompositorReport, or
 * into nothing when a field cannot be used. Most tests take the good report from
 * WaylandWindowReport, change a field or a few, and look at whether the result is refused and what
 * it keeps. Together they pin down rounding, ranges, text lengths and which fields count for which
 * kind of window.
 */
#include "core/compositor_report.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/repeat.h"

namespace quillmere {
namespace {

using Kind = CompositorReport::Kind;
using testing::Repeat;

// A report as a compositor sends it with the pointer over a Wayland window,
// numbers mixed as KWin sends them.
ReportFields WaylandWindowReport() {
    // Built anew on each call, so a change made for one table row does not reach the next. Whole
    // numbers and doubles are mixed on purpose: both must be read alike.
    return {
        {"pointerX", std::int64_t{1400}},
        {"pointerY", 300.0},
        {"primaryLeft", std::int64_t{1280}},
        {"primaryTop", std::int64_t{0}},
        {"primaryWidth", std::int64_t{1920}},
        {"primaryHeight", 1080.0},
        {"kind", std::string("wayland")},
        {"id", std::string("{5e8c-11}")},
        {"x11Window", std::int64_t{0}},
        {"title", std::string("Notes")},
        {"class", std::string("org.example.notes")},
        {"left", std::int64_t{1300}},
        {"top", std::int64_t{200}},
        {"width", std::int64_t{400}},
        {"height", 300.0},
    };
}

TEST(CompositorReport, GoodReportsAreReadWhole) {
    const auto wayland = CheckReport(WaylandWindowReport());
    ASSERT_TRUE(wayland.has_value());
    EXPECT_EQ(wayland->Pointer, (TPoint{1400, 300}));
    // Sizes are sent but edges are kept: 1280 + 1920 gives the right edge 3200. The frame below
    // works the same way, 1300 + 400 = 1700 and 200 + 300 = 500.
    EXPECT_EQ(wayland->Primary, (TRect{1280, 0, 3200, 1080}));
    EXPECT_EQ(wayland->WindowKind, Kind::Wayland);
    EXPECT_EQ(wayland->Id, "{5e8c-11}");
    EXPECT_EQ(wayland->X11Window, 0u);
    EXPECT_EQ(wayland->Title, "Notes");
    EXPECT_EQ(wayland->ClassName, "org.example.notes");
    EXPECT_EQ(wayland->Frame, (TRect{1300, 200, 1700, 500}));
    // Not sent is something other than false, so the field stays without a value.
    EXPECT_FALSE(wayland->Shift.has_value());

    ReportFields x11 = WaylandWindowReport();
    // The kind has to change along with the id, because an X id is dropped for a Wayland window.
    x11["kind"] = std::string("x11");
    x11["x11Window"] = std::int64_t{0x1A00007};
    x11["shift"] = true;
    const auto x11Report = CheckReport(x11);
    ASSERT_TRUE(x11Report.has_value());
    EXPECT_EQ(x11Report->WindowKind, Kind::X11);
    EXPECT_EQ(x11Report->X11Window, 0x1A00007u);
    // Compares an optional with a bool, so it fails for a missing value as well as for false.
    EXPECT_EQ(x11Report->Shift, true);

    // Over the bare desktop only the pointer and the output are needed.
    const ReportFields desktop = {
        {"pointerX", std::int64_t{-5}},      {"pointerY", std::int64_t{7}},
        {"primaryLeft", std::int64_t{0}},    {"primaryTop", std::int64_t{0}},
        {"primaryWidth", std::int64_t{640}}, {"primaryHeight", std::int64_t{480}},
        {"kind", std::string("none")},
    };
    const auto none = CheckReport(desktop);
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->WindowKind, Kind::None);
    // A negative pointer position is valid.
    EXPECT_EQ(none->Pointer, (TPoint{-5, 7}));
    EXPECT_TRUE(none->Id.empty());
    // The report had no frame fields at all, which is no error for this kind.
    EXPECT_EQ(none->Frame, TRect{});
}

TEST(CompositorReport, DoublesAreRoundedToTheNearestPixel) {
    // Halves go away from zero, so 10.5 becomes 11. The row -10.6 rules out plain truncation,
    // which would give -10, and -10.4 rules out always rounding down, which would give -11.
    const struct {
        double Sent;
        std::int32_t Expected;
    } rows[] = {
        {10.4, 10}, {10.5, 11}, {10.6, 11}, {-10.4, -10}, {-10.6, -11}, {-0.4, 0},
    };
    for (const auto& row : rows) {
        ReportFields fields = WaylandWindowReport();
        fields["left"] = row.Sent;
        const auto report = CheckReport(fields);
        ASSERT_TRUE(report.has_value()) << row.Sent;
        EXPECT_EQ(report->Frame.Left, row.Expected) << row.Sent;
        // The width stays what was sent: the right edge moves with the left.
        EXPECT_EQ(report->Frame.Right - report->Frame.Left, 400) << row.Sent;
    }
}

TEST(CompositorReport, AnyBrokenPartSpoilsTheWholeReport) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // Each row breaks one field, by leaving it out or by a wrong type, a bad text or a number out
    // of range. Numbers are judged after rounding: the height -0.6 becomes -1 and is refused.
    const struct {
        const char* Why;
        const char* Key;
        std::optional<ReportValue> Value;  // nothing: the key is left out
    } rows[] = {
        {"no pointer", "pointerX", std::nullopt},
        {"no output", "primaryHeight", std::nullopt},
        {"no kind", "kind", std::nullopt},
        {"no window id", "id", std::nullopt},
        {"no frame", "width", std::nullopt},
        {"pointer as text", "pointerY", std::string("300")},
        {"pointer as bool", "pointerX", true},
        {"pointer of another type", "pointerX", Unusable{}},
        {"kind as number", "kind", std::int64_t{1}},
        {"unknown kind", "kind", std::string("xwayland")},
        {"kind in capitals", "kind", std::string("Wayland")},
        {"title as number", "title", std::int64_t{7}},
        {"class of another type", "class", Unusable{}},
        {"id as number", "id", std::int64_t{11}},
        {"empty id", "id", std::string()},
        {"id too long to be one", "id", std::string(129, 'a')},
        {"shift as number", "shift", std::int64_t{1}},
        {"NaN", "left", nan},
        {"infinity", "top", infinity},
        {"minus infinity", "pointerX", -infinity},
        {"negative width", "width", std::int64_t{-1}},
        {"negative height", "height", -0.6},
        {"absurd width", "width", std::int64_t{1} << 40},
        {"absurd double", "height", 1e300},
        {"absurd coordinate", "left", std::int64_t{-5'000'000}},
        {"largest integer", "pointerX", std::numeric_limits<std::int64_t>::max()},
        {"smallest integer", "pointerY", std::numeric_limits<std::int64_t>::min()},
        {"empty output", "primaryWidth", std::int64_t{0}},
        {"negative output", "primaryHeight", std::int64_t{-1080}},
        {"X id with top bits set", "x11Window", std::int64_t{0x80000001}},
        {"negative X id", "x11Window", std::int64_t{-1}},
        {"X id as text", "x11Window", std::string("0x1a")},
    };
    for (const auto& row : rows) {
        ReportFields fields = WaylandWindowReport();
        // Set before the row is applied, so that the rows about x11Window meet a kind that uses it
        // and the rows about kind can still replace it. The next test has reports on this same
        // base accepted, so a refusal here comes from the row.
        fields["kind"] = std::string("x11");
        if (row.Value) {
            fields[row.Key] = *row.Value;
        } else {
            fields.erase(row.Key);
        }
        EXPECT_FALSE(CheckReport(fields).has_value()) << row.Why;
    }
}

TEST(CompositorReport, NumbersAreTakenUpToTheEdgesOfTheirRangesAndNoFurther) {
    // 1048576, the largest size of a coordinate that is accepted, in either direction.
    const double limit = 1 << 20;
    // These lambdas capture nothing, so they convert to the plain function pointer in the table.
    // Widths are worked out from the edges because the report does not keep them as sent.
    const auto left = [](const CompositorReport& r) -> std::int64_t { return r.Frame.Left; };
    const auto width = [](const CompositorReport& r) -> std::int64_t {
        return r.Frame.Right - r.Frame.Left;
    };
    const auto primaryWidth = [](const CompositorReport& r) -> std::int64_t {
        return r.Primary.Right - r.Primary.Left;
    };
    const auto x11Window = [](const CompositorReport& r) -> std::int64_t { return r.X11Window; };
    // Rounding comes first and the range check second. nextafter gives the last double short of
    // 1048576.5, which still rounds to the limit and is kept. A window's width of -0.49 becomes 0
    // and is accepted, but an output's 0.49 also becomes 0 and is refused, since an output may not
    // be empty. The X id 536870911.5 rounds to 0x20000000, one past the highest id taken.
    const struct {
        const char* Key;
        ReportValue Sent;
        std::optional<std::int64_t> Kept;  // nothing: the report is refused
        std::int64_t (*Read)(const CompositorReport&);
    } rows[] = {
        // Half a pixel past the limit rounds away from zero, past it.
        {"left", limit + 0.5, std::nullopt, left},
        {"left", -(limit + 0.5), std::nullopt, left},
        {"left", std::nextafter(limit + 0.5, 0.0), 1 << 20, left},
        {"left", std::nextafter(-(limit + 0.5), 0.0), -(1 << 20), left},
        {"left", std::int64_t{1} << 20, 1 << 20, left},
        {"left", -(std::int64_t{1} << 20) - 1, std::nullopt, left},
        {"width", limit + 0.5, std::nullopt, width},
        {"width", -0.5, std::nullopt, width},
        {"width", -0.49, 0, width},
        {"primaryWidth", 0.5, 1, primaryWidth},
        {"primaryWidth", 0.49, std::nullopt, primaryWidth},
        // KWin's JavaScript numbers arrive as doubles.
        {"x11Window", 4194305.0, 4194305, x11Window},
        {"x11Window", 536870911.4, 0x1FFFFFFF, x11Window},
        {"x11Window", 536870911.5, std::nullopt, x11Window},
        {"x11Window", -0.6, std::nullopt, x11Window},
        {"x11Window", std::numeric_limits<double>::quiet_NaN(), std::nullopt, x11Window},
    };
    for (const auto& row : rows) {
        ReportFields fields = WaylandWindowReport();
        // Needed for the x11Window rows, whose value would otherwise be kept as 0. The rows about
        // other fields are not affected.
        fields["kind"] = std::string("x11");
        fields[row.Key] = row.Sent;
        const auto report = CheckReport(fields);
        SCOPED_TRACE(std::string(row.Key) + " " + ::testing::PrintToString(row.Sent));
        // Ends the test on a mismatch, so below a report also means that Kept has a value to
        // compare with.
        ASSERT_EQ(report.has_value(), row.Kept.has_value());
        if (report) {
            EXPECT_EQ(row.Read(*report), *row.Kept);
        }
    }
}

TEST(CompositorReport, AnIdIsOf1To128BytesWhateverItsCharacters) {
    // The limit counts bytes, not characters: 64 characters of two bytes make 128 and pass, while
    // 43 of three bytes make 129 and are refused although they are fewer.
    const struct {
        const char* Why;
        std::string Id;
        bool Taken;
    } rows[] = {
        {"128 ASCII bytes", std::string(128, 'a'), true},
        {"64 two-byte characters", Repeat("\xD0\x96", 64), true},
        {"43 three-byte characters, 129 bytes", Repeat("\xE2\x9C\x93", 43), false},
        {"one byte", "1", true},
    };
    for (const auto& row : rows) {
        ReportFields fields = WaylandWindowReport();
        fields["id"] = row.Id;
        const auto report = CheckReport(fields);
        ASSERT_EQ(report.has_value(), row.Taken) << row.Why;
        if (report) {
            // Never cut, or two ids could become one.
            EXPECT_EQ(report->Id, row.Id) << row.Why;
        }
    }
}

TEST(CompositorReport, WithoutAWindowItsFieldsAreNotLookedAt) {
    const struct {
        const char* Key;
        // Wrong types, a NaN, a negative width, an overlong id: the sort of values that spoil a
        // report when there is a window.
        ReportValue Sent;
    } rows[] = {
        {"id", std::int64_t{11}},
        {"id", std::string(500, 'a')},
        {"left", std::numeric_limits<double>::quiet_NaN()},
        {"width", std::int64_t{-5}},
        {"title", Unusable{}},
        {"class", true},
        {"x11Window", std::int64_t{-1}},
    };
    for (const auto& row : rows) {
        ReportFields fields = WaylandWindowReport();
        // Set after the full window report is built, so the other window fields are still there
        // and must be ignored as well.
        fields["kind"] = std::string("none");
        fields[row.Key] = row.Sent;
        const auto report = CheckReport(fields);
        ASSERT_TRUE(report.has_value()) << row.Key;
        // Nothing of the window there is not is kept.
        EXPECT_EQ(report->WindowKind, Kind::None);
        EXPECT_EQ(report->Id, "") << row.Key;
        EXPECT_EQ(report->Frame, TRect{}) << row.Key;
        EXPECT_EQ(report->Title, "") << row.Key;
        EXPECT_EQ(report->ClassName, "") << row.Key;
        EXPECT_EQ(report->X11Window, 0u) << row.Key;
        // What does not belong to the window is still read.
        EXPECT_EQ(report->Pointer, (TPoint{1400, 300})) << row.Key;
    }
}

TEST(CompositorReport, MissingTextsAreEmptyAndUnknownKeysAreLeftAlone) {
    ReportFields fields = WaylandWindowReport();
    fields.erase("title");
    fields.erase("class");
    fields.erase("x11Window");
    // Keys the check does not know may hold anything, even a value of a type it cannot use.
    fields["stackingOrder"] = std::int64_t{4};
    fields["pid"] = Unusable{};
    const auto report = CheckReport(fields);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->Title, "");
    EXPECT_EQ(report->ClassName, "");
}

TEST(CompositorReport, AnXIdIsKeptOnlyForX11Windows) {
    ReportFields fields = WaylandWindowReport();
    // A valid id, so the 0 below comes from the kind being Wayland and not from a range check.
    fields["x11Window"] = std::int64_t{0x400001};
    const auto report = CheckReport(fields);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->X11Window, 0u);
}

TEST(CompositorReport, HugeTextsAreCutAtTheTextLimitOnWholeCharacters) {
    // "Ж" is two bytes; 300 of them as a title, and a class of a million
    // bytes.
    std::string cyrillic;
    // Makes 600 bytes, so a cut at an odd byte would split a character.
    for (int i = 0; i < 300; ++i) {
        cyrillic += "\xD0\x96";
    }
    ReportFields fields = WaylandWindowReport();
    fields["title"] = cyrillic;
    fields["class"] = std::string(1'000'000, 'c');
    const auto report = CheckReport(fields);
    ASSERT_TRUE(report.has_value());
    // The limit is 249 characters, not bytes: 498 bytes remain of the Cyrillic title but 249 of
    // the ASCII class. A limit of 249 bytes would have left room for just 124 of these letters.
    EXPECT_EQ(report->Title.size(), 249u * 2);
    // The beginning is what stays, with nothing added to mark the cut.
    EXPECT_EQ(report->Title, cyrillic.substr(0, 249 * 2));
    EXPECT_EQ(report->ClassName, std::string(249, 'c'));
}

}  // namespace
}  // namespace quillmere
