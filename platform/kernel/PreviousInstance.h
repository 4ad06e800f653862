// Whether another copy of a program runs for this user: the meaning of WinMain's
// hPrevInstance, which the platform gave each program from its table of running modules.
//
// Rules:
// - A running copy holds an exclusive flock(2) on "<name>.instance" in the private runtime
//   directory (PrivateRuntimeDir.h) for as long as it runs; the lock goes with its process
//   however that ends, so a copy that was killed never keeps the next one from starting.
// - The lock file's descriptor is not inherited by programs this one starts.
#pragma once

#include "platform/Win16Types.h"

#include <string_view>

namespace plt::kernel {

// The instance handle to pass as hPrevInstance for the program called `name` (a plain file
// name): 0 when no other copy runs, and this program then holds the lock until it ends (a
// second call answers 0 again); non-zero when another process holds it. 0 as well when it
// cannot be told (no private runtime directory, a name that is not a plain file name).
HINSTANCE previousInstance(std::string_view name);

} // namespace plt::kernel
