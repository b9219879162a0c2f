#include "desktop/compositor_report_fields.h"

#include <limits>

#include <QMetaType>
#include <QString>

namespace quillmere {
namespace {

// Longer than any text is kept: a string of megabytes is not converted
// whole only to be cut. 512 UTF-16 units hold more than the 249 characters
// kept, and identifiers this long are refused anyway.
constexpr qsizetype kStringUnitsRead = 512;

ReportValue ValueOf(const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::Bool:
            return value.toBool();
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            return std::int64_t{value.toLongLong()};
        case QMetaType::ULongLong: {
            const qulonglong whole = value.toULongLong();
            if (whole > static_cast<qulonglong>(std::numeric_limits<std::int64_t>::max())) {
                return Unusable{};
            }
            return static_cast<std::int64_t>(whole);
        }
        case QMetaType::Double:
            return value.toDouble();
        case QMetaType::QString:
            return value.toString().left(kStringUnitsRead).toStdString();
        default:
            return Unusable{};
    }
}

}  // namespace

ReportFields FieldsOf(const QVariantMap& map) {
    ReportFields fields;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        fields.emplace(it.key().toStdString(), ValueOf(it.value()));
    }
    return fields;
}

}  // namespace quillmere
