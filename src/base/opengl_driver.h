#pragma once

namespace vyro {

// Keeps the OpenGL driver that the program loads (the GLX vendor library and the DRI driver it
// loads in turn) mapped until the process ends. Qt unloads the driver when the application object
// closes its display connection; memory the driver keeps for the whole run (Mesa's software
// driver keeps a table of the processor's caches on some processors) would then be unreachable
// from any mapped module at exit, and the leak check of the sanitizer build would report it with
// no library left to name. Call once the application object exists: what is loaded then, and what
// is loaded later, up to the application object's end, stays.
void KeepOpenGlDriverLoaded();

}  // namespace vyro
