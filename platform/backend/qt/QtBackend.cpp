#include "platform/backend/qt/QtBackend.h"

#include "platform/backend/qt/QtKeys.h"
#include "platform/gdi/GdiState.h"
#include "platform/user/Backend.h"
#include "platform/user/NativeEvents.h"
#include "platform/user/UserState.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QScreen>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

namespace plt::backend {

namespace {

using plt::user::ControlKind;
using plt::user::ControlState;
using plt::user::Window;

Window* coreWindow(HWND hwnd)
{
    return plt::user::userState().window(hwnd);
}

QString qtText(const std::string& s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A static's text shows '&' as a mnemonic; the label shows it plainly.
QString labelText(const std::string& s)
{
    QString out;
    const QString in = qtText(s);
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '&' && i + 1 < in.size()) {
            ++i;
            if (in[i] != '&') {
                out += in[i];
                continue;
            }
        }
        out += in[i];
    }
    return out;
}

WPARAM mouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM keys = 0;
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    return keys;
}

UINT buttonMessage(Qt::MouseButton button, UINT left)
{
    switch (button) {
    case Qt::LeftButton: return left;
    case Qt::RightButton: return left + 3;
    case Qt::MiddleButton: return left + 6;
    default: return 0;
    }
}

void sendKey(HWND hwnd, QKeyEvent* event, bool down)
{
    const WPARAM vk = virtualKeyOf(event->key());
    if (vk == 0)
        return;
    const bool alt = (event->modifiers() & Qt::AltModifier) || event->key() == Qt::Key_Alt;
    const UINT message = alt ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    char character = 0;
    const QString text = event->text();
    if (down && text.size() == 1 && text[0].unicode() < 0x80)
        character = char(text[0].unicode());
    plt::user::nativeKey(hwnd, message, vk, character, event->isAutoRepeat());
}

// A window's client area: its framebuffer, and the input that falls on it.
class ClientView : public QWidget {
public:
    ClientView(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd)
    {
        setFocusPolicy(Qt::StrongFocus);
        setMouseTracking(true);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const Window* w = coreWindow(hwnd_);
        if (!w || !w->framebuffer)
            return;
        const plt::gdi::Surface& fb = *w->framebuffer;
        QImage image;
        if (fb.format() == plt::gdi::PixelFormat::Index8) {
            image = QImage(fb.row(0), fb.width(), fb.height(), qsizetype(fb.stride()), QImage::Format_Indexed8);
            const auto& palette = plt::gdi::gdiState().display.systemPalette();
            QList<QRgb> table(256);
            for (int i = 0; i < 256; ++i)
                table[i] = 0xFF000000u | palette.rgb(i);
            image.setColorTable(table);
        } else {
            image = QImage(fb.row(0), fb.width(), fb.height(), qsizetype(fb.stride()), QImage::Format_RGB32);
        }
        QPainter painter(this);
        // On a screen with more device pixels than logical ones the framebuffer is scaled up:
        // pixel by pixel for a whole ratio, so it stays crisp, smoothly for a fractional one,
        // where whole pixels would come out in uneven widths.
        const qreal ratio = devicePixelRatioF();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, ratio != std::floor(ratio));
        // Only what was asked for: a step of scattered pixels is a few small rectangles.
        for (const QRect& r : event->region())
            painter.drawImage(r.topLeft(), image, r);
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (isWindow() || !parentWidget() || !parentWidget()->isWindow())
            return; // a child window's size comes from the core
        if (!resizingFromCore)
            plt::user::nativeClientResized(hwnd_, width(), height());
    }
    void keyPressEvent(QKeyEvent* event) override { sendKey(hwnd_, event, true); }
    void keyReleaseEvent(QKeyEvent* event) override { sendKey(hwnd_, event, false); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const QPoint p = event->position().toPoint();
        plt::user::nativeMouse(hwnd_, WM_MOUSEMOVE, p.x(), p.y(), mouseKeys(event->buttons(), event->modifiers()));
    }
    void mousePressEvent(QMouseEvent* event) override { mouse(event, WM_LBUTTONDOWN); }
    void mouseReleaseEvent(QMouseEvent* event) override { mouse(event, WM_LBUTTONUP); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { mouse(event, WM_LBUTTONDBLCLK); }
    void wheelEvent(QWheelEvent* event) override
    {
        // Eighths of a degree, 120 a notch, as WHEEL_DELTA counts; a touchpad gives less at a time.
        const QPoint p = event->position().toPoint();
        plt::user::nativeWheel(hwnd_, event->angleDelta().y(), p.x(), p.y());
    }
    void focusInEvent(QFocusEvent*) override { plt::user::nativeFocus(hwnd_); }

private:
    void mouse(QMouseEvent* event, UINT left)
    {
        const UINT message = buttonMessage(event->button(), left);
        const QPoint p = event->position().toPoint();
        if (message)
            plt::user::nativeMouse(hwnd_, message, p.x(), p.y(), mouseKeys(event->buttons(), event->modifiers()));
    }

    HWND hwnd_;

public:
    bool resizingFromCore = false;
};

