// The palette fades through PlayTransition.
#include "../engine/EngineTestSupport.h"

#include "EffectsTestSupport.h"
