#pragma once

#include <QVariantMap>

#include "core/compositor_report.h"

namespace quillmere {

// The a{sv} of a report as plain values for checking. Integers of any D-Bus
// width become int64 (an unsigned one too large for it is unusable), doubles
// and booleans stay what they are, strings become UTF-8; anything else is
// unusable.
ReportFields FieldsOf(const QVariantMap& map);

}  // namespace quillmere
