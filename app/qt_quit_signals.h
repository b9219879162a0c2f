#pragma once

namespace quillmere::app {

// From this call on, SIGINT, SIGTERM, SIGHUP and SIGQUIT end the loop as
// closing the window does, so that everything the program set up is taken
// down on the way out. A second signal while it is on its way ends it at
// once. Needs the application object; call it once.
void QuitOnSignals();

}  // namespace quillmere::app
