// Where the global atom table lives, and how the window manager learns that a program uses
// it.
//
// Rules:
// - The table is the file "atoms" of the private runtime directory (PrivateRuntimeDir.h),
//   mapped by every program of the user and changed only under an exclusive lock of the
//   file, so an atom one program added names the same string in every other. When that
//   directory changes (XDG_RUNTIME_DIR), the next call maps the table of the new one.
// - Without the directory, or when the file is not this user's own regular file, the
//   program keeps a table of its own: atoms then work within the program only.
#pragma once

namespace plt::kernel {

// Called (on the calling thread) by every GlobalAddAtom and GlobalFindAtom: a program that
// names atoms takes part in DDE. nullptr removes the observer.
void setGlobalAtomObserver(void (*observer)());

} // namespace plt::kernel
