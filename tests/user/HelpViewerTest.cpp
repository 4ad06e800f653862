// The help viewer's window under QT_QPA_PLATFORM=offscreen: its title, the page it shows for
// a document it cannot show, and which links it follows.
#include "tests/support/TempDir.h"
#include "tools/help-viewer/HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QStatusBar>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

// Qt's font database keeps fontconfig's caches for the life of the process; the leak checker
// of sanitizer builds is told so (the hook is unused elsewhere).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

namespace fs = std::filesystem;
using help_viewer::HelpWindow;
using testsupport::TempDir;

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "help-viewer-test";
    static char* argv[] = {name, nullptr};
    static const std::unique_ptr<QApplication> app =
        QApplication::instance() ? nullptr : std::make_unique<QApplication>(argc, argv);
}

QString fileName(const TempDir& dir, const char* name)
{
    return QString::fromStdString(dir / name);
}

QString pageText(const HelpWindow& window)
{
    return window.browser()->toPlainText();
}

class UserHelpViewerWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        dir_.write("index.html",
            "<html><head><title>Demo Help</title></head><body><h1>Demo</h1>"
            "<p><a href=\"effects.html#wipes\">Effects</a> <a href=\"#end\">End</a>"
            " <a href=\"https://example.org/\">web</a> <a href=\"mailto:someone@example.org\">mail</a>"
            " <a href=\"gone.html\">gone</a></p><p><a name=\"end\">The end</a></p></body></html>");
        dir_.write("effects.html",
            "<html><head><title>Effects</title></head><body><h2><a name=\"wipes\">Wipes</a></h2></body></html>");
        dir_.write("plain.html", "<html><body><p>No title here</p></body></html>");
        fs::create_directory(dir_.path() / "folder.html");
    }

    TempDir dir_;
};

TEST_F(UserHelpViewerWindow, TitleAndPageFollowTheDocumentOrSayWhyItCannotBeShown)
{
    struct Case {
        const char* document; // nullptr: no document
        QString title;
        QString textHas;
        bool home;
    };
    const Case cases[] = {
        {"index.html", "Demo Help", "Demo", true},
        {"plain.html", "plain.html", "No title here", true},
        {"MISSING.html", "Help document missing", fileName(dir_, "MISSING.html"), false},
        {"folder.html", "Help document unreadable", fileName(dir_, "folder.html"), false},
        {nullptr, "Using Help", "Back", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document ? c.document : "(none)");
        HelpWindow window(c.document ? fileName(dir_, c.document) : QString());
        EXPECT_EQ(window.windowTitle(), c.title);
        EXPECT_TRUE(pageText(window).contains(c.textHas)) << pageText(window).toStdString();
        EXPECT_EQ(window.homeAction()->isEnabled(), c.home);
        EXPECT_FALSE(window.backAction()->isEnabled());
    }
}

TEST_F(UserHelpViewerWindow, LinksInsideTheHelpAreFollowedAndBackForwardHomeReturn)
{
    HelpWindow window(fileName(dir_, "index.html"));
    window.show();
    const QUrl index = QUrl::fromLocalFile(fileName(dir_, "index.html"));
    ASSERT_EQ(window.browser()->source(), index);

    emit window.browser()->anchorClicked(QUrl("effects.html#wipes")); // as a click gives it
    EXPECT_EQ(window.browser()->source().adjusted(QUrl::RemoveFragment), QUrl::fromLocalFile(fileName(dir_, "effects.html")));
    EXPECT_EQ(window.browser()->source().fragment(), "wipes");
    EXPECT_EQ(window.windowTitle(), "Effects");
    EXPECT_TRUE(window.backAction()->isEnabled());

    window.backAction()->trigger();
    EXPECT_EQ(window.browser()->source(), index);
    EXPECT_EQ(window.windowTitle(), "Demo Help");
    EXPECT_TRUE(window.forwardAction()->isEnabled());
    window.forwardAction()->trigger();
    EXPECT_EQ(window.windowTitle(), "Effects");
    window.homeAction()->trigger();
    EXPECT_EQ(window.browser()->source(), index);

    window.followLink(QUrl("#end"));
    EXPECT_EQ(window.browser()->source().fragment(), "end");
    EXPECT_EQ(window.browser()->source().adjusted(QUrl::RemoveFragment), index);
}

TEST_F(UserHelpViewerWindow, LinksOutsideTheHelpAndMissingPagesAreNotOpened)
{
    struct Case {
        const char* link;
        const char* status;
    };
    const Case cases[] = {
        {"https://example.org/", "not opened"},
        {"mailto:someone@example.org", "not opened"},
        {"gone.html", "cannot be found"},
        {"folder.html", "cannot be found"},
    };
    HelpWindow window(fileName(dir_, "index.html"));
    const QUrl index = QUrl::fromLocalFile(fileName(dir_, "index.html"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        window.followLink(QUrl(c.link));
        EXPECT_EQ(window.browser()->source(), index);
        EXPECT_TRUE(window.statusBar()->currentMessage().contains(c.status))
            << window.statusBar()->currentMessage().toStdString();
        EXPECT_FALSE(window.backAction()->isEnabled());
    }
}

} // namespace
