#pragma once

#include <sys/types.h>

namespace quillmere::soak {

// The process's resident memory (VmRSS) in KiB, or -1 when it is gone.
long long ResidentKiB(pid_t pid);

// How many files the process holds open, or -1 when it is gone.
long long OpenDescriptors(pid_t pid);

}  // namespace quillmere::soak
