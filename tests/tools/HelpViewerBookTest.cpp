// The help viewer on the help documents the build writes, under QT_QPA_PLATFORM=offscreen:
// each opens at its front page with its contents and index, the contents, the index and the
// search open their pages, a link into the other book brings that book's contents, and the
// previews move.
#include "tools/help-viewer/HelpWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QLineEdit>
#include <QListWidget>
#include <QMovie>
#include <QPixmap>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using help_viewer::HelpWindow;

const QString kBin = QStringLiteral(HELP_DOCUMENTS_DIR);

// The application lives from before the first test to after the last, and ends before the
// program's exit handlers run: Qt's input devices, which a shown window makes, cannot outlive
// it in a static.
class QtApplication : public ::testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[24] = "help-viewer-book-test";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};
[[maybe_unused]] ::testing::Environment* const qtApplication = ::testing::AddGlobalTestEnvironment(new QtApplication);

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QString shownPage(const HelpWindow& window)
{
    return window.browser()->source().toLocalFile();
}

QTreeWidgetItem* contentsItem(const HelpWindow& window, const QString& title)
{
    for (QTreeWidgetItemIterator it(window.contentsTree()); *it; ++it)
        if ((*it)->text(0) == title)
            return *it;
    return nullptr;
}

int contentsCount(const HelpWindow& window)
{
    int count = 0;
    for (QTreeWidgetItemIterator it(window.contentsTree()); *it; ++it)
        ++count;
    return count;
}

TEST(HelpViewerOnTheHelpDocuments, EachDocumentOpensAtItsFrontPageWithContentsAndIndex)
{
    const struct {
        const char* name;
        const char* title;
    } documents[] = {{"PELTRANO", "Peltrano Demo"}, {"PELTRDL", "The transition effects"}, {"ZUZODA", "Keys and credits"}};
    for (const auto& d : documents) {
        const QString front = kBin + QLatin1Char('/') + QLatin1String(d.name) + QStringLiteral(".html");
        HelpWindow window(front);
        EXPECT_EQ(window.windowTitle(), QLatin1String(d.title)) << d.name;
        EXPECT_EQ(shownPage(window), front) << d.name;
        ASSERT_TRUE(window.book().isValid()) << d.name;
        EXPECT_FALSE(window.tabs()->isHidden()) << d.name;
        EXPECT_EQ(contentsCount(window), window.book().contents().size()) << d.name;
        ASSERT_NE(window.contentsTree()->currentItem(), nullptr) << d.name;
        EXPECT_EQ(window.contentsTree()->currentItem()->text(0), QLatin1String(d.title)) << "the page shown is marked";
        EXPECT_GT(window.indexList()->count(), 0) << d.name;
    }
}

TEST(HelpViewerOnTheHelpDocuments, ContentsIndexAndSearchOpenTheirPages)
{
    HelpWindow window(kBin + QStringLiteral("/PELTRDL.html"));
    const QString explode = kBin + QStringLiteral("/PELTRDL/effect-011.html");

    QTreeWidgetItem* item = contentsItem(window, QStringLiteral("Explode"));
    ASSERT_NE(item, nullptr);
    emit window.contentsTree()->itemClicked(item, 0);
    EXPECT_EQ(shownPage(window), explode);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Explode"));
    EXPECT_TRUE(window.backAction()->isEnabled());

    window.followLink(QUrl::fromLocalFile(kBin + QStringLiteral("/PELTRDL.html")));
    window.indexField()->setText(QStringLiteral("pixel f"));
    emit window.indexField()->textEdited(window.indexField()->text());
    ASSERT_NE(window.indexList()->currentItem(), nullptr);
    EXPECT_TRUE(window.indexList()->currentItem()->text().startsWith(QStringLiteral("Pixel Fade")));
    emit window.indexField()->returnPressed();
    EXPECT_EQ(shownPage(window), kBin + QStringLiteral("/PELTRDL/effect-039.html"));
    EXPECT_EQ(window.contentsTree()->currentItem()->text(0), QStringLiteral("Pixel Fade"));

    window.search(QStringLiteral("jigsaw PIECES"));
    ASSERT_GT(window.searchResults()->count(), 0);
    bool puzzle = false;
    for (int row = 0; row < window.searchResults()->count(); ++row)
        puzzle = puzzle || window.searchResults()->item(row)->text() == QStringLiteral("Puzzle");
    EXPECT_TRUE(puzzle);
    emit window.searchResults()->itemClicked(window.searchResults()->item(0));
    EXPECT_EQ(shownPage(window), window.searchResults()->item(0)->data(Qt::UserRole).toString());

    window.search(QStringLiteral("jigsaw xylophone"));
    EXPECT_EQ(window.searchResults()->count(), 0) << "every word must be on the page";
}

