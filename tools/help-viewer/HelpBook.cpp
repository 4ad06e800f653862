/*
 * Finds the book of a page, parses it and searches its pages. Parsing turns each listed path into
 * an absolute one inside the book's directory, keeps the contents in file order and sorts the
 * keywords. Searching walks the contents and takes each page's text from a cache that lives in the
 * book object, so a page is read from disk or pack at its first search.
 */
#include "tools/help-viewer/HelpBook.h"

#include "tools/help-viewer/PagePacks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextDocument>

#include <algorithm>

namespace help_viewer {
namespace {

constexpr const char* kFirstLine = "peltrano-help-book\t1";

// The absolute path of `relative` inside `root`, or empty when it would lie outside.
QString insideRoot(const QDir& root, const QString& relative)
{
    // Cleaning comes before the comparison so that ".." cannot hide: in /h, "../x.html" becomes
    // /x.html and fails. The slash ending the prefix keeps /h2/a.html from counting as inside /h.
    const QString path = QDir::cleanPath(root.absoluteFilePath(relative));
    const QString prefix = QDir::cleanPath(root.absolutePath()) + QLatin1Char('/');
    return path.startsWith(prefix) ? path : QString();
}

} // namespace

HelpBook HelpBook::forPage(const QString& page)
{
    const QFileInfo info(page);
    const QString besides = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".book");
    if (QFileInfo(besides).isFile())
        return load(besides);
    QDir folder = info.absoluteDir();
    // The name is taken before cdUp moves `folder`: /h/guide/intro.html leads to /h/guide.book.
    const QString folderName = folder.dirName();
    if (folder.cdUp())
        return load(folder.absoluteFilePath(folderName + QStringLiteral(".book")));
    return {};
}

HelpBook HelpBook::load(const QString& bookFile)
{
    QFile file(bookFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // The comparison is exact; Text mode has already turned CRLF line ends into plain newlines.
    if (lines.isEmpty() || lines.first() != QLatin1String(kFirstLine))
        return {};

    HelpBook book;
    book.file_ = QFileInfo(bookFile).absoluteFilePath();
    const QDir root = QFileInfo(bookFile).absoluteDir();
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char('\t'));
        if (f.size() == 2 && f[0] == QLatin1String("title")) {
            book.title_ = f[1];
        } else if (f.size() == 4 && f[0] == QLatin1String("page")) {
            bool ok = false;
            const int level = f[1].toInt(&ok);
            const QString page = insideRoot(root, f[3]);
            if (ok && level >= 0 && !page.isEmpty())
                book.contents_.append({level, f[2], page});
        } else if (f.size() == 3 && f[0] == QLatin1String("keyword")) {
            const QString page = insideRoot(root, f[2]);
            if (!f[1].isEmpty() && !page.isEmpty())
                book.index_.append({f[1], page});
        }
    }
    // Stable, so equal keywords keep their file order; HelpWindow::showBook relies on them being
    // neighbours.
    std::stable_sort(book.index_.begin(), book.index_.end(), [](const IndexEntry& a, const IndexEntry& b) {
        return QString::compare(a.keyword, b.keyword, Qt::CaseInsensitive) < 0;
    });
    return book;
}

const QString& HelpBook::pageText(const QString& page) const
{
    auto it = texts_.find(page);
    if (it == texts_.end()) {
        QString text;
        QFile file(readablePath(page));
        if (file.open(QIODevice::ReadOnly)) {
            QTextDocument document;
            document.setHtml(QString::fromUtf8(file.readAll()));
            text = document.toPlainText().toLower();
        }
        // An unreadable page is cached as empty text and not tried again. The returned reference
        // holds only until the next insertion.
        it = texts_.insert(page, text);
    }
    return *it;
}

QList<SearchHit> HelpBook::search(const QString& query) const
{
    const QStringList words = query.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<SearchHit> hits;
    if (words.isEmpty())
        return hits;
    for (const ContentsEntry& entry : contents_) {
        // A page listed several times gives one hit, under its first title.
        const bool seen = std::any_of(hits.begin(), hits.end(), [&](const SearchHit& h) { return h.page == entry.page; });
        if (seen)
            continue;
        const QString& text = pageText(entry.page);
        int matches = 0;
        bool all = true;
        for (const QString& word : words) {
            // Counts substrings, not whole words: "print" also matches in "printer".
            const int count = int(text.count(word));
            all = all && count > 0;
            matches += count;
        }
        if (all)
            hits.append({entry.title, entry.page, matches});
    }
    // Pages with equal counts stay in contents order.
    std::stable_sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) { return a.matches > b.matches; });
    return hits;
}

} // namespace help_viewer
