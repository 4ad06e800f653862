// The Qt 6 Widgets backend: top-level windows with their menu bars and client areas that
// show the windows' framebuffers (the palette display through the current system palette),
// dialogs with real widgets for their controls, message boxes and the file dialog. Qt's
// events become the platform's messages through NativeEvents.h; while the core waits for a
// message, Qt's event processing runs, so nested loops keep every window responsive.
#pragma once

#include "platform/Win16Types.h"

class QWidget;
class QMenuBar;

namespace plt::user {

// Makes the QApplication when there is none and makes Qt the backend. Call once at start,
// before the first window.
void useQtBackend();

} // namespace plt::user

namespace plt::backend {

// The widget that shows a window (a top-level window's frame, a control's widget), and a
// top-level window's menu bar; nullptr when the window has none or the backend is not Qt.
QWidget* qtWidgetOf(HWND hwnd);
QMenuBar* qtMenuBarOf(HWND hwnd);
// The widget that shows the window's client area (its framebuffer); 0 for a control.
QWidget* qtClientViewOf(HWND hwnd);

} // namespace plt::backend
