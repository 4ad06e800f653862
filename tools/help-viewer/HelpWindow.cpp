#include "tools/help-viewer/HelpWindow.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QStatusBar>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

namespace help_viewer {
namespace {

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
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("It is a directory.");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return {};
}

} // namespace

HelpWindow::HelpWindow(const QString& document, QWidget* parent) : QMainWindow(parent)
{
    browser_ = new QTextBrowser(this);
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    setCentralWidget(browser_);

    QToolBar* bar = addToolBar(QStringLiteral("Navigation"));
    bar->setMovable(false);
    back_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("&Back"));
    forward_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("&Forward"));
    home_ = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("&Home"));
    back_->setShortcut(QKeySequence::Back);
    forward_->setShortcut(QKeySequence::Forward);
    home_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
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
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { updateTitle(); });
    statusBar();
    resize(640, 520);

    if (document.isEmpty()) {
        browser_->setHtml(usingHelpPage());
    } else if (!QFileInfo::exists(document)) {
        browser_->setHtml(missingPage(document));
    } else if (const QString reason = unreadableReason(document); !reason.isEmpty()) {
        browser_->setHtml(unreadablePage(document, reason));
    } else {
        browser_->setSource(QUrl::fromLocalFile(QFileInfo(document).absoluteFilePath()));
        home_->setEnabled(true);
    }
    updateTitle();
}

void HelpWindow::followLink(const QUrl& link)
{
    const QUrl target = browser_->source().resolved(link);
    if (!target.isLocalFile()) {
        statusBar()->showMessage(QStringLiteral("Links outside the help are not opened: %1").arg(link.toString()));
        return;
    }
    const QString file = target.toLocalFile();
    if (!QFileInfo(file).isFile() || !unreadableReason(file).isEmpty()) {
        statusBar()->showMessage(QStringLiteral("The help page cannot be found: %1").arg(file));
        return;
    }
    statusBar()->clearMessage();
    browser_->setSource(target);
}

void HelpWindow::bringToFront()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void HelpWindow::updateTitle()
{
    QString title = browser_->documentTitle().trimmed();
    if (title.isEmpty())
        title = QFileInfo(browser_->source().toLocalFile()).fileName();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Help") : title);
}

} // namespace help_viewer
