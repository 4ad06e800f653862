// The help viewer's window: one HTML help document in a text browser, with Back, Forward and
// Home, and beside it the Contents, Index and Search of the document's help book (HelpBook.h).
//
// Rules:
// - Links inside the help are followed: anchors, and local files that exist. Anything else
//   (web and mail addresses, a page that is missing) is not opened, and the status bar says
//   so: the help never starts another program.
// - The window title is the page's <title>, else its file name.
// - A document that is missing or cannot be read gives a page that says which, with its path
//   (the window still opens, as the platform's help did for a missing file).
// - The tabs beside the page show the book of the page shown, and follow it into another
//   book; without a book they are hidden. Choosing an entry of the contents, the index or
//   the search results opens its page as a link would. The contents mark the page shown.
// - GIF pictures move (AnimatedBrowser.h).
#pragma once

#include "tools/help-viewer/AnimatedBrowser.h"
#include "tools/help-viewer/HelpBook.h"

#include <QMainWindow>
#include <QString>

class QAction;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTreeWidget;
class QUrl;

namespace help_viewer {

class HelpWindow : public QMainWindow {
public:
    // `document` is the path of the HTML document; empty shows the page on using the viewer.
    explicit HelpWindow(const QString& document, QWidget* parent = nullptr);

    AnimatedBrowser* browser() const { return browser_; }
    const HelpBook& book() const { return book_; }
    QTabWidget* tabs() const { return tabs_; }
    QTreeWidget* contentsTree() const { return contents_; }
    QLineEdit* indexField() const { return indexField_; }
    QListWidget* indexList() const { return indexList_; }
    QLineEdit* searchField() const { return searchField_; }
    QListWidget* searchResults() const { return searchResults_; }
    QAction* backAction() const { return back_; }
    QAction* forwardAction() const { return forward_; }
    QAction* homeAction() const { return home_; }

    // What activating `link` on the current page does (see the rules above).
    void followLink(const QUrl& link);
    // Shows the window above the others, restored if it was minimized.
    void bringToFront();
    // Lists the pages of the book that hold every word of `query` under Search.
    void search(const QString& query);

private:
    QWidget* makeIndexTab();
    QWidget* makeSearchTab();
    // Choosing an entry of `list` (a click, or Enter) opens the page in its user data.
    void openOnChoice(QListWidget* list);
    // `page` is the page now shown: QTextBrowser tells it before source() does.
    void pageChanged(const QUrl& page);
    void updateTitle(const QUrl& page);
    void showBook(HelpBook book);
    void markContents(const QString& page);
    void selectKeyword(const QString& start);
    void openPage(const QString& page);

    AnimatedBrowser* browser_ = nullptr;
    HelpBook book_;
    QTabWidget* tabs_ = nullptr;
    QTreeWidget* contents_ = nullptr;
    QLineEdit* indexField_ = nullptr;
    QListWidget* indexList_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QListWidget* searchResults_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
    QAction* home_ = nullptr;
};

} // namespace help_viewer