TEST(HelpViewerOnTheHelpDocuments, ALinkIntoTheOtherBookBringsItsContents)
{
    HelpWindow window(kBin + QStringLiteral("/PELTRANO/options.html"));
    EXPECT_TRUE(window.book().file().endsWith(QStringLiteral("PELTRANO.book")));
    window.followLink(QUrl(QStringLiteral("../PELTRDL/settings.html")));
    EXPECT_EQ(shownPage(window), kBin + QStringLiteral("/PELTRDL/settings.html"));
    EXPECT_TRUE(window.book().file().endsWith(QStringLiteral("PELTRDL.book")));
    EXPECT_NE(contentsItem(window, QStringLiteral("Effect gallery")), nullptr);
    EXPECT_EQ(window.contentsTree()->currentItem()->text(0), QStringLiteral("Grain, subgrain and delay"));
    window.backAction()->trigger();
    EXPECT_TRUE(window.book().file().endsWith(QStringLiteral("PELTRANO.book")));
}

TEST(HelpViewerOnTheHelpDocuments, PreviewsMoveWhileTheirPageIsShownAndInView)
{
    HelpWindow window(kBin + QStringLiteral("/PELTRDL/gallery.html"));
    window.show();
    window.browser()->viewport()->grab(); // paints, and so asks for the pictures in view
    const auto& movies = window.browser()->movies();
    ASSERT_GT(movies.size(), 0);
    const QUrl first = movies.keys().first();
    const qint64 before = window.browser()->document()->resource(QTextDocument::ImageResource, first).value<QPixmap>().cacheKey();
    const int frame = movies.value(first)->currentFrameNumber();
    wait(700);
    EXPECT_NE(movies.value(first)->currentFrameNumber(), frame);
    EXPECT_NE(window.browser()->document()->resource(QTextDocument::ImageResource, first).value<QPixmap>().cacheKey(), before)
        << "each frame reaches the document";

    // Scrolled out of view a movie waits; the pictures come into view move.
    const QUrl top = QUrl::fromLocalFile(kBin + QStringLiteral("/PELTRDL/preview-000.gif"));
    const QUrl bottom = QUrl::fromLocalFile(kBin + QStringLiteral("/PELTRDL/preview-107.gif"));
    ASSERT_TRUE(movies.contains(top));
    window.browser()->verticalScrollBar()->setValue(window.browser()->verticalScrollBar()->maximum());
    window.browser()->viewport()->grab();
    wait(50); // the movies start from the event loop
    EXPECT_EQ(movies.value(top)->state(), QMovie::Paused);
    ASSERT_TRUE(movies.contains(bottom));
    EXPECT_EQ(movies.value(bottom)->state(), QMovie::Running);
    window.browser()->verticalScrollBar()->setValue(0);
    EXPECT_EQ(movies.value(top)->state(), QMovie::Running);
    EXPECT_EQ(movies.value(bottom)->state(), QMovie::Paused);

    window.followLink(QUrl(QStringLiteral("effect-011.html")));
    window.browser()->viewport()->grab();
    ASSERT_EQ(movies.size(), 1) << "the gallery's movies end with their page";
    EXPECT_TRUE(movies.contains(QUrl::fromLocalFile(kBin + QStringLiteral("/PELTRDL/preview-011.gif"))));
}

TEST(HelpViewerOnTheHelpDocuments, DocumentsInstalledWithTheirPagesPackedReadThePack)
{
    // An installation of the effects' document as three files: front page, book and pack.
    const QString dir = QDir::tempPath() + QStringLiteral("/help-pack-test-") + QString::number(QCoreApplication::applicationPid());
    ASSERT_TRUE(QDir().mkpath(dir));
    for (const char* file : {"PELTRDL.html", "PELTRDL.book", "PELTRDL.rcc"})
        ASSERT_TRUE(QFile::copy(kBin + QLatin1Char('/') + QLatin1String(file), dir + QLatin1Char('/') + QLatin1String(file))) << file;
    ASSERT_FALSE(QFileInfo::exists(dir + QStringLiteral("/PELTRDL")));
    {
        HelpWindow window(dir + QStringLiteral("/PELTRDL.html"));
        window.show();
        window.followLink(QUrl(QStringLiteral("PELTRDL/effect-011.html")));
        EXPECT_EQ(shownPage(window), dir + QStringLiteral("/PELTRDL/effect-011.html"));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Explode"));
        EXPECT_TRUE(window.browser()->toPlainText().contains(QStringLiteral("Explode")));
        window.browser()->viewport()->grab();
        const auto& movies = window.browser()->movies();
        ASSERT_EQ(movies.size(), 1) << "the page's preview comes out of the pack";
        EXPECT_TRUE(movies.begin().value()->isValid());

        window.search(QStringLiteral("jigsaw"));
        EXPECT_GT(window.searchResults()->count(), 0) << "the search reads packed pages";
        window.followLink(QUrl(QStringLiteral("no-such-page.html")));
        EXPECT_EQ(shownPage(window), dir + QStringLiteral("/PELTRDL/effect-011.html")) << "a missing page is not opened";
    }
    QDir(dir).removeRecursively();
}

} // namespace
