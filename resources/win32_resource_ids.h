#pragma once

// Numbers of the program's resources, shared by the resource scripts and
// the code that loads them. Macros, because the resource compiler reads them.
#define QUILLMERE_ICON 1
#define QUILLMERE_MONITOR_BITMAP 101
