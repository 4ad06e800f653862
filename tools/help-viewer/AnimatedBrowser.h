// A text browser whose GIF pictures move. The document asks for a picture once; for an
// animated one the browser starts a movie and puts each of its frames into the document's
// resources in the picture's place, then repaints where the picture is. The movies of a page
// end when another page is shown, and a movie whose picture is scrolled out of view waits
// until it comes back, so a page of a hundred previews costs what the few in view cost.
#pragma once

#include <QHash>
#include <QRectF>
#include <QTextBrowser>
#include <QUrl>

class QMovie;

namespace help_viewer {

class AnimatedBrowser : public QTextBrowser {
public:
    explicit AnimatedBrowser(QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;

    // The movies running for the page shown, by the picture's address.
    const QHash<QUrl, QMovie*>& movies() const { return movies_; }

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void stopMovies();
    // Where the picture of `movie` lies on the viewport (every place it is shown, united).
    QRect viewportRect(const QUrl& movie);
    // Runs the movies whose pictures are in view and pauses the others.
    void runVisibleMovies();

    QHash<QUrl, QMovie*> movies_;
    QHash<QUrl, QRectF> places_; // in document coordinates; cleared when the layout changes
};

} // namespace help_viewer
