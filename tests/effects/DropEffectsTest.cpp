// The drops and the growing shapes through PlayTransition.
#include "../engine/EngineTestSupport.h"

#include "EffectsTestSupport.h"