// A top-level window (or dialog): the window system's frame around a menu bar and the
// client view.
class TopWindow : public QWidget {
public:
    TopWindow(HWND hwnd, bool dialog) : hwnd_(hwnd), dialog_(dialog)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        view = new ClientView(hwnd, this);
        layout->addWidget(view, 1);
    }

    ClientView* view = nullptr;
    QMenuBar* menuBar = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore(); // the program decides; DestroyWindow closes it
        plt::user::nativeClose(hwnd_);
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::ActivationChange) {
            if (isActiveWindow())
                plt::user::nativeActivated(hwnd_);
            else if (!QApplication::activeWindow())
                plt::user::nativeActivated(0);
        }
        QWidget::changeEvent(event);
    }
    void moveEvent(QMoveEvent*) override
    {
        if (!movingFromCore)
            plt::user::nativeMoved(hwnd_, x(), y());
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Keys the controls leave (Enter, Escape) are the dialog's keys.
        if (dialog_)
            sendKey(plt::user::userState().focus ? plt::user::userState().focus : hwnd_, event, true);
        else
            QWidget::keyPressEvent(event);
    }

private:
    HWND hwnd_;
    bool dialog_;

public:
    bool movingFromCore = false;
    QPoint frameOffset; // client area less frame corner, kept while the window is full screen
};

struct Native {
    QWidget* widget = nullptr; // what shows the window
    TopWindow* top = nullptr;  // top-level windows
    ClientView* view = nullptr; // where children go, and what shows the framebuffer
    QProgressBar* progress = nullptr; // over the view, once the window shows a progress
    bool cursorOverride = false;
};

Qt::CursorShape qtCursor(plt::user::CursorShape shape)
{
    using plt::user::CursorShape;
    switch (shape) {
    case CursorShape::IBeam: return Qt::IBeamCursor;
    case CursorShape::Wait: return Qt::WaitCursor;
    case CursorShape::Cross: return Qt::CrossCursor;
    case CursorShape::UpArrow: return Qt::UpArrowCursor;
    case CursorShape::Size: return Qt::SizeAllCursor;
    case CursorShape::SizeNWSE: return Qt::SizeFDiagCursor;
    case CursorShape::SizeNESW: return Qt::SizeBDiagCursor;
    case CursorShape::SizeWE: return Qt::SizeHorCursor;
    case CursorShape::SizeNS: return Qt::SizeVerCursor;
    default: return Qt::ArrowCursor;
    }
}

// A check box or radio button laid out for a narrower font than the one it shows grows to
// its one line of text rather than cutting it off (push buttons centre theirs, and static
// text wraps).
void widenToText(QWidget* widget)
{
    if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget))
        widget->resize(std::max(widget->width(), widget->sizeHint().width()), widget->height());
}

// Case-insensitive wildcard of a pattern: "*.BMP" also finds "sky.bmp".
QString anyCase(const std::string& pattern)
{
    QString out;
    for (char c : pattern) {
        const QChar ch(c);
        if (ch.isLetter())
            out += QStringLiteral("[%1%2]").arg(ch.toLower()).arg(ch.toUpper());
        else
            out += ch;
    }
    return out;
}

// A box shown for one call over its owner's window. The program may destroy that window from
// inside the box's loop, and Qt deletes the box with it: the call then finds the box gone and
// takes it as cancelled, and at its end deletes only a box that is still there.
template <class Box>
class CallBox {
public:
    explicit CallBox(QWidget* parent) : box_(new Box(parent)) {}
    ~CallBox() { delete box_.data(); }
    CallBox(const CallBox&) = delete;
    CallBox& operator=(const CallBox&) = delete;

