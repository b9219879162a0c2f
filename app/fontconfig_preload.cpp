#include "app/fontconfig_preload.h"

#include <fontconfig/fontconfig.h>

namespace quillmere::app {

FontconfigPreload::FontconfigPreload() : reader_([] { FcInit(); }) {}

FontconfigPreload::~FontconfigPreload() {
    if (reader_.joinable()) {
        reader_.join();
        // Nobody took the configuration over: the program ended before Qt
        // started, and Qt, which releases it at its end, never had it.
        FcFini();
    }
}

void FontconfigPreload::Wait() {
    if (reader_.joinable()) {
        reader_.join();
    }
}

}  // namespace quillmere::app
