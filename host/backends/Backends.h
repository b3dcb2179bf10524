#pragma once

#include "host/Backends.h"

namespace host {

// The backends of a run without a window, for the headless program, the simulator, tests and
// benchmarks: a renderer that draws nothing, a sound output that records every play, a
// vibrator that records every call, the scripted pointer, Bullet physics and the SQLite preference
// store.
Backends HeadlessBackends();

// `given` with whatever it lacks taken from HeadlessBackends(): a window brings its renderer,
// pointer, sound device and vibrator, and physics and storage are the same in every run.
Backends WithHeadlessDefaults(Backends given);

}  // namespace host