    Box* get() const { return box_.data(); }
    Box* operator->() const { return box_.data(); }
    bool gone() const { return box_.isNull(); }

private:
    QPointer<Box> box_;
};

class QtBackend : public plt::user::Backend {
public:
    QtBackend() : dispatcher_(QCoreApplication::instance()->thread()->eventDispatcher()) {}

    const char* name() const override { return "qt"; }

    void createWindow(HWND hwnd) override
    {
        const Window* w = coreWindow(hwnd);
        if (!w)
            return;
        Native n;
        if (!w->isChild()) {
            n.top = new TopWindow(hwnd, w->dialog != nullptr);
            n.top->setWindowTitle(qtText(w->text));
            n.widget = n.top;
            n.view = n.top->view;
            natives_[hwnd] = n;
            if (w->menu)
                menuChanged(hwnd);
            windowMoved(hwnd);
            return;
        }
        QWidget* parent = parentWidgetOf(w->parent);
        if (w->control)
            n.widget = makeControl(hwnd, *w, parent);
        else
            n.widget = n.view = new ClientView(hwnd, parent);
        natives_[hwnd] = n;
        n.widget->setEnabled(w->enabled);
        windowMoved(hwnd);
        if (w->control)
            controlChanged(hwnd);
    }

    void destroyWindow(HWND hwnd) override
    {
        auto it = natives_.find(hwnd);
        if (it == natives_.end())
            return;
        QWidget* widget = it->second.widget;
        natives_.erase(it);
        widget->hide();
        delete widget;
    }

    void showWindow(HWND hwnd, bool visible) override
    {
        Native* n = native(hwnd);
        if (!n)
            return;
        n->widget->setVisible(visible);
        if (visible && n->top) {
            n->top->raise();
            // The control the program gave the focus (a dialog's first one, or the one its
            // WM_INITDIALOG chose) keeps it; the client view takes it otherwise.
            const HWND focus = plt::user::userState().focus;
            Native* control = focus && IsChild(hwnd, focus) ? native(focus) : nullptr;
            (control ? control->widget : n->view)->setFocus();
        }
    }

    void windowMoved(HWND hwnd) override
    {
        Native* n = native(hwnd);
        const Window* w = coreWindow(hwnd);
        if (!n || !w)
            return;
        if (n->top) {
            n->top->movingFromCore = true;
            n->view->resizingFromCore = true;
            const int menuHeight = n->top->menuBar ? n->top->menuBar->sizeHint().height() : 0;
            n->view->setFixedSize(std::max(1, w->clientWidth()), std::max(1, w->clientHeight()));
            n->top->resize(std::max(1, w->clientWidth()), std::max(1, w->clientHeight()) + menuHeight);
            n->top->move(w->rect.left, w->rect.top);
            n->view->setMinimumSize(1, 1);
            n->view->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            n->view->resizingFromCore = false;
            n->top->movingFromCore = false;
            return;
        }
        QRect r(w->rect.left, w->rect.top, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top);
        if (auto* combo = qobject_cast<QComboBox*>(n->widget)) // the template's height includes the list
            r.setHeight(std::min(r.height(), combo->sizeHint().height()));
        n->widget->setGeometry(r);
        widenToText(n->widget);
    }

    void textChanged(HWND hwnd) override
    {
        Native* n = native(hwnd);
        const Window* w = coreWindow(hwnd);
        if (n && w && n->top)
            n->top->setWindowTitle(qtText(w->text));
    }

    void menuChanged(HWND hwnd) override
    {
        Native* n = native(hwnd);
        const Window* w = coreWindow(hwnd);
        if (!n || !n->top || !w)
            return;
        if (n->top->menuBar) {
            delete n->top->menuBar;
            n->top->menuBar = nullptr;
        }
        const plt::user::Menu* menu = plt::user::userState().menus.get(w->menu);
        if (!menu)
            return;
        auto* bar = new QMenuBar(n->top);
        bar->setNativeMenuBar(false);
        for (const plt::user::MenuItem& item : menu->items) {
            if (item.popup) {
                QMenu* popup = bar->addMenu(qtText(item.text));
                popup->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
                QObject::connect(popup, &QMenu::aboutToShow, popup, [hwnd] { plt::user::nativeMenuOpening(hwnd); });
                fillMenu(hwnd, popup, item.popup);
            } else if (!(item.flags & MF_SEPARATOR)) {
                QAction* action = addAction(hwnd, bar, item);
                QObject::connect(action, &QAction::triggered, action, [hwnd] { plt::user::nativeMenuOpening(hwnd); });
            }
        }
        static_cast<QVBoxLayout*>(n->top->layout())->setMenuBar(bar);
        n->top->menuBar = bar;
    }

