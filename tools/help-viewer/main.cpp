// peltrano-help [DOCUMENT]: shows the HTML help document DOCUMENT, or without one the page on
// using help, until its window is closed or the program that started it sends SIGTERM.
#include "tools/help-viewer/HelpWindow.h"
#include "tools/help-viewer/RaiseRequests.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    help_viewer::RaiseRequests::holdBack();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("peltrano-help"));
    const QStringList arguments = QApplication::arguments();
    help_viewer::HelpWindow window(arguments.size() > 1 ? arguments.at(1) : QString());
    const help_viewer::RaiseRequests raiseRequests([&window] { window.bringToFront(); });
    window.show();
    return QApplication::exec();
}
