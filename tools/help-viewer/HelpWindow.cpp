/*
 * Shows a help document beside tabs filled from its book. Links clicked in the page and entries
 * chosen in the tabs both go through followLink, which checks the target before the browser loads
 * it; Back, Forward and Home act on the browser directly. Whichever way a page is reached, the
 * browser's sourceChanged signal leads to pageChanged, which brings the title, the book and the
 * marked contents entry into line. List and tree items carry the absolute path of their page in
 * Qt::UserRole.
 */
#include "tools/help-viewer/HelpWindow.h"

#include "tools/help-viewer/PagePacks.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace help_viewer {
namespace {

// Only the title is escaped here: `body` goes in as HTML, so callers escape any path or reason
// they put into it. Both values are filled in by one arg call, so a "%1" inside a path is not
// replaced in turn.
QString messagePage(const QString& title, const QString& body)
{
    return QStringLiteral("<html><head><title>%1</title></head><body><h2>%1</h2>%2</body></html>")
        .arg(title.toHtmlEscaped(), body);
}

QString pathParagraph(const QString& path)
{
    return QStringLiteral("<p><code>%1</code></p>").arg(path.toHtmlEscaped());
}

QString missingPage(const QString& path)
{
    return messagePage(QStringLiteral("Help document missing"),
        QStringLiteral("<p>The help document cannot be found. It should be:</p>") + pathParagraph(path)
            + QStringLiteral("<p>It may have been moved or deleted; installing the program again "
                             "puts it back.</p>"));
}

QString unreadablePage(const QString& path, const QString& reason)
{
    return messagePage(QStringLiteral("Help document unreadable"),
        QStringLiteral("<p>The help document cannot be read:</p>") + pathParagraph(path)
            + QStringLiteral("<p>%1</p>").arg(reason.toHtmlEscaped()));
}

QString usingHelpPage()
{
    return messagePage(QStringLiteral("Using Help"),
        QStringLiteral("<p>Help shows the help of a program. Choose a link to read about it.</p>"
                       "<ul><li><b>Back</b> returns to the page you read before.</li>"
                       "<li><b>Forward</b> goes again where Back came from.</li>"
                       "<li><b>Home</b> returns to the first page of the help.</li></ul>"
                       "<p>Links to web pages and mail addresses are shown in the status bar "
                       "and are not opened.</p>"));
}

// Why `path` cannot be shown as the document, or an empty string when it can.
QString unreadableReason(const QString& path)
{
    // For a page that exists only in a pack this is its resource path, so packed pages pass the
    // same test as files on disk.
    const QFileInfo info(readablePath(path));
    if (info.isDir())
        return QStringLiteral("It is a directory.");
    // Actually opening the file is the test, and a failure supplies the system's own wording for
    // the message page.
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return {};
}

} // namespace

HelpWindow::HelpWindow(const QString& document, QWidget* parent) : QMainWindow(parent)
{
    browser_ = new AnimatedBrowser;
    // With link opening off, a click only emits anchorClicked, and followLink decides what
    // happens.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);

    contents_ = new QTreeWidget;
    contents_->setHeaderHidden(true);
    contents_->setRootIsDecorated(true);
    tabs_ = new QTabWidget;
    tabs_->addTab(contents_, QStringLiteral("&Contents"));
    tabs_->addTab(makeIndexTab(), QStringLiteral("&Index"));
    tabs_->addTab(makeSearchTab(), QStringLiteral("S&earch"));
    tabs_->hide();
    connect(contents_, &QTreeWidget::itemActivated, this,
        [this](QTreeWidgetItem* item) { openPage(item->data(0, Qt::UserRole).toString()); });
    connect(contents_, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem* item) { openPage(item->data(0, Qt::UserRole).toString()); });

    auto* splitter = new QSplitter(this);
    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 760});
    setCentralWidget(splitter);

    QToolBar* bar = addToolBar(QStringLiteral("Navigation"));
    bar->setMovable(false);
    back_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("&Back"));
    forward_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("&Forward"));
    home_ = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("&Home"));
    back_->setShortcut(QKeySequence::Back);
    forward_->setShortcut(QKeySequence::Forward);
    home_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    // Back and Forward are switched by the browser's history signals. Home is enabled below only
    // once a real document is loaded, as a message page is no source to return to.
    back_->setEnabled(false);
    forward_->setEnabled(false);
    home_->setEnabled(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(home_, &QAction::triggered, browser_, &QTextBrowser::home);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { followLink(link); });
    connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& page) { pageChanged(page); });
    statusBar();
    resize(1000, 680);

    if (document.isEmpty()) {
        browser_->setHtml(usingHelpPage());
    } else if (!QFileInfo::exists(document)) {
        // This looks on disk only: the opening document must be a file of its own, since no pack
        // is registered yet.
        browser_->setHtml(missingPage(document));
    } else if (const QString reason = unreadableReason(document); !reason.isEmpty()) {
        browser_->setHtml(unreadablePage(document, reason));
    } else {
        // Packs must be registered before setSource, because loading the page already looks up its
        // pictures through readablePath.
        registerPagePacks(QFileInfo(document).absolutePath());
        browser_->setSource(QUrl::fromLocalFile(QFileInfo(document).absoluteFilePath()));
        home_->setEnabled(true);
    }
    // Message pages set with setHtml emit no sourceChanged, so the title needs this call. After
    // setSource it merely repeats the update, and showBook ignores a book it already shows.
    pageChanged(browser_->source());
}

