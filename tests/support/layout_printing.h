#pragma once

#include <ostream>

#include "ui/model/form_layout.h"

// How GoogleTest prints the model's bounds in a failure, beside the type so
// that it finds it.
namespace quillmere::ui {

inline void PrintTo(const LayoutBounds& b, std::ostream* out) {
    *out << b.Left << "," << b.Top << " " << b.Width << "x" << b.Height;
}

}  // namespace quillmere::ui
