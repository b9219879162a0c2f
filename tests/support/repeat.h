/*
 * Builds a long text by appending a piece the given number of times; zero or fewer gives an empty
 * text.
 */
#pragma once

// Long texts for the tests of text limits.

#include <string>
#include <string_view>

namespace quillmere::testing {

template <class Char>
std::basic_string<Char> Repeat(std::basic_string_view<Char> piece, int times) {
    std::basic_string<Char> text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// A literal cannot deduce Char, but it converts here.
inline std::string Repeat(std::string_view piece, int times) {
    return Repeat<char>(piece, times);
}

inline std::wstring Repeat(std::wstring_view piece, int times) {
    return Repeat<wchar_t>(piece, times);
}

}  // namespace quillmere::testing