    void fullScreenChanged(HWND hwnd) override
    {
        Native* n = native(hwnd);
        const Window* w = coreWindow(hwnd);
        if (!n || !n->top || !w)
            return;
        if (w->fullScreen) {
            n->top->frameOffset = n->top->geometry().topLeft() - n->top->frameGeometry().topLeft();
            n->top->showFullScreen();
        } else {
            // Back in its frame at its old place. The window manager gives the frame back
            // only after showNormal returns, so a move to the core's rectangle now would put
            // the client area, not the frame, at that place: place the client area below the
            // frame it had before.
            n->top->showNormal();
            windowMoved(hwnd);
            n->top->movingFromCore = true;
            n->top->setGeometry(QRect(QPoint(w->rect.left, w->rect.top) + n->top->frameOffset, n->top->size()));
            n->top->movingFromCore = false;
        }
    }

    RECT screenOf(HWND hwnd) override
    {
        Native* n = native(hwnd);
        const QScreen* screen = n ? n->widget->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return Backend::screenOf(hwnd);
        const QRect r = screen->geometry();
        return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }

    void enableWindow(HWND hwnd, bool enabled) override
    {
        if (Native* n = native(hwnd))
            n->widget->setEnabled(enabled);
    }

    void setFocus(HWND hwnd) override
    {
        if (Native* n = native(hwnd))
            (n->view ? n->view : n->widget)->setFocus();
    }

    void activate(HWND hwnd) override
    {
        if (Native* n = native(hwnd); n && n->top) {
            n->top->raise();
            n->top->activateWindow();
        }
    }

    void controlChanged(HWND hwnd) override
    {
        Native* n = native(hwnd);
        const Window* w = coreWindow(hwnd);
        if (!n || !w || !w->control)
            return;
        const ControlState& c = *w->control;
        QSignalBlocker block(n->widget);
        switch (c.kind) {
        case ControlKind::Button:
            if (auto* b = qobject_cast<QCheckBox*>(n->widget))
                b->setCheckState(c.check == BST_CHECKED ? Qt::Checked : c.check == BST_INDETERMINATE ? Qt::PartiallyChecked : Qt::Unchecked);
            else if (auto* r = qobject_cast<QRadioButton*>(n->widget))
                r->setChecked(c.check == BST_CHECKED);
            if (auto* b = qobject_cast<QAbstractButton*>(n->widget)) {
                b->setText(qtText(w->text));
                widenToText(b);
            }
            else if (auto* g = qobject_cast<QGroupBox*>(n->widget))
                g->setTitle(labelText(w->text));
            if (auto* p = qobject_cast<QPushButton*>(n->widget))
                p->setDefault((w->style & 0x0F) == BS_DEFPUSHBUTTON);
            break;
        case ControlKind::Edit:
            if (auto* e = qobject_cast<QLineEdit*>(n->widget)) {
                const QString text = qtText(w->text);
                e->setMaxLength(std::max<int>(int(c.limit), int(text.size())));
                if (e->text() != text)
                    e->setText(text);
                e->setReadOnly(w->style & ES_READONLY);
            } else if (auto* m = qobject_cast<QPlainTextEdit*>(n->widget)) {
                const QString text = qtText(w->text);
                if (m->toPlainText() != text)
                    m->setPlainText(text);
                m->setReadOnly(w->style & ES_READONLY);
            }
            break;
        case ControlKind::Static:
            if (auto* l = qobject_cast<QLabel*>(n->widget)) {
                if ((w->style & 0x0F) == SS_ICON)
                    l->setPixmap(iconPixmap(c.icon));
                else if ((w->style & 0x0F) <= SS_RIGHT || (w->style & 0x0F) >= SS_SIMPLE)
                    l->setText((w->style & SS_NOPREFIX) ? qtText(w->text) : labelText(w->text));
            }
            break;
        case ControlKind::ListBox:
            if (auto* list = qobject_cast<QListWidget*>(n->widget)) {
                syncItems(*list, c);
                list->setCurrentRow(c.current);
            }
            break;
        case ControlKind::ComboBox:
            if (auto* combo = qobject_cast<QComboBox*>(n->widget)) {
                if (combo->count() != int(c.items.size()) || !sameItems(*combo, c)) {
                    combo->clear();
                    for (const auto& item : c.items)
                        combo->addItem(qtText(item.text));
                }
                combo->setCurrentIndex(c.current);
                if (combo->isEditable())
                    combo->setEditText(qtText(w->text));
            }
            break;
        }
    }

