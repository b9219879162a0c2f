#pragma once

#include "x11_test_display.h"

namespace quillmere::testing {

// Xvfb with openbox, started once for the tests of one run of the program;
// null when it could not be started (the failure is reported already).
TestDisplay* SharedDisplay();

}  // namespace quillmere::testing
