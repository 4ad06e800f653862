/*
 * Lets pages inside .rcc packs be read by the disk paths they would have, by mounting each pack at
 * its own directory in Qt's resource tree.
 */
#include "tools/help-viewer/PagePacks.h"

#include <QDir>
#include <QFileInfo>
#include <QResource>
#include <QSet>

namespace help_viewer {

void registerPagePacks(const QString& directory)
{
    static QSet<QString> registered;
    const QDir dir(directory);
    const QString root = QDir::cleanPath(dir.absolutePath());
    for (const QFileInfo& pack : dir.entryInfoList({QStringLiteral("*.rcc")}, QDir::Files)) {
        const QString file = pack.absoluteFilePath();
        // Only successes are remembered, so a failed pack is retried on the next call.
        if (!registered.contains(file) && QResource::registerResource(file, root))
            registered.insert(file);
    }
}

QString readablePath(const QString& path)
{
    // A file on disk wins over a packed one.
    if (path.isEmpty() || QFileInfo::exists(path) || !QDir::isAbsolutePath(path))
        return path;
    const QString packed = QLatin1Char(':') + QDir::cleanPath(path);
    return QFileInfo::exists(packed) ? packed : path;
}

} // namespace help_viewer
