// The rolls through PlayTransition.
#include "../engine/EngineTestSupport.h"

#include "EffectsTestSupport.h"
