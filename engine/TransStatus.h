// How the last transition ended. Set to 1 at the start of every transition; the engine's
// helpers and the effect routines set 3 when memory or a drawing object is not to be had,
// the pacing sets 2 when the user stops the transition.
#pragma once

namespace engine {

constexpr int TS_RUNNING = 1;
constexpr int TS_STOPPED = 2;
constexpr int TS_NOMEMORY = 3;

extern int TRANSSTATUS;

inline int GetTransStatus() { return TRANSSTATUS; }

} // namespace engine
