// The a{sv} of a compositor's report, as QtDBus hands it over, made plain.

#include "desktop/compositor_report_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <QByteArray>
#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QStringList>
#include <QVariantList>

#include "desktop/x11_text.h"

namespace quillmere {
namespace {

// Checks how FieldsOf turns QVariant values into a ReportValue, a variant holding a bool, a 64-bit
// integer, a double, a string or Unusable. The tests for values send one through Converted, which
// wraps it in a one-entry map and reads the result back under the same key. Text results also pass
// through CharactersOfValidUtf8, which checks the encoding and counts characters, so that cuts can
// be measured. The last test calls FieldsOf directly, since it is about the keys.
ReportValue Converted(const QVariant& value) {
    const ReportFields fields = FieldsOf({{QStringLiteral("key"), value}});
    EXPECT_EQ(fields.size(), 1u);
    return fields.at("key");
}

// The rows sit at the ends of the ranges, where a narrower or signed step would show: 4294967295
// would become -1 in 32 bits. For "t", 0x7FFFFFFFFFFFFFFF is the last value that fits; one more
// must give Unusable, not wrap to a negative number.
TEST(CompositorReportFields, IntegersOfEveryWidthBooleansAndDoublesStayWhatTheyAre) {
    const struct {
        const char* Type;
        QVariant Sent;
        ReportValue Expected;
    } rows[] = {
        {"b", true, true},
        {"y", QVariant::fromValue(uchar{200}), std::int64_t{200}},
        {"n", QVariant::fromValue(short{-5}), std::int64_t{-5}},
        {"q", QVariant::fromValue(ushort{65535}), std::int64_t{65535}},
        {"i", QVariant::fromValue(std::numeric_limits<int>::min()),
         std::int64_t{std::numeric_limits<int>::min()}},
        {"u", QVariant::fromValue(std::numeric_limits<uint>::max()), std::int64_t{4294967295}},
        {"x", QVariant::fromValue(std::numeric_limits<qlonglong>::min()),
         std::numeric_limits<std::int64_t>::min()},
        {"t within int64", QVariant::fromValue(qulonglong{0x7FFFFFFFFFFFFFFF}),
         std::numeric_limits<std::int64_t>::max()},
        {"t above int64", QVariant::fromValue(qulonglong{0x8000000000000000}), Unusable{}},
        {"t at its largest", QVariant::fromValue(std::numeric_limits<qulonglong>::max()),
         Unusable{}},
        {"d", 1048576.5, 1048576.5},
        {"d, infinite", -std::numeric_limits<double>::infinity(),
         -std::numeric_limits<double>::infinity()},
    };
    for (const auto& row : rows) {
        // Variants are equal only if they hold the same alternative, so this checks the type too:
        // true does not pass for the integer 1.
        EXPECT_EQ(Converted(row.Sent), row.Expected) << row.Type;
    }
    // NaN equals nothing, itself included: it stays a double, for the check
    // to refuse.
    const ReportValue nan = Converted(std::numeric_limits<double>::quiet_NaN());
    // Must end the test on failure, as std::get below throws when another alternative is held.
    ASSERT_TRUE(std::holds_alternative<double>(nan));
    EXPECT_TRUE(std::isnan(std::get<double>(nan)));
}

// QVariant::toString would give "Notes" for the byte array and for the one-item string list, so
// testing for convertibility to a string is not enough: the type itself has to decide.
TEST(CompositorReportFields, OtherDBusTypesAreUnusableNotMistakenForStrings) {
    QVariantMap nested;
    nested.insert(QStringLiteral("title"), QStringLiteral("Notes"));
    const struct {
        const char* Type;
        QVariant Sent;
    } rows[] = {
        {"o", QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/example/Notes")))},
        {"g", QVariant::fromValue(QDBusSignature(QStringLiteral("a{sv}")))},
        {"ay", QByteArray("Notes")},
        {"as", QStringList{QStringLiteral("Notes")}},
        {"v inside v", QVariant::fromValue(QDBusVariant(QStringLiteral("Notes")))},
        {"a{sv}", nested},
        {"av", QVariantList{QStringLiteral("Notes")}},
        {"h", QVariant::fromValue(QDBusUnixFileDescriptor())},
        {"nothing", QVariant()},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Converted(row.Sent), ReportValue{Unusable{}}) << row.Type;
    }
}

// Valid UTF-8, by the X11 binding's repair of texts, which changes nothing
// of valid UTF-8 and everything else.
std::size_t CharactersOfValidUtf8(const std::string& text) {
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_EQ(x11::RepairUtf8(text), text) << "not valid UTF-8";
    std::size_t characters = 0;
    for (const char byte : text) {
        // Counts the bytes that start a character and skips continuation bytes, whose top two bits
        // are 10: of D0 96, D0 counts and 96 does not.
        characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return characters;
}

// The limit counts UTF-16 units, neither bytes nor characters: 512 Cyrillic letters take 1024
// bytes of UTF-8, while 512 units of surrogate pairs are 256 characters.
TEST(CompositorReportFields, StringsBecomeUtf8OfAtMost512Units) {
    const QString cyrillic = QString::fromUtf8("\xD0\x96").repeated(600);
    const QString astral = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(300);
    QString unpaired = QStringLiteral("a");
    unpaired += QChar(char16_t{0xD800});
    unpaired += QStringLiteral("z");
    // 511 letters and a pair make 513 units, so the cut leaves half a pair, which still counts as
    // the 512th character.
    const QString cutPair = QString(511, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80");

    const struct {
        const char* Name;
        QString Sent;
        std::size_t Characters;
        std::string Starts;
    } rows[] = {
        {"ASCII", QStringLiteral("Notes"), 5, "Notes"},
        {"600 two-byte characters", cyrillic, 512, "\xD0\x96\xD0\x96"},
        {"300 astral characters in 600 units", astral, 256, "\xF0\x9F\x98\x80"},
        // Never sent over the bus, which takes valid UTF-8 only; should one
        // come, it is one character of its own.
        {"an unpaired surrogate", unpaired, 3, "a"},
        // 512 units end inside the last pair, far past the text kept.
        {"a pair cut by the 512 units", cutPair, 512, std::string(511, 'a')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const ReportValue value = Converted(row.Sent);
        ASSERT_TRUE(std::holds_alternative<std::string>(value));
        const std::string& text = std::get<std::string>(value);
        EXPECT_EQ(CharactersOfValidUtf8(text), row.Characters);
        EXPECT_EQ(text.substr(0, row.Starts.size()), row.Starts);
        // ED is the lead byte a surrogate would have in UTF-8; no character sent here begins with
        // it.
        EXPECT_EQ(text.find("\xED"), std::string::npos) << "a surrogate passed on";
    }
}

TEST(CompositorReportFields, KeysAreUtf8AndEveryOneIsKept) {
    const ReportFields fields = FieldsOf({
        {QStringLiteral("title"), QStringLiteral("Notes")},
        {QString::fromUtf8("t\xC3\xADtulo"), 1},
        {QString(), false},
    });
    EXPECT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields.at("title"), ReportValue{std::string("Notes")});
    EXPECT_EQ(fields.at("t\xC3\xADtulo"), ReportValue{std::int64_t{1}});
    // The null QString becomes the empty key, and its entry is not dropped.
    EXPECT_EQ(fields.at(""), ReportValue{false});
}

}  // namespace
}  // namespace quillmere
