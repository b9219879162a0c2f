// --target's value, as any text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/target_size.h"
#include "fuzz_check.h"

namespace {

// Feeds arbitrary bytes to the target parser and checks its answer against the text itself. An
// accepted text must give sides in range that match its digits, and must survive being written out
// by Sized and parsed again. A refused text must appear in quotes in the problem message. Both
// outcomes then go on to the leading-zero checks, which compare with the first parse.
std::string Sized(const quillmere::TargetSize& size) {
    return std::to_string(size.Width) + "x" + std::to_string(size.Height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quillmere::ParseTargetSize;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto target = ParseTargetSize(text);

    if (target) {
        QUILLMERE_FUZZ_EXPECT(target->Width >= 1 && target->Width <= 65535 && target->Height >= 1 &&
                                  target->Height <= 65535,
                              "a target's sides are 1 to 65535", text);
        // The text is the two numbers, with leading zeros at most.
        const std::size_t cross = text.find_first_of("xX");
        const std::string width = text.substr(0, cross);
        const std::string height = text.substr(cross + 1);
        // For "0640" the first other digit is at 1, leaving "640". For "000" the search gives
        // npos, which the minimum turns into 3, so substr returns an empty string instead of
        // throwing.
        const auto bare = [](const std::string& digits) {
            return digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
        };
        // Compared as text, so a wrapped number cannot pass: 4294967297 cut to 32 bits would be 1,
        // which is in range but not what was written.
        QUILLMERE_FUZZ_EXPECT(bare(width) == std::to_string(target->Width) &&
                                  bare(height) == std::to_string(target->Height),
                              "a target is the numbers written", text);
        QUILLMERE_FUZZ_EXPECT(ParseTargetSize(Sized(*target)) == target,
                              "a target written plainly is the same target", text);
    } else {
        const std::string problem = quillmere::TargetSizeProblem(text);
        QUILLMERE_FUZZ_EXPECT(problem.find("\"" + text + "\"") != std::string::npos,
                              "the problem names the value", problem);
    }

    // Leading zeros do not count, on either side.
    const std::size_t cross = text.find_first_of("xX");
    if (cross != std::string::npos) {
        const std::string zeroWidth = "0" + text;
        const std::string zeroHeight = text.substr(0, cross + 1) + "0" + text.substr(cross + 1);
        // These compare optionals, so a refused text must stay refused with the zero added.
        QUILLMERE_FUZZ_EXPECT(ParseTargetSize(zeroWidth) == target,
                              "a leading zero on the width changes nothing", zeroWidth);
        QUILLMERE_FUZZ_EXPECT(ParseTargetSize(zeroHeight) == target,
                              "a leading zero on the height changes nothing", zeroHeight);
    }
    return 0;
}
