/*
 * Drives windows from a test by sending them Qt events, and reads back what they drew. Most
 * functions turn the CWnd into its WindowHost with HostOf and give up quietly, or with a failure
 * value, when there is none. Button and move input shares one path through the top-level window,
 * while wheel and leave events go straight to the host's surface. Pictures can be read at three
 * depths: the backing image, the rendered widget with its children, and the screen itself. Several
 * readers pump the queue first so that waiting layout and paint work is in the picture.
 */
#include "ui_testing.h"

#include "window_host.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>

namespace uitest {
namespace {

// The point is relative to the host's widget and is mapped to the top-level window and to the
// screen. The buttons argument is the state after the event, so a release of the only held button
// passes none.
void SendMouse(CWnd* window, CPoint point, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    WindowHost* h = window ? HostOf(window->m_hWnd) : nullptr;
    if (!h || !h->Widget())
        return;
    QWidget* top = h->Widget()->window();
    QPoint inTop = h->Widget()->mapTo(top, QPoint(point.x, point.y));
    QPoint global = h->Widget()->mapToGlobal(QPoint(point.x, point.y));
    // The real cursor moves too, because code such as WindowHost::BeginTracking reads
    // QCursor::pos() rather than the event.
    QCursor::setPos(global);
    QMouseEvent e(type, QPointF(inTop), QPointF(global), button, buttons, Qt::NoModifier);
    // Sent to the QWindow, the event goes through Qt's own search for the child under the point or
    // the mouse grabber. Without a native window it reaches the top-level widget itself, with no
    // such search.
    if (QWindow* w = top->windowHandle())
        QCoreApplication::sendEvent(w, &e);
    else
        QCoreApplication::sendEvent(top, &e);
}

} // namespace

void Pump()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The condition is tested before the clock, so one that already holds gives true even with a time
// limit of 0.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        // The 10 ms bound brings control back to done() and the time limit even while new events
        // keep arriving.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

// Does not return early when the queue is empty, so timers that fall due within the period get to
// run.
void PumpFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

void MouseMove(CWnd* w, CPoint p, bool leftDown)
{
    // A move has no button of its own; a drag shows only in the held buttons.
    SendMouse(w, p, QEvent::MouseMove, Qt::NoButton, leftDown ? Qt::LeftButton : Qt::NoButton);
}
void MouseDown(CWnd* w, CPoint p) { SendMouse(w, p, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton); }
void MouseUp(CWnd* w, CPoint p) { SendMouse(w, p, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton); }

// Sends move, press, release, double click, release: the second press is replaced by the double
// click event, as Qt reports it.
void DoubleClick(CWnd* w, CPoint p)
{
    Click(w, p);
    SendMouse(w, p, QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
    MouseUp(w, p);
}

// The move comes first so that hover state is up to date before the press.
void Click(CWnd* w, CPoint p)
{
    MouseMove(w, p);
    MouseDown(w, p);
    MouseUp(w, p);
}

void MouseLeave(CWnd* window)
{
    WindowHost* h = window ? HostOf(window->m_hWnd) : nullptr;
    if (!h || !h->Surface())
        return;
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(h->Surface(), &e);
}

void Wheel(CWnd* window, CPoint point, int delta)
{
    WindowHost* h = window ? HostOf(window->m_hWnd) : nullptr;
    if (!h || !h->Surface())
        return;
    // The event needs a position relative to the surface. With the surface at (2, 2) in the
    // widget, point (10, 10) becomes (8, 8); the global position is mapped from the unshifted
    // point.
    QPoint local = QPoint(point.x, point.y) - h->SurfaceOffset();
    QPoint global = h->Widget()->mapToGlobal(QPoint(point.x, point.y));
    // The pixel delta stays null, so the receiver has only the angle delta to work from.
    QWheelEvent e(QPointF(local), QPointF(global), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(h->Surface(), &e);
}

// A given window with a host widget wins over an open popup; if it has none, the popup or focus
// widget chosen first stays the target.
void Key(CWnd* window, UINT vk, char16_t text)
{
    // A shown menu or popup takes the keyboard first, as it does for the user.
    QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
    if (window)
        if (WindowHost* h = HostOf(window->m_hWnd); h && h->Widget()) {
            // The widget inside the window that has the focus, as a keyboard reaches it.
            QWidget* inner = h->Widget()->focusWidget();
            target = inner && h->Widget()->isAncestorOf(inner) ? inner : h->Widget();
        }
    if (!target)
        return;
    // Letters and digits are mapped by their distance from the first one: 'C' is 'A' + 2 and gives
    // Key_A + 2. Other keys not listed become Key_unknown, and only their text can tell them
    // apart.
    int key = vk >= 'A' && vk <= 'Z' ? Qt::Key_A + static_cast<int>(vk - 'A')
            : vk >= '0' && vk <= '9' ? Qt::Key_0 + static_cast<int>(vk - '0')
            : vk == VK_RETURN        ? Qt::Key_Return
            : vk == VK_ESCAPE        ? Qt::Key_Escape
            : vk == VK_BACK          ? Qt::Key_Backspace
            : vk == VK_TAB           ? Qt::Key_Tab
            : vk == VK_SPACE         ? Qt::Key_Space
                                     : Qt::Key_unknown;
    // Return and Escape get their control character when the caller gives no text. Other keys then
    // carry empty text, so typing a letter needs the text argument as well.
    QString t = text ? QString(QChar(text)) : QString();
    if (!text && vk == VK_RETURN)
        t = "\r";
    else if (!text && vk == VK_ESCAPE)
        t = QString(QChar(27));
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, t);
    QCoreApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, t);
    QCoreApplication::sendEvent(target, &up);
}

// Does not pump, so a paint that is still waiting is not in the pixel yet.
COLORREF BackingPixel(CWnd* window, int x, int y)
{
    WindowHost* h = window ? HostOf(window->m_hWnd) : nullptr;
    if (!h)
        return CLR_INVALID;
    // Backing() first brings the image to the widget's current size, so the range test uses that
    // size.
    auto b = h->Backing();
    if (!b->image.rect().contains(x, y))
        return CLR_INVALID;
    return gdi::FromRgb(b->image.pixel(x, y));
}

bool SaveScreenshot(CWnd* window, const std::string& path)
{
    WindowHost* h = window ? HostOf(window->m_hWnd) : nullptr;
    if (!h || !h->Widget())
        return false;
    Pump();
    return h->Widget()->grab().save(QString::fromStdString(path), "PNG");
}

// 0 is also the answer for a missing window or a point outside the picture, the same value as a
// fully transparent black pixel.
unsigned GrabbedPixel(CWnd* window, CPoint point)
{
    WindowHost* h = window ? HostOf(window->m_hWnd) : nullptr;
    if (!h || !h->Widget())
        return 0;
    Pump();
    const QImage image = h->Widget()->grab().toImage();
    if (!image.rect().contains(point.x, point.y))
        return 0;
    return image.pixel(point.x, point.y);
}

bool InWindowShape(CWnd* window, CPoint point)
{
    WindowHost* h = window ? HostOf(window->m_hWnd) : nullptr;
    if (!h || !h->Widget())
        return false;
    Pump();
    const QRegion shape = h->Widget()->mask();
    // An empty mask means that no shape was set, so the answer is then true even for points beyond
    // the widget's edges.
    return shape.isEmpty() || shape.contains(QPoint(point.x, point.y));
}

// The first window sets the size of the picture and its origin; parts of later windows that stick
// out are cut off. With the first at (100, 100) and the next at (130, 120), the second is drawn at
// (30, 20). One window without a widget fails the whole call, and so does an empty list.
bool SaveStackedScreenshot(const std::vector<CWnd*>& windows, const std::string& path)
{
    Pump();
    QImage picture;
    QPoint origin;
    for (CWnd* window : windows) {
        WindowHost* h = window ? HostOf(window->m_hWnd) : nullptr;
        if (!h || !h->Widget())
            return false;
        QWidget* w = h->Widget();
        const QPoint at = w->mapToGlobal(QPoint(0, 0));
        // A format with alpha keeps the translucent parts, so that later layers blend with those
        // below.
        QImage layer = w->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull()) {
            picture = layer;
            origin = at;
            continue;
        }
        QPainter p(&picture);
        // A shaped window (a layered one's key colour) shows only its shape.
        if (!w->mask().isEmpty())
            p.setClipRegion(w->mask().translated(at - origin));
        p.drawImage(at - origin, layer);
    }
    return !picture.isNull() && picture.save(QString::fromStdString(path), "PNG");
}

