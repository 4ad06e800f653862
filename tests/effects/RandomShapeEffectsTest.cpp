// The random and patterned shapes through PlayTransition.
#include "../engine/EngineTestSupport.h"

#include "EffectsTestSupport.h"
