// Plain copies of narrow bands (a column or a few, many rows tall) between two surfaces, kept
// back and done together, row by row.
//
// A column copied alone touches one cache line in every row of both surfaces and moves four
// bytes of it: the vertical blinds copy a screen's width of such columns a step, at several
// times the cost of copying the whole screen. Kept back, the columns of a step are copied a
// row at a time, each row's lines visited once, left to right.
//
// The copies of a batch share their rows (a step of the blinds: columns of the whole height);
// a copy of other rows, or between another pair of surfaces, does the kept ones first.
//
// Invariant: while copies are kept back, both surfaces are marked (Surface::inNarrowBatch), and
// any access to the pixels of either (every one goes through Surface::row) does the kept copies
// first, in the order they were asked for; so nothing can see the difference. There is one
// batch per thread.
#pragma once

#include "platform/gdi/Geometry.h"

namespace plt::gdi {

class Surface;

// Keeps back the copy of `r` in `dst` from (sx, sy) in `src`, and says so; false (nothing
// done) for a copy that is not narrow and tall, or within one surface: the caller copies it.
bool keepNarrowCopy(Surface& dst, const Rect& r, const Surface& src, int sx, int sy);

// Does the copies kept back, if any.
void doNarrowCopies();

} // namespace plt::gdi
