#include "desktop/win32_text.h"

#include <string>

#include <gtest/gtest.h>

namespace quillmere {
namespace {

TEST(Win32Text, ConvertsToUtf8AndCutsAtWholeCharacters) {
    const struct {
        const wchar_t* Input;
        std::size_t MaxCharacters;
        const char* Expected;
    } rows[] = {
        {L"Button", 249, "Button"},
        {L"", 5, ""},
        {L"abc", 0, ""},
        // Cyrillic and CJK: two and three bytes a character in UTF-8.
        {L"\u041F\u0440\u0438\u0432\u0435\u0442", 3, "\xD0\x9F\xD1\x80\xD0\xB8"},
        {L"\u7A97\u53E3\u6807\u9898", 2, "\xE7\xAA\x97\xE5\x8F\xA3"},
        // Characters outside the BMP are two UTF-16 units but one character.
        {L"\U0001F600\U0001F600\U0001F600", 2, "\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
        {L"ab\U00020000c", 3, "ab\xF0\xA0\x80\x80"},
        {L"ab\U00020000c", 2, "ab"},
        // Unpaired surrogates count as one character each and become U+FFFD.
        {L"a\xD800", 5, "a\xEF\xBF\xBD"},
        {L"\xDC00z", 5, "\xEF\xBF\xBDz"},
        {L"\xD800z", 1, "\xEF\xBF\xBD"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Win32Utf16ToUtf8(row.Input, row.MaxCharacters), row.Expected)
            << "row expecting \"" << row.Expected << "\"";
    }
}

TEST(Win32Text, KeepsTheLimitInCharactersNotUnits) {
    // 300 astral characters are 600 units; the cut keeps 249 whole ones.
    std::wstring text;
    for (int i = 0; i < 300; ++i) {
        text += L"\U0001F600";
    }
    std::string expected;
    for (int i = 0; i < 249; ++i) {
        expected += "\xF0\x9F\x98\x80";
    }
    EXPECT_EQ(Win32Utf16ToUtf8(text, 249), expected);
}

}  // namespace
}  // namespace quillmere
