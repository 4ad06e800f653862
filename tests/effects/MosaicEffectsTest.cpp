// The mosaics through PlayTransition.
#include "../engine/EngineTestSupport.h"

#include "EffectsTestSupport.h"
