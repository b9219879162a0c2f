#include "app/fontconfig_preload.h"

#include <fontconfig/fontconfig.h>

namespace quillmere::app {

FontconfigPreload::FontconfigPreload() : reader_([] { FcInit(); }) {}

FontconfigPreload::~FontconfigPreload() {
    Wait();
}

void FontconfigPreload::Wait() {
    if (reader_.joinable()) {
        reader_.join();
    }
}

}  // namespace quillmere::app
