// The pattern dissolves and the pixel fade through PlayTransition.
#include "../engine/EngineTestSupport.h"

#include "EffectsTestSupport.h"
