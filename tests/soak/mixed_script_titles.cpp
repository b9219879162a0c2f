#include "mixed_script_titles.h"

namespace quillmere::soak {
namespace {

std::string Repeated(const std::string& piece, std::size_t atLeastBytes) {
    std::string text;
    while (text.size() < atLeastBytes) {
        text += piece;
    }
    return text;
}

}  // namespace

const std::vector<std::string>& MixedScriptTitles() {
    static const std::vector<std::string> titles{
        "Notes — Заметки — 笔记 — ノート",
        "東京の天気：晴れ時々曇り、ところにより雨",
        "שלום, עולם! \u200F(עברית)\u200F and English",
        "مرحبا بالعالم — ١٢٣ — العربية",
        "𝄞 𝕄𝕦𝕤𝕚𝕔 😀 👨\u200D👩\u200D👧 𠀀𠀋𪚥",
        "Café déjà vu, naïve façade × ÷ ± ¿Qué?",
        "&File\tCtrl+O && more",
        "",
        "e\u0301 a\u0308 o\u0302 — Ελληνικά — Tiếng Việt",
        "ab\u200B\u200E\u202Eright to left\u202C \u2066isolated\u2069 done",
        // Past 249 characters in every script at once.
        Repeated("Съешь ещё этих мягких французских булок 東京 𝄞 שלום ", 1200),
        // Each character takes three bytes in UTF-8 and two and more in
        // compound text: more than one read of the property.
        Repeated("漢字かな交じり文", 2400),
    };
    return titles;
}

const std::vector<std::string>& SoakClassNames() {
    static const std::vector<std::string> names{
        "Soak", "Editor", "Terminal", "Ünïcödé", "Просмотр", "設定",
    };
    return names;
}

}  // namespace quillmere::soak
