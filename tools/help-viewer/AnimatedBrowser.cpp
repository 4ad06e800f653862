#include "tools/help-viewer/AnimatedBrowser.h"

#include "tools/help-viewer/PagePacks.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QMovie>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTimer>

namespace help_viewer {

AnimatedBrowser::AnimatedBrowser(QWidget* parent) : QTextBrowser(parent)
{
    // The places follow the layout, the movies the view.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        [this] { places_.clear(); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { runVisibleMovies(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { runVisibleMovies(); });
}

QVariant AnimatedBrowser::loadResource(int type, const QUrl& name)
{
    const QUrl resolved = name.isRelative() ? source().resolved(name) : name;
    // A page or picture that is not a file of its own is read from its document's pack.
    const QString readable = resolved.isLocalFile() ? readablePath(resolved.toLocalFile()) : QString();
    const auto loadStill = [&]() -> QVariant {
        if (!readable.startsWith(QLatin1Char(':')))
            return QTextBrowser::loadResource(type, name);
        QFile packed(readable);
        return packed.open(QIODevice::ReadOnly) ? QVariant(packed.readAll()) : QVariant();
    };
    if (type != QTextDocument::ImageResource || !resolved.isLocalFile()
        || !resolved.path().endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive))
        return loadStill();
    if (QMovie* running = movies_.value(resolved))
        return running->currentPixmap();

    auto* movie = new QMovie(readable, QByteArray(), this);
    if (!movie->isValid() || movie->frameCount() == 1) {
        delete movie;
        return loadStill();
    }
    movies_.insert(resolved, movie);
    // The document looks pictures up by the address it asked with, resolved against the page.
    connect(movie, &QMovie::frameChanged, this, [this, movie, name, resolved] {
        const QPixmap frame = movie->currentPixmap();
        document()->addResource(QTextDocument::ImageResource, name, frame);
        if (resolved != name)
            document()->addResource(QTextDocument::ImageResource, resolved, frame);
        viewport()->update(viewportRect(resolved));
    });
    // The document asks for pictures while it lays itself out: the first frame is read
    // without a signal, and the movie starts from the event loop (paused when its picture is
    // out of view), so that no frame asks for the layout in the middle of it.
    {
        const QSignalBlocker quiet(movie);
        movie->jumpToFrame(0);
    }
    QTimer::singleShot(0, movie, [this, movie, resolved] {
        movie->start();
        movie->setPaused(!viewport()->rect().intersects(viewportRect(resolved)));
    });
    return movie->currentPixmap();
}

QRect AnimatedBrowser::viewportRect(const QUrl& movie)
{
    auto place = places_.find(movie);
    if (place == places_.end()) {
        QRectF united;
        QAbstractTextDocumentLayout* layout = document()->documentLayout();
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.isImageFormat() && source().resolved(QUrl(format.toImageFormat().name())) == movie)
                    united = united.united(layout->blockBoundingRect(block));
            }
        place = places_.insert(movie, united);
    }
    // A picture the layout does not show where expected is repainted with the whole view.
    if (place->isNull())
        return viewport()->rect();
    return place->toAlignedRect().translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
}

void AnimatedBrowser::runVisibleMovies()
{
    const QRect view = viewport()->rect();
    for (auto it = movies_.cbegin(); it != movies_.cend(); ++it)
        it.value()->setPaused(!view.intersects(viewportRect(it.key())));
}

void AnimatedBrowser::resizeEvent(QResizeEvent* event)
{
    QTextBrowser::resizeEvent(event);
    places_.clear();
    runVisibleMovies();
}

void AnimatedBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type)
{
    // A jump to an anchor of the same page keeps the page, and so its movies. Another page
    // starts from a cleared document: the frames put into the resources would otherwise stand
    // in for its pictures of the same name, which then would not move.
    if (name.adjusted(QUrl::RemoveFragment) != source().adjusted(QUrl::RemoveFragment)) {
        stopMovies();
        document()->clear();
    }
    QTextBrowser::doSetSource(name, type);
}

void AnimatedBrowser::stopMovies()
{
    for (QMovie* movie : std::as_const(movies_)) {
        movie->stop();
        movie->deleteLater();
    }
    movies_.clear();
    places_.clear();
}

} // namespace help_viewer