    void progressChanged(HWND hwnd) override
    {
        Native* n = native(hwnd);
        const Window* w = coreWindow(hwnd);
        if (!n || !n->view || !w || !w->progress)
            return;
        if (!n->progress) {
            n->progress = new QProgressBar(n->view);
            n->progress->setTextVisible(false);
            auto* layout = new QVBoxLayout(n->view);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(n->progress);
            n->progress->show();
        }
        // A total of 0 shows an empty bar, not Qt's busy indicator.
        const int total = int(std::min<UINT>(w->progress->total, INT32_MAX));
        n->progress->setRange(0, std::max(total, 1));
        n->progress->setValue(int(std::min<UINT>(w->progress->done, UINT(total))));
    }

    void present(HWND hwnd, const RECT& r) override
    {
        if (Native* n = native(hwnd); n && n->view)
            n->view->update(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    }

    void presentRegion(HWND hwnd, std::span<const RECT> rects) override
    {
        Native* n = native(hwnd);
        if (!n || !n->view || rects.empty())
            return;
        std::vector<QRect>& qrects = presentedRects_;
        qrects.clear();
        for (const RECT& r : rects)
            qrects.emplace_back(r.left, r.top, r.right - r.left, r.bottom - r.top);
        QRegion region;
        region.setRects(qrects.data(), int(qrects.size())); // already banded: no merging
        n->view->update(region);
    }

    void presentAll() override
    {
        for (auto& [hwnd, n] : natives_)
            if (n.view)
                n.view->update();
    }

    void setCursor(HCURSOR cursor) override
    {
        const plt::user::Cursor* c = plt::user::userState().cursors.get(cursor);
        const Qt::CursorShape shape = c ? qtCursor(c->shape) : Qt::BlankCursor;
        if (shape == Qt::ArrowCursor) {
            if (cursorOverride_)
                QGuiApplication::restoreOverrideCursor();
            cursorOverride_ = false;
        } else if (cursorOverride_) {
            QGuiApplication::changeOverrideCursor(QCursor(shape));
        } else {
            QGuiApplication::setOverrideCursor(QCursor(shape));
            cursorOverride_ = true;
        }
    }

    int refreshRate() const override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double hz = screen ? screen->refreshRate() : 0.0;
        return hz >= 1.0 ? int(std::lround(hz)) : 60;
    }

    void processEvents() override
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    void waitForEvents(int timeoutMs) override
    {
        if (timeoutMs == 0) {
            processEvents();
            return;
        }
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        if (timeoutMs > 0)
            timer.start(timeoutMs);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }

    void wake() override
    {
        if (QAbstractEventDispatcher* d = dispatcher_.load())
            d->wakeUp();
    }

