// Help pages packed into one file. A help document NAME.html keeps its pages in the folder
// NAME/ beside it, or, where it was installed as few files, in the pack NAME.rcc (a Qt binary
// resource file) beside it. Registered packs are mapped onto their own directory, so a page
// keeps its path: "/dir/NAME/page.html" reads from the folder when it is there and from the
// pack ":/dir/NAME/page.html" when it is not.
#pragma once

#include <QString>

namespace help_viewer {

// Registers every pack in `directory` (once each); packs that cannot be read are skipped.
void registerPagePacks(const QString& directory);

// Where the page or picture at `path` can be read: the file itself, else its packed copy, else
// `path` unchanged (which then names the missing file).
QString readablePath(const QString& path);

} // namespace help_viewer
