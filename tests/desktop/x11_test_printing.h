#pragma once

#include <ostream>

#include "core/desktop_types.h"

namespace quillmere {

// Readable failures for the geometry types.
inline void PrintTo(const TRect& rect, std::ostream* out) {
    *out << "(" << rect.Left << ", " << rect.Top << ", " << rect.Right << ", " << rect.Bottom
         << ")";
}

inline void PrintTo(const TPoint& point, std::ostream* out) {
    *out << "(" << point.X << ", " << point.Y << ")";
}

}  // namespace quillmere
