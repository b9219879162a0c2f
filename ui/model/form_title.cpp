/*
 * Puts "Held: " before the caption while the key is down.
 */
#include "ui/model/form_title.h"

namespace quillmere::ui {

std::string FormTitle(const std::string& caption, HoldKey hold) {
    return hold == HoldKey::Down ? "Held: " + caption : caption;
}

}  // namespace quillmere::ui
