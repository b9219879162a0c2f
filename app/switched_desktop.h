#pragma once

#include "core/forwarding_desktop.h"

namespace quillmere::app {

// The desktop the form asks, which the program may switch while it runs:
// from a compositor whose part fell silent to XWayland.
class SwitchedDesktop final : public ForwardingDesktop {
  public:
    using ForwardingDesktop::ForwardingDesktop;
    using ForwardingDesktop::ForwardTo;
};

}  // namespace quillmere::app
