// The compositor's report as the receiver gets it, an a{sv} built from the
// input with values of every D-Bus type, through the field conversion and
// the check.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtGlobal>

#include "core/compositor_report.h"
#include "desktop/compositor_report_fields.h"
#include "fuzz_check.h"

namespace {

using namespace quillmere;
using quillmere::fuzz::FirstCharacters;

// Turns the input bytes into a map of named values, passes it through FieldsOf and CheckReport,
// and judges the answer against that same map. One ByteReader is the cursor for the whole input:
// the entry point takes a key from it, then ValueFrom takes the value, so the order of reads is
// the input format. A report that comes back goes to ExpectInRange, which compares its fields with
// the values sent. A refusal only has to get past PlainlyGood, so many maps may be either taken or
// refused without a failure.
constexpr double kLimit = 1 << 20;

// Key bytes pick from here by position, modulo the 18 entries: 0x87 gives "id", and 0x92 wraps
// round to "pointerX". Inserting or reordering names changes what saved inputs mean.
const char* const kKeys[] = {
    "pointerX",      "pointerY", "primaryLeft", "primaryTop", "primaryWidth",
    "primaryHeight", "kind",     "id",          "x11Window",  "title",
    "class",         "left",     "top",         "width",      "height",
    "shift",         "",         "pid",
};

// Numbers near every edge the check has, and the usual ones.
const double kDoubles[] = {0.0,
                           -0.0,
                           0.5,
                           -0.5,
                           1.0,
                           10.5,
                           -10.5,
                           kLimit,
                           -kLimit,
                           kLimit + 0.5,
                           -(kLimit + 0.5),
                           std::nextafter(kLimit + 0.5, 0.0),
                           std::nextafter(-(kLimit + 0.5), 0.0),
                           std::nextafter(kLimit + 0.5, 1e9),
                           536870911.0,
                           536870911.5,
                           536870912.0,
                           1e300,
                           -1e300,
                           std::numeric_limits<double>::quiet_NaN(),
                           -std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::denorm_min(),
                           9.2233720368547758e18,
                           -9.2233720368547758e18,
                           1.8446744073709552e19};
// Held as qint64, so a pick reaches the map as a LongLong. 0x1FFFFFFF is the highest X id
// ExpectInRange accepts and 0x20000000 the first beyond it; the values around 1 << 20 straddle
// kLimit.
const qint64 kIntegers[] = {0,
                            1,
                            -1,
                            128,
                            1 << 20,
                            -(1 << 20),
                            (1 << 20) + 1,
                            -(1 << 20) - 1,
                            0x1FFFFFFF,
                            0x20000000,
                            std::numeric_limits<qint32>::max(),
                            std::numeric_limits<qint64>::max(),
                            std::numeric_limits<qint64>::min()};
// The first three are the kinds ExpectInRange knows; the others are near misses by case, trailing
// space, emptiness or a longer word.
const char* const kKinds[] = {"none", "x11", "wayland", "X11", "none ", "", "xwayland"};

// Reads the input from its front; zeros once it runs out.
class ByteReader {
  public:
    // Borrows the buffer without copying it, so the data must outlive the reader.
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Empty() const { return at_ >= size_; }

    // Zeros past the end let a value cut short still be completed. They also end nesting in
    // ValueFrom, since tag 0 is a plain bool.
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

    // Bytes come lowest first: 01 02 read as a ushort is 0x0201. The copy moves the bit pattern
    // instead of converting a number, which is what lets a double take any pattern. T may be at
    // most eight bytes wide, the size of the buffer.
    template <class T>
    T Integral() {
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            bits |= std::uint64_t{Byte()} << (8 * i);
        }
        T value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // Gives fewer bytes when the input runs short, with no zero padding: at position 8 of 10, a
    // request for 5 returns 2. Limiting the count also keeps at_ from passing size_.
    std::string Bytes(std::size_t count) {
        const std::size_t taken = std::min(count, size_ - std::min(at_, size_));
        std::string bytes(reinterpret_cast<const char*>(data_) + std::min(at_, size_), taken);
        at_ += taken;
        return bytes;
    }