    int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) override
    {
        const CallBox<QMessageBox> box(topWidgetOf(owner));
        box->setWindowTitle(qtText(caption));
        box->setText(qtText(text));
        switch (style & MB_ICONMASK) {
        case MB_ICONHAND: box->setIcon(QMessageBox::Critical); break;
        case MB_ICONQUESTION: box->setIcon(QMessageBox::Question); break;
        case MB_ICONEXCLAMATION: box->setIcon(QMessageBox::Warning); break;
        case MB_ICONASTERISK: box->setIcon(QMessageBox::Information); break;
        default: break;
        }
        struct Choice {
            int id;
            const char* text;
        };
        static const std::vector<Choice> kSets[] = {
            {{IDOK, "OK"}},
            {{IDOK, "OK"}, {IDCANCEL, "Cancel"}},
            {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}},
            {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}},
            {{IDYES, "&Yes"}, {IDNO, "&No"}},
            {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}},
        };
        const auto& set = kSets[std::min<UINT>(style & MB_TYPEMASK, 5)];
        std::map<QAbstractButton*, int> ids;
        for (const Choice& choice : set) {
            const auto role = choice.id == IDCANCEL || choice.id == IDNO ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
            ids[box->addButton(QString::fromUtf8(choice.text), role)] = choice.id;
        }
        const std::size_t def = std::min<std::size_t>((style & MB_DEFMASK) >> 8, set.size() - 1);
        for (auto& [button, id] : ids)
            if (id == set[def].id)
                box->setDefaultButton(static_cast<QPushButton*>(button));
        bool done = false;
        QObject::connect(box.get(), &QMessageBox::finished, box.get(), [&done] {
            done = true;
            PostMessage(0, WM_NULL, 0, 0); // the waiting loop looks again
        });
        box->setWindowModality(Qt::ApplicationModal);
        box->open();
        if (!plt::user::runModalLoop([&] { return done || box.gone(); }) || box.gone())
            return set.back().id;
        auto it = ids.find(box->clickedButton());
        return it != ids.end() ? it->second : (set.size() > 1 ? set.back().id : IDOK);
    }

    std::optional<std::string> openFileName(const plt::user::OpenFileRequest& request) override
    {
        const CallBox<QFileDialog> dialog(topWidgetOf(request.owner));
        if (!request.title.empty()) // else Qt's own title ("Open")
            dialog->setWindowTitle(qtText(request.title));
        if (!request.initialDirectory.empty())
            dialog->setDirectory(qtText(request.initialDirectory));
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        QStringList filters;
        for (const auto& [description, patterns] : request.filters) {
            QStringList wildcards;
            std::string pattern;
            for (char c : patterns + ";") {
                if (c == ';') {
                    if (!pattern.empty())
                        wildcards << anyCase(pattern);
                    pattern.clear();
                } else {
                    pattern += c;
                }
            }
            filters << qtText(description) + " (" + wildcards.join(' ') + ")";
        }
        if (!filters.isEmpty()) {
            dialog->setNameFilters(filters);
            const int index = std::clamp(request.filterIndex - 1, 0, int(filters.size()) - 1);
            dialog->selectNameFilter(filters[index]);
        }
        if (!request.initialFile.empty())
            dialog->selectFile(qtText(request.initialFile));
        bool done = false;
        QObject::connect(dialog.get(), &QFileDialog::finished, dialog.get(), [&done] {
            done = true;
            PostMessage(0, WM_NULL, 0, 0);
        });
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->open();
        if (!plt::user::runModalLoop([&] { return done || dialog.gone(); }) || dialog.gone()
            || dialog->result() != QDialog::Accepted)
            return std::nullopt;
        const QStringList chosen = dialog->selectedFiles();
        if (chosen.isEmpty())
            return std::nullopt;
        return chosen.first().toStdString();
    }

    void beep(UINT) override { QApplication::beep(); }

    // The widgets show their text in the application's font, so a dialog is laid out in that
    // font's units, measured as the platform measures a dialog font: the average width of the
    // 52 letters, rounded, and the height of a line. A template whose own font is larger or
    // smaller than the 8-point dialog font keeps that proportion.
    plt::user::DialogBaseUnits dialogBaseUnits(const plt::user::DialogTemplate& t) override
    {
        const QFontMetrics metrics(QApplication::font());
        const int letters =
            metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        plt::user::DialogTemplate eightPoint;
        eightPoint.style = DS_SETFONT;
        eightPoint.pointSize = 8;
        const plt::user::DialogBaseUnits reference = plt::user::baseUnitsOf(eightPoint);
        const plt::user::DialogBaseUnits wanted = plt::user::baseUnitsOf(t);
        const int x = (letters / 26 + 1) / 2;
        const int y = metrics.height();
        return {std::max(1, x * wanted.x / reference.x), std::max(1, y * wanted.y / reference.y)};
    }

    Native* native(HWND hwnd)
    {
        auto it = natives_.find(hwnd);
        return it == natives_.end() ? nullptr : &it->second;
    }

