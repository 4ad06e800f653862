// The clock, the spiral, the puzzle and the circuit board through PlayTransition.
#include "../engine/EngineTestSupport.h"

#include "EffectsTestSupport.h"
