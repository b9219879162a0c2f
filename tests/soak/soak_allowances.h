#pragma once

#include "soak_ledger.h"

namespace quillmere::soak {

// FIXME: allowances to be set from measured runs.
inline Watched ProgramMemory() {
    return {"program RSS", "KiB", Rule::GrowsAtMostBy, 2048, "to be measured"};
}

inline Watched ProgramDescriptors() {
    return {"program fds", "", Rule::GrowsAtMostBy, 0, "to be measured"};
}

inline Watched WorkingSet() {
    return {"working set", "KiB", Rule::GrowsAtMostBy, 2048, "to be measured"};
}

inline Watched Handles() {
    return {"handles", "", Rule::GrowsAtMostBy, 0, "to be measured"};
}

}  // namespace quillmere::soak
