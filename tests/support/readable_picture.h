#pragma once

// When a window's picture can be read, judged from what the screen shows of
// it: the start-up measurements on X11 and under Wine share the rule.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillmere::testing {

// Which of the 0xRRGGBB pixels are dark: text, lines and shadows, not a grey
// face or the white of an unpainted window.
inline std::vector<bool> DarkPixels(const std::vector<std::uint32_t>& pixels) {
    std::vector<bool> dark(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t p = pixels[i];
        const unsigned luma =
            (299 * ((p >> 16) & 0xFF) + 587 * ((p >> 8) & 0xFF) + 114 * (p & 0xFF)) / 1000;
        dark[i] = luma < 96;
    }
    return dark;
}

struct Picture {
    double Milliseconds;
    std::vector<bool> Dark;
};

// When the picture first held nine tenths of the last picture's dark pixels.
inline double FirstReadable(const std::vector<Picture>& pictures) {
    const std::vector<bool>& last = pictures.back().Dark;
    const auto wanted = std::count(last.begin(), last.end(), true);
    for (const Picture& picture : pictures) {
        if (picture.Dark.size() != last.size()) {
            continue;
        }
        std::ptrdiff_t shown = 0;
        for (std::size_t i = 0; i < last.size(); ++i) {
            shown += last[i] && picture.Dark[i];
        }
        if (10 * shown >= 9 * wanted) {
            return picture.Milliseconds;
        }
    }
    return pictures.back().Milliseconds;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace quillmere::testing