bool SaveScreenGrab(CWnd* window, const std::string& path)
{
    WindowHost* h = window ? HostOf(window->m_hWnd) : nullptr;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!h || !h->Widget() || !screen)
        return false;
    Pump();
    // The frame geometry takes in the title bar and borders, unlike the grabs of the widget alone.
    QRect g = h->Widget()->frameGeometry();
    QPixmap shot = screen->grabWindow(0, g.x(), g.y(), g.width(), g.height());
    return !shot.isNull() && shot.save(QString::fromStdString(path), "PNG");
}

// Grabs a single pixel without pumping, so it reports the screen as it is at that moment.
COLORREF ScreenPixel(CWnd* window, CPoint point)
{
    WindowHost* h = window ? HostOf(window->m_hWnd) : nullptr;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!h || !h->Widget() || !screen)
        return CLR_INVALID;
    const QPoint global = h->Widget()->mapToGlobal(QPoint(point.x, point.y));
    const QImage shot = screen->grabWindow(0, global.x(), global.y(), 1, 1).toImage();
    if (shot.isNull() || shot.width() < 1)
        return CLR_INVALID;
    return gdi::FromRgb(shot.pixel(0, 0));
}

long LiveBitmaps() { return gdi::LiveBitmapCount(); }

} // namespace uitest
