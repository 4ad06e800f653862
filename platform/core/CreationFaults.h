// Fault injection for tests: makes the n-th object creation from now on fail, as if handles or
// memory had run out, so a test can walk a piece of code through every failure it may meet
// and check that it releases what it made.
//
// Every handle table asks creationFails() before it takes an object; one counter serves all
// kinds, so "the n-th creation" counts DCs, bitmaps, palettes, regions, brushes, ... alike.
#pragma once

namespace plt {

struct CreationFaults {
    long made = 0;      // creations asked for since the last failCreationAt()
    long countdown = 0; // the creation that fails, counted down; 0: none fails
};

inline CreationFaults& creationFaults()
{
    static CreationFaults faults;
    return faults;
}

// The n-th creation from now fails (n >= 1); 0 turns the injection off. Resets the count.
inline void failCreationAt(long n) { creationFaults() = CreationFaults{0, n > 0 ? n : 0}; }

// How many creations were asked for since the last failCreationAt().
inline long creationsMade() { return creationFaults().made; }

// Counts one creation; true when this one is to fail.
inline bool creationFails()
{
    CreationFaults& f = creationFaults();
    ++f.made;
    return f.countdown > 0 && --f.countdown == 0;
}

} // namespace plt
