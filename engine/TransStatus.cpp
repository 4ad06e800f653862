#include "engine/TransStatus.h"

namespace engine {

int TRANSSTATUS = TS_RUNNING;

} // namespace engine
