// The contents, the index and the full-text search of a help book: the file NAME.book beside
// the front page NAME.html (its format is described where the books are written: one entry
// a line, fields separated by tabs, "peltrano-help-book<TAB>1" first), and the pages it lists.
//
// Rules:
// - A page belongs to the book NAME.book beside it when it is the front page NAME.html, or to
//   DIR.book one directory up when it lies in the book's folder DIR/.
// - Paths in the book are relative to its directory; entries whose page would lie outside
//   that directory, and lines of unknown kinds, are left out, so a book can only lead to its
//   own pages.
// - A book that cannot be read, or whose first line is not the format's, is not a book:
//   isValid() is false and the window shows no contents, index or search.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace help_viewer {

struct ContentsEntry {
    int level = 0;
    QString title;
    QString page; // absolute path
};

struct IndexEntry {
    QString keyword;
    QString page;
};

struct SearchHit {
    QString title;
    QString page;
    int matches = 0;
};

class HelpBook {
public:
    // The book `page` belongs to, or an invalid book.
    static HelpBook forPage(const QString& page);
    // The book in `bookFile`, or an invalid book.
    static HelpBook load(const QString& bookFile);

    bool isValid() const { return !file_.isEmpty(); }
    const QString& file() const { return file_; }
    const QString& title() const { return title_; }
    const QList<ContentsEntry>& contents() const { return contents_; }
    // In alphabetical order, letter case ignored.
    const QList<IndexEntry>& index() const { return index_; }

    // The pages of the contents whose text holds every word of `query` (letter case ignored),
    // most matches first; empty for a query without words. Reads each page once.
    QList<SearchHit> search(const QString& query) const;

private:
    const QString& pageText(const QString& page) const;

    QString file_;
    QString title_;
    QList<ContentsEntry> contents_;
    QList<IndexEntry> index_;
    mutable QHash<QString, QString> texts_; // page -> its plain text in lower case
};

} // namespace help_viewer
