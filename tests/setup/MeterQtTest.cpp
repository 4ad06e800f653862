// The installer's dialogs on the Qt backend (QT_QPA_PLATFORM=offscreen): the meter that
// METER.DLL makes is shown by a real progress bar that follows the installer's two messages,
// the dialogs are placed on the real screen, not the virtual one, and the insert-disk dialog
// shows its whole icon and two lines of a disk's label.
#include "platform/backend/qt/QtBackend.h"
#include "platform/gdi/GdiState.h"
#include "platform/user/Resources.h"
#include "platform/user/User.h"
#include "platform/user/UserState.h"
#include "resources/setup/SetupResources.h"
#include "setup/SetupDlg.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

// Qt's font database keeps fontconfig's caches for the life of the process; the leak checker
// of sanitizer builds is told so.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

TEST(SetupMeterQt, TheMeterIsARealProgressBar)
{
    plt::gdi::resetGdi(plt::gdi::DisplayConfig{});
    plt::user::useQtBackend();
    plt::user::resetUser();
    plt::user::registerResources(0, resources::setupResources());
    const HINSTANCE library = LoadLibrary(METER_LIBRARY);
    ASSERT_GE(library, 32);
    const HWND hDlg = CreateDialog(0, MAKEINTRESOURCE(resources::IDD_STATUS), 0, setup::StatusDlgProc);
    ASSERT_NE(hDlg, 0);
    ShowWindow(hDlg, SW_SHOWNORMAL);
    const HWND meter = GetDlgItem(hDlg, resources::IDC_METER);
    SendMessage(meter, setup::MM_SETTOTAL, 8, 0L);
    SendMessage(meter, setup::MM_SETDONE, 6, 0L);
    QWidget* widget = plt::backend::qtWidgetOf(meter);
    ASSERT_NE(widget, nullptr);
    auto* bar = widget->findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 8);
    EXPECT_EQ(bar->value(), 6);
    SendMessage(meter, setup::MM_SETTOTAL, 0, 0L); // nothing to do yet: an empty bar
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->minimum(), 0);
    DestroyWindow(hDlg);
    FreeLibrary(library);
    plt::user::resetUser();
}

TEST(SetupMeterQt, TheDialogIsCentredOnTheRealScreen)
{
    plt::gdi::resetGdi(plt::gdi::DisplayConfig{}); // a virtual screen of 1024 x 768
    plt::user::useQtBackend();
    plt::user::resetUser();
    plt::user::registerResources(0, resources::setupResources());
    const QSize real = QGuiApplication::primaryScreen()->geometry().size();
    ASSERT_NE(real, QSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN))) << "the test needs them to differ";
    const SIZE screen = GetRealScreenSize();
    EXPECT_EQ(screen.cx, real.width());
    EXPECT_EQ(screen.cy, real.height());

    const HINSTANCE library = LoadLibrary(METER_LIBRARY);
    ASSERT_GE(library, 32);
    const HWND hDlg = CreateDialog(0, MAKEINTRESOURCE(resources::IDD_STATUS), 0, setup::StatusDlgProc);
    ASSERT_NE(hDlg, 0);
    RECT r;
    GetWindowRect(hDlg, &r);
    EXPECT_EQ(r.left, (real.width() - (r.right - r.left)) / 2);
    EXPECT_EQ(r.top, (real.height() - (r.bottom - r.top)) / 3);
    DestroyWindow(hDlg);
    FreeLibrary(library);
    plt::user::resetUser();
}

TEST(SetupMeterQt, TheInsertDiskDialogShowsItsWholeIconAndTwoLinesOfTheLabel)
{
    plt::gdi::resetGdi(plt::gdi::DisplayConfig{});
    plt::user::useQtBackend();
    plt::user::resetUser();
    plt::user::registerResources(0, resources::setupResources());
    const std::string label(49, 'W'); // the longest label a SETUP.INF gives
    const HWND hDlg = CreateDialogParam(0, MAKEINTRESOURCE(resources::IDD_INSERTDISK), 0, setup::InsertDiskDlgProc, &label);
    ASSERT_NE(hDlg, 0);
    ShowWindow(hDlg, SW_SHOWNORMAL);
    RECT client;
    GetClientRect(hDlg, &client);
    auto* text = qobject_cast<QLabel*>(plt::backend::qtWidgetOf(GetDlgItem(hDlg, resources::IDC_DISKLABEL)));
    ASSERT_NE(text, nullptr);
    const QFontMetrics metrics(text->font());
    EXPECT_GE(text->height(), 2 * metrics.lineSpacing()) << "two lines of the label";
    EXPECT_LE(metrics.boundingRect(QRect(0, 0, text->width(), 1000), Qt::TextWordWrap, "Peltrano Disk 2: Pictures and Help").height(),
        text->height()) << "a label of the distribution fits";
    EXPECT_LE(text->geometry().right(), client.right);
    for (QLabel* icon : plt::backend::qtWidgetOf(hDlg)->findChildren<QLabel*>()) {
        if (icon->pixmap().isNull())
            continue;
        EXPECT_EQ(icon->size(), icon->pixmap().size() / icon->pixmap().devicePixelRatio()) << "the whole icon";
        EXPECT_LE(icon->geometry().bottom(), client.bottom);
    }
    DestroyWindow(hDlg);
    plt::user::resetUser();
}

} // namespace