void HelpWindow::openOnChoice(QListWidget* list)
{
    const auto open = [this](QListWidgetItem* item) { openPage(item->data(Qt::UserRole).toString()); };
    connect(list, &QListWidget::itemActivated, this, open);
    connect(list, &QListWidget::itemClicked, this, open);
}

QWidget* HelpWindow::makeIndexTab()
{
    indexField_ = new QLineEdit;
    indexField_->setPlaceholderText(QStringLiteral("Type the first letters"));
    indexList_ = new QListWidget;
    // textEdited reports typing only, so clearing the field in showBook does not move the
    // selection.
    connect(indexField_, &QLineEdit::textEdited, this, [this](const QString& text) { selectKeyword(text); });
    connect(indexField_, &QLineEdit::returnPressed, this, [this] {
        // Enter opens the row selectKeyword picked, or does nothing when no row is current.
        if (const QListWidgetItem* item = indexList_->currentItem())
            openPage(item->data(Qt::UserRole).toString());
    });
    openOnChoice(indexList_);
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(indexField_);
    layout->addWidget(indexList_);
    return tab;
}

QWidget* HelpWindow::makeSearchTab()
{
    searchField_ = new QLineEdit;
    searchField_->setPlaceholderText(QStringLiteral("Words to find, then Enter"));
    searchResults_ = new QListWidget;
    connect(searchField_, &QLineEdit::returnPressed, this, [this] { search(searchField_->text()); });
    openOnChoice(searchResults_);
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(searchField_);
    layout->addWidget(searchResults_);
    return tab;
}

void HelpWindow::pageChanged(const QUrl& source)
{
    updateTitle(source);
    const QString page = source.toLocalFile();
    if (source.isLocalFile()) {
        // A page listed in the current book keeps that book without reading any file. For other
        // pages the book is looked up again, which may give the same one. A message page has an
        // empty source and leaves the book alone.
        if (!book_.isValid() || !std::any_of(book_.contents().begin(), book_.contents().end(),
                                    [&](const ContentsEntry& e) { return e.page == page; }))
            showBook(HelpBook::forPage(page));
    }
    markContents(page);
}

void HelpWindow::showBook(HelpBook book)
{
    // Returning early keeps the expanded tree, the typed text and the search results while the
    // reader moves within one book.
    if (book.isValid() && book.file() == book_.file())
        return;
    // The old book's cached page texts go with it. The lists are emptied next because their items
    // hold paths into the old book.
    book_ = std::move(book);
    contents_->clear();
    indexList_->clear();
    searchResults_->clear();
    indexField_->clear();
    searchField_->clear();
    // The parent of an entry is the last entry above it of a smaller level.
    QList<QPair<int, QTreeWidgetItem*>> parents;
    // `parents` holds the chain of open ancestors, with levels rising. For levels 0, 1, 1, 0 the
    // second 1 drops the first and hangs under the 0, and the last 0 empties the chain and becomes
    // a top entry. A skipped level does no harm: a 2 right after a 0 becomes its child.
    for (const ContentsEntry& entry : book_.contents()) {
        while (!parents.isEmpty() && parents.last().first >= entry.level)
            parents.removeLast();
        auto* item = parents.isEmpty() ? new QTreeWidgetItem(contents_) : new QTreeWidgetItem(parents.last().second);
        item->setText(0, entry.title);
        item->setData(0, Qt::UserRole, entry.page);
        parents.append({entry.level, item});
    }
    // Opens the top entries, so their children show while deeper levels stay closed.
    contents_->expandToDepth(0);
    // A keyword of several pages names each page after it.
    const QList<IndexEntry>& index = book_.index();
    for (qsizetype i = 0; i < index.size(); ++i) {
        // The index is sorted without regard to case, so looking at both neighbours is enough.
        // With "Print", "print" and "Save", the first two get page titles and "Save" stays plain.
        const bool shared = (i > 0 && index[i - 1].keyword.compare(index[i].keyword, Qt::CaseInsensitive) == 0)
            || (i + 1 < index.size() && index[i + 1].keyword.compare(index[i].keyword, Qt::CaseInsensitive) == 0);
        QString text = index[i].keyword;
        if (shared) {
            // The first contents entry for the page gives the title; a page not in the contents
            // leaves the keyword bare.
            for (const ContentsEntry& entry : book_.contents())
                if (entry.page == index[i].page) {
                    text += QStringLiteral(" (") + entry.title + QLatin1Char(')');
                    break;
                }
        }
        auto* item = new QListWidgetItem(text, indexList_);
        item->setData(Qt::UserRole, index[i].page);
    }
    tabs_->setVisible(book_.isValid());
}

