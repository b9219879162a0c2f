/*
 * Chooses the executables the extension is told of and writes their paths as a JSON array.
 * ProgramsJson stops at the first path it refuses and returns no JSON, so a partial list never
 * gets out. It checks for UTF-8 before quoting, because JsonString copies bytes from 0x80 up
 * unchanged.
 */
#include "app/gnome_extension_programs.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace quillmere::app {
namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int more = 0;
        unsigned least = 0;
        unsigned code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            // Each branch sets the bytes still to come, the smallest code that needs this length,
            // and the lead byte's own bits.
            more = 1, least = 0x80, code = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2, least = 0x800, code = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3, least = 0x10000, code = lead & 0x07u;
        } else {
            return false;
        }
        // Keeps the reads below inside the text when it ends in the middle of a character.
        if (text.size() - i <= static_cast<std::size_t>(more)) {
            return false;
        }
        for (int k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            code = (code << 6) | (next & 0x3Fu);
        }
        // C0 AF decodes to 0x2F, below the 0x80 that two bytes require, and is refused as
        // overlong.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

std::string JsonString(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                quoted += "\\\"";
                break;
            case '\\':
                quoted += "\\\\";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\t':
                quoted += "\\t";
                break;
            default:
                // Where char is signed, bytes from 0x80 up are negative; without the cast they
                // would be escaped as control characters.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                    quoted += escaped;
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + "\"";
}

}  // namespace

std::vector<std::string> AllowedPrograms(const std::string& running, const std::string& installed) {
    std::vector<std::string> programs = {running};
    if (installed.empty()) {
        return programs;
    }
    std::error_code error;
    // Resolved so that a link to the running program is not listed as a second one. On an error
    // the path is used as given.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(installed, error);
    const std::string path = error ? installed : resolved.string();
    if (path != running) {
        programs.push_back(path);
    }
    return programs;
}

ProgramsFile ProgramsJson(const std::vector<std::string>& paths) {
    std::string json = "[";
    for (const std::string& path : paths) {
        if (path.empty() || path.front() != '/') {
            return {{}, "\"" + path + "\" is not an absolute path"};
        }
        if (!IsUtf8(path)) {
            return {{}, path + " is not valid UTF-8, which the extension cannot be told"};
        }
        // Beyond the opening bracket means a path is already there and a comma is due. No paths at
        // all give "[]".
        json += (json.size() > 1 ? ", " : "") + JsonString(path);
    }
    return {json + "]\n", {}};
}

}  // namespace quillmere::app
