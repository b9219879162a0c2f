#pragma once

#include <string>

namespace quillmere::app {

// The one way out when the X server goes away. Two connections notice it,
// the binding's and Qt's, whichever first; either way the user reads one
// line and the program ends at once with status 1, without destructors that
// could wait on the dead server.
[[noreturn]] void ExitForLostServer(const std::string& message);

// Qt notices the loss on its own connection and would print a line of its
// own and exit. From this call on, a warning from Qt while its connection is
// broken ends the program through ExitForLostServer with this message
// instead. Needs the application object.
void TakeOverQtLostServer(std::string message);

}  // namespace quillmere::app
