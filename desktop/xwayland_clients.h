#pragma once

#include "core/desktop_types.h"

namespace quillmere {

// What a compositor's desktop asks of XWayland besides the six questions:
// the X11 client window at a point, for an X11 window whose id the
// compositor does not tell (Plasma 6's scripting no longer does).
class XWaylandClients {
  public:
    virtual ~XWaylandClients() = default;

    // The top-level client window at the point, in desktop coordinates, or
    // the client whose frame lies there; 0 where there is none.
    virtual HWND ClientWindowAt(TPoint point) = 0;
};

}  // namespace quillmere