// Marks the first entry whose path equals `page` exactly, and clears the mark when none does.
// Setting the current item emits neither itemClicked nor itemActivated, so marking never opens a
// page.
void HelpWindow::markContents(const QString& page)
{
    for (QTreeWidgetItemIterator it(contents_); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == page) {
            contents_->setCurrentItem(*it);
            contents_->scrollToItem(*it);
            return;
        }
    contents_->setCurrentItem(nullptr);
}

void HelpWindow::selectKeyword(const QString& start)
{
    // The first match in sorted order wins and goes to the top of the list, with its neighbours
    // below. Without a match the selection stays as it was; an empty `start` matches the first
    // row.
    for (int row = 0; row < indexList_->count(); ++row)
        if (indexList_->item(row)->text().startsWith(start, Qt::CaseInsensitive)) {
            indexList_->setCurrentRow(row);
            indexList_->scrollToItem(indexList_->item(row), QAbstractItemView::PositionAtTop);
            return;
        }
}

void HelpWindow::search(const QString& query)
{
    // Keeps the field in step when the query comes from a caller. setText does not emit
    // returnPressed, so the search does not start itself again.
    searchField_->setText(query);
    searchResults_->clear();
    const QList<SearchHit> hits = book_.search(query);
    for (const SearchHit& hit : hits) {
        auto* item = new QListWidgetItem(hit.title, searchResults_);
        item->setData(Qt::UserRole, hit.page);
    }
    statusBar()->showMessage(hits.isEmpty() ? QStringLiteral("No page holds all of these words.")
                                            : QStringLiteral("%1 pages found.").arg(hits.size()));
}

void HelpWindow::openPage(const QString& page)
{
    // The path becomes a file URL, so an entry passes the same checks as a clicked link.
    if (!page.isEmpty())
        followLink(QUrl::fromLocalFile(page));
}

void HelpWindow::followLink(const QUrl& link)
{
    // Relative links resolve against the page shown: on /h/guide/a.html, "b.html#x" gives
    // /h/guide/b.html#x, and "#x" alone stays on a.html.
    const QUrl target = browser_->source().resolved(link);
    if (!target.isLocalFile()) {
        statusBar()->showMessage(QStringLiteral("Links outside the help are not opened: %1").arg(link.toString()));
        return;
    }
    // toLocalFile drops the fragment, so the checks see the bare file, while `target` keeps it for
    // the jump to the anchor.
    const QString file = target.toLocalFile();
    if (!QFileInfo(readablePath(file)).isFile() || !unreadableReason(file).isEmpty()) {
        statusBar()->showMessage(QStringLiteral("The help page cannot be found: %1").arg(file));
        return;
    }
    // Removes the notice of an earlier refused link or search before the new page loads.
    statusBar()->clearMessage();
    browser_->setSource(target);
}

void HelpWindow::bringToFront()
{
    // showNormal would also undo a maximized window, so it is used only when the window is
    // minimized.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void HelpWindow::updateTitle(const QUrl& page)
{
    // Message pages have titles of their own. Without a title or a file name the window is called
    // "Help".
    QString title = browser_->documentTitle().trimmed();
    if (title.isEmpty())
        title = QFileInfo(page.toLocalFile()).fileName();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Help") : title);
}

} // namespace help_viewer
