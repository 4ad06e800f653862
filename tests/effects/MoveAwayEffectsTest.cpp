// The move-away effects through PlayTransition.
#include "../engine/EngineTestSupport.h"

#include "EffectsTestSupport.h"