private:
    QWidget* parentWidgetOf(HWND parent)
    {
        Native* n = native(parent);
        return n ? (n->view ? static_cast<QWidget*>(n->view) : n->widget) : nullptr;
    }

    QWidget* topWidgetOf(HWND hwnd)
    {
        const Window* w = coreWindow(hwnd);
        while (w && w->isChild()) {
            hwnd = w->parent;
            w = coreWindow(hwnd);
        }
        Native* n = native(hwnd);
        return n ? n->top : nullptr;
    }

    QPixmap iconPixmap(HICON icon)
    {
        const plt::user::Icon* i = plt::user::userState().icons.get(icon);
        if (!i || i->image.pixels.size() < std::size_t(i->image.width) * std::size_t(i->image.height))
            return {};
        QImage image(i->image.width, i->image.height, QImage::Format_ARGB32);
        for (int y = 0; y < i->image.height; ++y)
            for (int x = 0; x < i->image.width; ++x) {
                const std::uint32_t p = i->image.pixels[std::size_t(y) * std::size_t(i->image.width) + std::size_t(x)];
                image.setPixel(x, y, p == plt::user::IconImage::kTransparent ? 0u : (0xFF000000u | p));
            }
        return QPixmap::fromImage(image);
    }

    QAction* addAction(HWND hwnd, QWidget* into, const plt::user::MenuItem& item)
    {
        auto* action = new QAction(qtText(item.text), into);
        action->setData(QVariant(uint(item.id)));
        action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
        action->setCheckable((item.flags & MF_CHECKED) != 0);
        action->setChecked((item.flags & MF_CHECKED) != 0);
        const UINT id = item.id;
        QObject::connect(action, &QAction::triggered, action, [hwnd, id] { plt::user::nativeMenuCommand(hwnd, id); });
        into->addAction(action);
        return action;
    }

    void fillMenu(HWND hwnd, QMenu* into, HMENU handle)
    {
        const plt::user::Menu* menu = plt::user::userState().menus.get(handle);
        if (!menu)
            return;
        for (const plt::user::MenuItem& item : menu->items) {
            if (item.flags & MF_SEPARATOR) {
                into->addSeparator();
            } else if (item.popup) {
                QMenu* sub = into->addMenu(qtText(item.text));
                sub->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
                fillMenu(hwnd, sub, item.popup);
            } else {
                addAction(hwnd, into, item);
            }
        }
    }

    static bool sameItems(const QComboBox& combo, const ControlState& c)
    {
        for (int i = 0; i < combo.count(); ++i)
            if (combo.itemText(i) != qtText(c.items[std::size_t(i)].text))
                return false;
        return true;
    }

    static void syncItems(QListWidget& list, const ControlState& c)
    {
        bool same = list.count() == int(c.items.size());
        for (int i = 0; same && i < list.count(); ++i)
            same = list.item(i)->text() == qtText(c.items[std::size_t(i)].text);
        if (same)
            return;
        list.clear();
        for (const auto& item : c.items)
            list.addItem(qtText(item.text));
    }

    QWidget* makeControl(HWND hwnd, const Window& w, QWidget* parent)
    {
        const DWORD type = w.style & 0x0F;
        switch (w.control->kind) {
        case ControlKind::Button: {
            QWidget* widget = nullptr;
            if (type == BS_GROUPBOX) {
                widget = new QGroupBox(parent);
                widget->setAttribute(Qt::WA_TransparentForMouseEvents);
                return widget;
            }
            QAbstractButton* button = nullptr;
            if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE) {
                auto* box = new QCheckBox(parent);
                box->setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
                button = box;
            } else if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
                auto* radio = new QRadioButton(parent);
                radio->setAutoExclusive(false); // the core keeps the group
                button = radio;
            } else {
                auto* push = new QPushButton(parent);
                push->setAutoDefault(false);
                button = push;
            }
            QObject::connect(button, &QAbstractButton::clicked, button, [this, hwnd] {
                plt::user::nativeButtonClicked(hwnd);
                controlChanged(hwnd); // a button the core does not toggle shows its own state
            });
            watchFocus(button, hwnd);
            return button;
        }
        case ControlKind::Edit: {
            if (w.style & ES_MULTILINE) {
                auto* edit = new QPlainTextEdit(parent);
                QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, hwnd] {
                    plt::user::nativeEditChanged(hwnd, edit->toPlainText().toStdString());
                });
                watchFocus(edit, hwnd);
                return edit;
            }
            auto* edit = new QLineEdit(parent);
            if (w.style & ES_PASSWORD)
                edit->setEchoMode(QLineEdit::Password);
            if (w.style & ES_CENTER)
                edit->setAlignment(Qt::AlignHCenter);
            else if (w.style & ES_RIGHT)
                edit->setAlignment(Qt::AlignRight);
            QObject::connect(edit, &QLineEdit::textEdited, edit, [hwnd](const QString& text) {
                plt::user::nativeEditChanged(hwnd, text.toStdString());
            });
            watchFocus(edit, hwnd);
            return edit;
        }
        case ControlKind::Static: {
            if (type >= SS_BLACKRECT && type <= SS_WHITEFRAME) {
                auto* frame = new QFrame(parent);
                frame->setFrameShape(type >= SS_BLACKFRAME ? QFrame::Box : QFrame::NoFrame);
                if (type < SS_BLACKFRAME) {
                    frame->setAutoFillBackground(true);
                    QPalette p = frame->palette();
                    p.setColor(QPalette::Window, type == SS_BLACKRECT ? Qt::black : type == SS_GRAYRECT ? Qt::gray : Qt::white);
                    frame->setPalette(p);
                }
                return frame;
            }
            auto* label = new QLabel(parent);
            label->setWordWrap(type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP);
            label->setAlignment((type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
            return label;
        }
        case ControlKind::ListBox: {
            auto* list = new QListWidget(parent);
            list->setFocusPolicy((w.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
            QObject::connect(list, &QListWidget::currentRowChanged, list, [hwnd](int row) {
                plt::user::nativeListSelected(hwnd, row);
            });
            QObject::connect(list, &QListWidget::itemDoubleClicked, list, [list, hwnd](QListWidgetItem* item) {
                plt::user::nativeListDoubleClicked(hwnd, list->row(item));
            });
            watchFocus(list, hwnd);
            return list;
        }
        case ControlKind::ComboBox: {
            auto* combo = new QComboBox(parent);
            combo->setEditable((w.style & 0x03) != CBS_DROPDOWNLIST);
            QObject::connect(combo, &QComboBox::activated, combo, [hwnd](int index) {
                plt::user::nativeComboSelected(hwnd, index);
            });
            watchFocus(combo, hwnd);
            return combo;
        }
        }
        return new QWidget(parent);
    }

    // The core keeps the focus: a control the user focuses tells it.
    class FocusWatch : public QObject {
    public:
        FocusWatch(HWND hwnd, QObject* parent) : QObject(parent), hwnd_(hwnd) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::FocusIn)
                plt::user::nativeFocus(hwnd_);
            return false;
        }

    private:
        HWND hwnd_;
    };

    void watchFocus(QWidget* widget, HWND hwnd) { widget->installEventFilter(new FocusWatch(hwnd, widget)); }

    std::map<HWND, Native> natives_;
    std::vector<QRect> presentedRects_; // kept so that presenting allocates nothing
    std::atomic<QAbstractEventDispatcher*> dispatcher_;
    bool cursorOverride_ = false;
};

QtBackend* qtBackend()
{
    return dynamic_cast<QtBackend*>(&plt::user::backend());
}

} // namespace

QWidget* qtWidgetOf(HWND hwnd)
{
    QtBackend* b = qtBackend();
    Native* n = b ? b->native(hwnd) : nullptr;
    return n ? n->widget : nullptr;
}

QMenuBar* qtMenuBarOf(HWND hwnd)
{
    QtBackend* b = qtBackend();
    Native* n = b ? b->native(hwnd) : nullptr;
    return n && n->top ? n->top->menuBar : nullptr;
}

QWidget* qtClientViewOf(HWND hwnd)
{
    QtBackend* b = qtBackend();
    Native* n = b ? b->native(hwnd) : nullptr;
    return n ? n->view : nullptr;
}

} // namespace plt::backend

namespace plt::user {

void useQtBackend()
{
    if (!QApplication::instance()) {
        static int argc = 1;
        static char name[] = "peltrano";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv); // lives as long as the process
    }
    setBackend(std::make_unique<plt::backend::QtBackend>());
}

} // namespace plt::user
