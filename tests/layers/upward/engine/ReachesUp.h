// An engine header that reaches up into the effects: the layer check must refuse it.
#include "effects/EffectRegistry.h"
