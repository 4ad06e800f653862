// The help viewer's window: one HTML help document in a text browser, with Back, Forward and
// Home.
//
// Rules:
// - Links inside the help are followed: anchors, and local files that exist. Anything else
//   (web and mail addresses, a page that is missing) is not opened, and the status bar says
//   so: the help never starts another program.
// - The window title is the page's <title>, else its file name.
// - A document that is missing or cannot be read gives a page that says which, with its path
//   (the window still opens, as the platform's help did for a missing file).
#pragma once

#include <QMainWindow>
#include <QString>

class QAction;
class QTextBrowser;
class QUrl;

namespace help_viewer {

class HelpWindow : public QMainWindow {
public:
    // `document` is the path of the HTML document; empty shows the page on using the viewer.
    explicit HelpWindow(const QString& document, QWidget* parent = nullptr);

    QTextBrowser* browser() const { return browser_; }
    QAction* backAction() const { return back_; }
    QAction* forwardAction() const { return forward_; }
    QAction* homeAction() const { return home_; }

    // What activating `link` on the current page does (see the rules above).
    void followLink(const QUrl& link);
    // Shows the window above the others, restored if it was minimized.
    void bringToFront();

private:
    void updateTitle();

    QTextBrowser* browser_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
    QAction* home_ = nullptr;
};

} // namespace help_viewer
