#pragma once

namespace quillmere {

// Makes the process per-monitor DPI aware, so that the pointer position and
// window rectangles are real pixels rather than coordinates scaled for the
// monitor under them. Uses the newest call the running Windows offers. When
// the awareness is set already, by a manifest or by the GUI library, that
// choice stands.
void Win32MakeProcessDpiAware();

}  // namespace quillmere
