/*
 * Reads a process's memory and descriptor count from /proc, with -1 in place of a figure when its
 * entry there cannot be opened.
 */
#include "linux_process_figures.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace quillmere::soak {

long long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long long kib = -1;
            status >> kib;
            return kib;
        }
        // Skips the rest of the line, so that the next word read is a key again.
        status.ignore(4096, '\n');
    }
    return -1;
}

long long OpenDescriptors(pid_t pid) {
    std::error_code error;
    std::filesystem::directory_iterator entries("/proc/" + std::to_string(pid) + "/fd", error);
    if (error) {
        return -1;
    }
    long long count = 0;
    for (auto it = entries; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) {
            return -1;
        }
        // The iterator leaves out . and .., so each entry is a descriptor.
        ++count;
    }
    return count;
}

}  // namespace quillmere::soak
