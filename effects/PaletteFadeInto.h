// The palette cross-fade of effect 67, which the crossfades also play on a palette display.
#pragma once

#include "engine/EffectCall.h"

namespace effects {

// Cross-fades the target from what it shows to the picture through the colours of animated
// palette entries, and ends with the picture copied. The grain g = c.nGrain (held to 1..100)
// gives total / g + 1 steps, total = (100 / g) x g, the first in the old colours. With
// twoStep it fades the old screen to c.crBackground and that to the picture, in twice as many
// steps. A stop ends the animation; the picture is copied all the same.
WORD PaletteFadeInto(const engine::EffectCall& c, bool twoStep);

} // namespace effects
