#pragma once

#include <string>

namespace quillmere::testing {

// A path as a Windows program takes it. CMake gives the build's Unix paths,
// which Wine's Z: drive holds; Windows paths are left alone.
inline std::wstring WindowsPath(std::wstring path) {
    if (!path.empty() && path[0] == L'/') {
        for (wchar_t& c : path) {
            c = c == L'/' ? L'\\' : c;
        }
        path = L"Z:" + path;
    }
    return path;
}

}  // namespace quillmere::testing
