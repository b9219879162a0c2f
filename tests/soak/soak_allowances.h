#pragma once

#include "soak_ledger.h"

namespace quillmere::soak {

// The windows change every 150 ms and the pointer moves every 40 ms, so a
// ten-minute soak judges some 3,200 changes and 12,000 moves after its
// warm-up, and an hour's some 19,000 and 72,000. By then the fonts of every
// script in the titles are loaded and the allocator has its arenas; what
// is left is malloc's give and take, a few hundred KiB either way. 2 MiB
// holds that, and a leak of a few hundred bytes per change or a few dozen
// per move goes past it within ten minutes.
inline constexpr long long kMemoryAllowanceKiB = 2048;

inline Watched ProgramMemory() {
    return {"program RSS", "KiB", Rule::GrowsAtMostBy, kMemoryAllowanceKiB,
            "malloc's give and take; a leak per change or move grows past it"};
}

// A descriptor may be open at the very moment it is counted: a font file
// fontconfig reads, a pipe a D-Bus call opens. Two cover that; one left
// open per window change would be thousands.
inline Watched ProgramDescriptors() {
    return {"program fds", "", Rule::GrowsAtMostBy, 2,
            "one or two open for a moment as they are counted; a leak is thousands"};
}

inline Watched WorkingSet() {
    return {"working set", "KiB", Rule::GrowsAtMostBy, kMemoryAllowanceKiB,
            "the heap's give and take; a leak per change or move grows past it"};
}

// Handles in the system's table, as Wine keeps it. Wine counts no GDI or
// USER objects, so a leak of those shows in the working set alone.
inline Watched Handles() {
    return {"handles", "", Rule::GrowsAtMostBy, 2,
            "one or two open for a moment as they are counted; a leak is thousands"};
}

}  // namespace quillmere::soak