    // The array's length is deduced, so a table can grow without a change here, up to the 256
    // entries one byte can reach. Byte 9 on the seven kinds picks entry 2, "wayland".
    template <class T, std::size_t N>
    const T& Pick(const T (&values)[N]) {
        return values[Byte() % N];
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A length byte, then raw UTF-16 units, then a count of repeats: strings
// past the 512 units read, and unpaired surrogates.
QString Utf16From(ByteReader& input) {
    // The length byte counts units, hence the doubling: at most 255 units, or 510 bytes.
    const std::string raw = input.Bytes(2u * input.Byte());
    QString piece;
    // Stops before an odd last byte, which remains when the input ends in the middle of a unit.
    for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
        // Low byte first: 3D D8 becomes 0xD83D, a high surrogate that stays unpaired unless a low
        // one follows. The casts to unsigned char prevent sign extension from filling the upper
        // bits.
        piece += QChar(static_cast<char16_t>(static_cast<unsigned char>(raw[i]) |
                                             (static_cast<unsigned char>(raw[i + 1]) << 8)));
    }
    // Up to four times the units read, and no more: longer ones only cost
    // time.
    const qsizetype most = 2048 / std::max<qsizetype>(piece.size(), 1);
    // With 255 units the limit is 2048 / 255 = 8 copies, so 2040 units. An empty piece stays empty
    // however often it is repeated.
    return piece.repeated(1 + input.Integral<std::uint16_t>() % most);
}

// A tag byte, then the value of the D-Bus type it names.
QVariant ValueFrom(ByteReader& input, int depth) {
    static const char* const kPaths[] = {"/", "/org/kde/KWin", "/a_1/b"};
    static const char* const kSignatures[] = {"s", "a{sv}", "(ii)", "v"};
    // Tags 20 to 22 nest further values, so leaving them out at depth 3 bounds the recursion. Byte
    // 43 is tag 20, a variant, at the top, but tag 3, a ushort, at depth 3. A new plain type must
    // therefore go before the nesting tags, and both counts must change with it.
    const int tag = input.Byte() % (depth < 3 ? 23 : 20);
    switch (tag) {
        case 0:
            return input.Byte() % 2 == 1;
        case 1:
            // fromValue keeps the exact type; plain construction would promote uchar and short to
            // int, and those types would never reach the conversion.
            return QVariant::fromValue(input.Integral<uchar>());
        case 2:
            return QVariant::fromValue(input.Integral<short>());
        case 3:
            return QVariant::fromValue(input.Integral<ushort>());
        case 4:
            return QVariant::fromValue(input.Integral<int>());
        case 5:
            return QVariant::fromValue(input.Integral<uint>());
        case 6:
            return QVariant::fromValue(input.Integral<qlonglong>());
        case 7:
            return QVariant::fromValue(input.Integral<qulonglong>());
        case 8:
            return QVariant::fromValue(input.Pick(kIntegers));
        case 9:
            // Any bit pattern: NaNs with payloads, infinities, subnormals.
            return input.Integral<double>();
        case 10:
            return input.Pick(kDoubles);
        // For example 2688 / 256 is 10.5, a tie between two whole numbers. The results reach about
        // 2^23 either way, eight times kLimit.
        case 11:
            // Fractions of a pixel around every number the check meets.
            return input.Integral<std::int32_t>() / 256.0;
        case 12:
            return QString::fromUtf8(input.Bytes(input.Byte()));
        case 13:
            return Utf16From(input);
        case 14:
            return QString::fromLatin1(input.Pick(kKinds));
        case 15:
            return QVariant::fromValue(QDBusObjectPath(QString::fromLatin1(input.Pick(kPaths))));
        case 16:
            return QVariant::fromValue(
                QDBusSignature(QString::fromLatin1(input.Pick(kSignatures))));
        case 17:
            return QByteArray::fromStdString(input.Bytes(input.Integral<std::uint16_t>() % 1024));
        case 18:
            // Default-constructed, it holds no descriptor, so nothing needs closing between runs.
            return QVariant::fromValue(QDBusUnixFileDescriptor());
        case 19:
            // Braces evaluate their elements left to right, so the same bytes give the same two
            // strings with any compiler.
            return QStringList{QString::fromUtf8(input.Bytes(input.Byte())),
                               QString::fromUtf8(input.Bytes(input.Byte()))};
        case 20:
            // NumberOf gives nothing for a wrapped value, so a number kept from inside one breaks
            // a promise in ExpectNumber.
            return QVariant::fromValue(QDBusVariant(ValueFrom(input, depth + 1)));
        case 21: {
            QVariantMap inner;
            // Reuses a real key one level down; the expectations look only at the outer map, so
            // this value must not stand in for the outer one.
            inner.insert(QStringLiteral("pointerX"), ValueFrom(input, depth + 1));
            return inner;
        }
        default:
            return QVariantList{ValueFrom(input, depth + 1), ValueFrom(input, depth + 1)};
    }
}

// What a value of the map stands for as a number, if it is one.
std::optional<long double> NumberOf(const QVariant& value) {
    // Goes by the stored type, not by what QVariant could convert: the string "12" and a bool are
    // not numbers here.
    switch (value.metaType().id()) {
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return static_cast<long double>(value.toLongLong());
        // Kept apart from the signed types because values from 2^63 up do not fit a qlonglong.
        case QMetaType::ULongLong:
            return static_cast<long double>(value.toULongLong());
        case QMetaType::Double:
            return static_cast<long double>(value.toDouble());
        default:
            return std::nullopt;
    }
}

// Must stay a subset of the types NumberOf handles, since PlainlyGood reads NumberOf's result on
// the strength of this answer.
bool IsInteger(const QVariant& value) {
    const int id = value.metaType().id();
    return id == QMetaType::UChar || id == QMetaType::Short || id == QMetaType::UShort ||
           id == QMetaType::Int || id == QMetaType::UInt || id == QMetaType::LongLong ||
           id == QMetaType::ULongLong;
}

// The number kept for a key was sent as a number within the range, and is
// the nearest whole one.
void ExpectNumber(const QVariantMap& map, const char* key, std::int64_t kept, long double low,
                  long double high) {
    QUILLMERE_FUZZ_EXPECT(map.contains(QLatin1String(key)), "a number kept was sent", key);
    const auto sent = NumberOf(map.value(QLatin1String(key)));
    QUILLMERE_FUZZ_EXPECT(sent.has_value(), "a number kept was sent as a number", key);
    QUILLMERE_FUZZ_EXPECT(std::isfinite(*sent), "a number kept is finite", key);
    QUILLMERE_FUZZ_EXPECT(kept >= low && kept <= high, "a number kept is in range", key);
    // A tie may go either way: 10.5 may be kept as 10 or 11. Likewise 1048576.5 may be kept as
    // 1048576, since the range applies to the number kept.
    QUILLMERE_FUZZ_EXPECT(std::fabs(*sent - static_cast<long double>(kept)) <= 0.5L,
                          "a number kept is the nearest whole one", key);
}

// The limit counts code points, not bytes: 300 two-byte letters are kept as 249, which is 498
// bytes. The expected text is cut by FirstCharacters, apart from the code under test.
void ExpectText(const QVariantMap& map, const char* key, const std::string& kept) {
    quillmere::fuzz::ExpectText(kept, 249, key);
    // Returns early because a missing key yields an invalid QVariant, which would fail the type
    // check below.
    if (!map.contains(QLatin1String(key))) {
        QUILLMERE_FUZZ_EXPECT(kept.empty(), "a text not sent is empty", key);
        return;
    }
    const QVariant sent = map.value(QLatin1String(key));
    QUILLMERE_FUZZ_EXPECT(sent.metaType().id() == QMetaType::QString, "a text is a string", key);
    QUILLMERE_FUZZ_EXPECT(kept == FirstCharacters(sent.toString().toStdString(), 249),
                          "a text is what was sent, cut at the limit", key);
}

void ExpectInRange(const QVariantMap& map, const CompositorReport& report) {
    ExpectNumber(map, "pointerX", report.Pointer.X, -kLimit, kLimit);
    ExpectNumber(map, "pointerY", report.Pointer.Y, -kLimit, kLimit);
    ExpectNumber(map, "primaryLeft", report.Primary.Left, -kLimit, kLimit);
    ExpectNumber(map, "primaryTop", report.Primary.Top, -kLimit, kLimit);
    // The size is recovered from the edges and must match the width sent, so rounding the right
    // edge by itself is not enough: left 0.4 and width 10.4 would give edges 0 and 11, and 11 is
    // 0.6 away from 10.4.
    ExpectNumber(map, "primaryWidth", report.Primary.Right - report.Primary.Left, 1, kLimit);
    ExpectNumber(map, "primaryHeight", report.Primary.Bottom - report.Primary.Top, 1, kLimit);

    const QVariant kind = map.value(QStringLiteral("kind"));
    QUILLMERE_FUZZ_EXPECT(kind.metaType().id() == QMetaType::QString, "the kind is a string");
    // Indexed by the numeric value of the kind, so the order must follow the enum's.
    static const char* const kNames[] = {"none", "x11", "wayland"};
    QUILLMERE_FUZZ_EXPECT(
        kind.toString() == QLatin1String(kNames[static_cast<int>(report.WindowKind)]),
        "the kind is the one sent");
    // The map may still carry a title or a frame beside "none"; the report must not pass them on.
    if (report.WindowKind == CompositorReport::Kind::None) {
        QUILLMERE_FUZZ_EXPECT(report.Id.empty() && report.Frame == TRect{} &&
                                  report.Title.empty() && report.ClassName.empty() &&
                                  report.X11Window == 0,
                              "no window, nothing of one");
    } else {
        const QVariant id = map.value(QStringLiteral("id"));
        QUILLMERE_FUZZ_EXPECT(id.metaType().id() == QMetaType::QString, "the id is a string");
        // Unlike the texts, an id is never cut: a longer one has to make the whole report refused.
        QUILLMERE_FUZZ_EXPECT(report.Id == id.toString().toStdString(), "the id is whole");
        QUILLMERE_FUZZ_EXPECT(!report.Id.empty() && report.Id.size() <= 128,
                              "the id is of 1 to 128 bytes");
        ExpectNumber(map, "left", report.Frame.Left, -kLimit, kLimit);
        ExpectNumber(map, "top", report.Frame.Top, -kLimit, kLimit);
        ExpectNumber(map, "width", report.Frame.Right - report.Frame.Left, 0, kLimit);
        ExpectNumber(map, "height", report.Frame.Bottom - report.Frame.Top, 0, kLimit);
        ExpectText(map, "title", report.Title);
        ExpectText(map, "class", report.ClassName);
        // The X id is optional even for an X11 window, and 0 stands for its absence. One sent with
        // a Wayland window must be dropped.
        if (report.WindowKind == CompositorReport::Kind::X11 &&
            map.contains(QStringLiteral("x11Window"))) {
            ExpectNumber(map, "x11Window", report.X11Window, 0, 0x1FFFFFFF);
        } else {
            QUILLMERE_FUZZ_EXPECT(report.X11Window == 0, "an X id only for an X11 window");
        }
    }
    const QVariant shift = map.value(QStringLiteral("shift"));
    // Shift has three states: on, off and unknown. An empty optional equals neither bool, so
    // losing a flag that was sent fails here too.
    if (map.contains(QStringLiteral("shift"))) {
        QUILLMERE_FUZZ_EXPECT(
            shift.metaType().id() == QMetaType::Bool && report.Shift == shift.toBool(),
            "Shift is the flag sent");
    } else {
        QUILLMERE_FUZZ_EXPECT(!report.Shift.has_value(), "Shift unknown when not sent");
    }
}

// A report of whole numbers in range, a kind and an id of the right kind,
// and nothing else, is never refused.
bool PlainlyGood(const QVariantMap& map) {
    // The type test comes first because NumberOf may be empty, and a missing key fails it. A
    // double such as 10.0 does not count, even though its value is whole.
    const auto whole = [&](const char* key, long double low, long double high) {
        const QVariant value = map.value(QLatin1String(key));
        const auto number = NumberOf(value);
        return IsInteger(value) && *number >= low && *number <= high;
    };
    const QVariant kind = map.value(QStringLiteral("kind"));
    const bool none = kind == QVariant(QStringLiteral("none"));
    const bool window =
        kind == QVariant(QStringLiteral("x11")) || kind == QVariant(QStringLiteral("wayland"));
    if (map.size() != (none ? 7 : 11) || (!none && !window)) {
        return false;
    }
    if (!(whole("pointerX", -kLimit, kLimit) && whole("pointerY", -kLimit, kLimit) &&
          whole("primaryLeft", -kLimit, kLimit) && whole("primaryTop", -kLimit, kLimit) &&
          whole("primaryWidth", 1, kLimit) && whole("primaryHeight", 1, kLimit))) {
        return false;
    }
    if (none) {
        return true;
    }
    const QVariant id = map.value(QStringLiteral("id"));
    const std::size_t idBytes = id.toString().toStdString().size();
    return id.metaType().id() == QMetaType::QString && idBytes >= 1 && idBytes <= 128 &&
           whole("left", -kLimit, kLimit) && whole("top", -kLimit, kLimit) &&
           whole("width", 0, kLimit) && whole("height", 0, kLimit);
}

// Swallows Qt's log messages, which odd inputs could otherwise set off on run after run.
void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A static initializer runs once per process, so the handler is installed on the first input
    // only.
    static const bool quiet = (qInstallMessageHandler(Quiet), true);
    (void)quiet;
    // Entries of a key byte (0x80 and up: a known key by its place in the
    // list; below, a name of that many bytes, up to 15) and a value.
    ByteReader input(data, size);
    QVariantMap map;
    // Counts distinct keys, not entries: a repeated key replaces its value and leaves the size
    // alone.
    while (!input.Empty() && map.size() < 24) {
        const std::uint8_t key = input.Byte();
        const QString name = key >= 0x80
                                 ? QString::fromLatin1(kKeys[(key - 0x80) % std::size(kKeys)])
                                 : QString::fromUtf8(input.Bytes(key & 0x0F));
        // The last value for a key wins, and the expectations read this same map, so they judge
        // the value that was really passed on.
        map.insert(name, ValueFrom(input, 0));
    }

    const std::optional<CompositorReport> report = CheckReport(FieldsOf(map));
    if (report) {
        ExpectInRange(map, *report);
    } else {
        QUILLMERE_FUZZ_EXPECT(!PlainlyGood(map), "a plainly good report is taken");
    }
    return 0;
}
