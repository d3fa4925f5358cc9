// A window's Qt side: its widget, backing image, painting and the default
// behaviour of plain windows and dialogs.
#include "window_host.h"

#include "message_queue.h"
#include "window_registry.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

// The host owns its region and its widget. The font and class brush handles are not deleted here.
WindowHost::~WindowHost()
{
    if (m_region)
        DeleteObject(m_region);
    delete m_widget.data();
}

QWidget* WindowHost::MakeWidget(QWidget* parent, Qt::WindowFlags flags)
{
    // The same object serves as widget and as native access, hence passed twice to Attach.
    auto* w = new HostWidget<QWidget>(this, parent, flags);
    w->setAttribute(Qt::WA_OpaquePaintEvent); // the backing image covers it all
    Attach(w, w);
    return w;
}

void WindowHost::Attach(QWidget* widget, NativeAccess* native)
{
    m_widget = widget;
    m_native = native;
    // Without tracking, Qt reports moves only while a button is held. A surface that is a separate
    // inner widget needs it set as well.
    widget->setMouseTracking(true);
    if (Surface() != widget)
        Surface()->setMouseTracking(true);
}

// Subtracting this offset turns window coordinates into those of the surface; it is (0, 0) when
// the two are the same widget.
QPoint WindowHost::SurfaceOffset() const
{
    QWidget* s = Surface();
    return s && s != m_widget ? s->mapTo(m_widget, QPoint(0, 0)) : QPoint(0, 0);
}

void WindowHost::ApplyFont()
{
    if (!m_widget)
        return;
    // A handle that does not resolve to a font leaves the widget's font as it was.
    if (auto f = gdi::Get<gdi::Font>(m_font))
        m_widget->setFont(f->font);
}

// Makes the image on first use and fits it to the widget later. After a size change the old pixels
// stay at the top left, new area is white, and what no longer fits is lost.
std::shared_ptr<gdi::Bitmap> WindowHost::Backing()
{
    QSize size = m_widget ? m_widget->size() : QSize(1, 1);
    // A QImage with a zero side is null and cannot be painted on, so 0 x 30 becomes 1 x 30.
    size = size.expandedTo(QSize(1, 1));
    if (!m_backing) {
        m_backing = std::make_shared<gdi::Bitmap>();
        m_backing->image = QImage(size, QImage::Format_RGB32);
        m_backing->image.fill(Qt::white);
    } else if (m_backing->image.size() != size) {
        QImage grown(size, QImage::Format_RGB32);
        grown.fill(Qt::white);
        QPainter p(&grown);
        p.drawImage(0, 0, m_backing->image);
        p.end();
        m_backing->image = grown; // same object: DCs on it see the new size
    }
    return m_backing;
}

// The area is collected in m_invalid until a paint takes it. An erase request sticks: a later call
// without one does not cancel it.
void WindowHost::Invalidate(const QRegion& region, bool erase)
{
    if (!m_widget)
        return;
    QRegion r = region.intersected(QRect(QPoint(0, 0), m_widget->size()));
    if (r.isEmpty())
        return;
    m_invalid += r;
    m_erase = m_erase || erase;
    Surface()->update(r.translated(-SurfaceOffset()));
}

void WindowHost::Validate(const QRegion& region) { m_invalid -= region; }

// Shows pixels already drawn in the backing image without asking the window to paint again. During
// a paint the rectangle is only recorded.
void WindowHost::Flush(const QRect& rect)
{
    if (!m_widget)
        return;
    if (m_inPaint) {
        m_drawnInPaint += rect;
        return;
    }
    // Parts that are waiting for a paint are left out, as they will be drawn anew anyway.
    m_flushOnly += QRegion(rect) - m_invalid;
    Surface()->update(rect.translated(-SurfaceOffset()));
}

// Gives a DC on the backing image, clipped to what needs painting: the current paint's region
// inside a paint, otherwise the collected invalid area, or the whole image when nothing is
// invalid.
HDC WindowHost::BeginPaint(RECT* paintRect, BOOL* erased)
{
    HDC dc = gdi::CreateWindowDC(m_hwnd, Backing(), !m_inPaint);
    QRegion region = m_inPaint ? m_paintRegion : m_invalid;
    if (!m_inPaint && region.isEmpty())
        region = QRect(QPoint(0, 0), m_backing->image.size());
    if (auto d = gdi::GetDC(dc)) {
        d->state.clipped = true;
        d->state.clip = region;
    }
    BOOL done = FALSE;
    if (m_erase) {
        // Cleared before the message goes out, so a nested BeginPaint does not erase again and a
        // new request from the handler is kept.
        m_erase = false;
        done = ::SendMessageW(m_hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0;
    }
    if (erased)
        *erased = !done;
    // Comes after the erase, so anything the handler invalidated within the region is dropped too.
    Validate(region);
    if (paintRect) {
        // QRect::right() is the last column inside, one less than RECT wants: a width of 10 at
        // left 0 has right() 9, but the record needs 10.
        QRect b = region.boundingRect();
        *paintRect = {b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    }
    return dc;
}

void WindowHost::EndPaint(HDC dc) { DeleteDC(dc); }

// Runs Qt's own handling of the event being dispatched, at most once per scope; false means that
// it did not run or did not accept the event.
bool WindowHost::CallNative(QEvent* event)
{
    if (!m_scope || m_scope->event != event || m_scope->called || !m_native)
        return false;
    // Set before the call, because the native handling may send messages that come back here.
    m_scope->called = true;
    return m_native->BaseEvent(m_scope->receiver, event);
}

// The parent gets the id in the low word and the code in the high word; without a parent nothing
// is sent.
void WindowHost::Command(UINT code)
{
    if (m_parent)
        ::SendMessageW(m_parent, WM_COMMAND, MAKEWPARAM(m_id, code), reinterpret_cast<LPARAM>(m_hwnd));
}

// Fills in the sender fields and passes the header's address, so the parent can change the record
// and the caller sees it. Without a parent the answer is 0.
LRESULT WindowHost::Notify(NMHDR& header, UINT code)
{
    header.hwndFrom = m_hwnd;
    header.idFrom = static_cast<UINT_PTR>(m_id);
    header.code = code;
    return m_parent ? ::SendMessageW(m_parent, WM_NOTIFY, static_cast<WPARAM>(m_id), reinterpret_cast<LPARAM>(&header)) : 0;
}

// Asks the parent for this control's colours and carries them over to the Qt palette. The parent
// sets the text colour on a scratch DC and answers with a background brush.
void WindowHost::ApplyCtlColors()
{
    if (!m_parent || !m_widget)
        return;
    HDC dc = CreateCompatibleDC(nullptr);
    if (auto f = gdi::Get<gdi::Font>(m_font))
        SelectObject(dc, m_font);
    auto brush = gdi::Get<gdi::Brush>(reinterpret_cast<HBRUSH>(
        ::SendMessageW(m_parent, CtlColorMessage(), reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(m_hwnd))));
    QPalette pal = m_widget->palette();
    QColor text = gdi::ToQColor(GetTextColor(dc));
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::ButtonText, text);
    // With a hollow brush or none, the palette's background colours stay and automatic filling is
    // turned off.
    bool fill = brush && !brush->hollow;
    if (fill) {
        QColor back = gdi::ToQColor(brush->color);
        pal.setColor(QPalette::Window, back);
        pal.setColor(QPalette::Base, back);
        pal.setColor(QPalette::Button, back);
    }
    DeleteDC(dc);
    // Setting a palette makes Qt repaint. As this runs during WM_PAINT, doing it without a change
    // would cause one paint after another.
    if (pal != m_widget->palette())
        m_widget->setPalette(pal);
    if (m_widget->autoFillBackground() != fill)
        m_widget->setAutoFillBackground(fill);
}

// Default handling of messages. If the message stems from the Qt event now being dispatched, that
// event's native handling runs first, unless it already has. The second message of a scope is
// compared only when it is not 0, so an unset one matches nothing.
LRESULT WindowHost::ClassProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Default handling of the Qt event this message came from.
    if (m_scope && !m_scope->called && (message == m_scope->message || (message == m_scope->message2 && message))) {
        // A deferred scope only records that the default was asked for; the native handling is not
        // run here.
        if (m_scope->defer) {
            m_scope->wanted = true;
            return 0;
        }
        // WM_PAINT with a DC asks for the native look drawn into it (below).
        if (message != WM_PAINT || (NativePaint() && !wParam)) {
            if (message == WM_PAINT) {
                // Tells the WM_PAINT case below that the control has drawn itself, so it does not
                // begin a paint of its own. The colours must be in the palette before that drawing
                // starts.
                m_paintedNatively = true;
                ApplyCtlColors();
            }
            CallNative(m_scope->event);
            if (message != WM_PAINT)
                return 0;
        }
    }
    switch (message) {
    // A dialog is sent the command of its Cancel button and so can refuse to close or clean up;
    // other windows are destroyed.
    case WM_CLOSE:
        if (m_dialog)
            ::SendMessageW(m_hwnd, WM_COMMAND, IDCANCEL, 0);
        else
            ::DestroyWindow(m_hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are masked off because sizing keeps the dragged edge there: 0xF008 is
        // SC_SIZE with the bottom right corner. BeginTracking gets the full value.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE: ::SendMessageW(m_hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ::ShowWindow(m_hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ::ShowWindow(m_hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ::ShowWindow(m_hwnd, SW_RESTORE); break;
        case SC_MOVE:
        case SC_SIZE: BeginTracking(static_cast<UINT>(wParam)); break;
        }
        return 0;
    case WM_ERASEBKGND: {
        HBRUSH brush = m_classBrush;
        // A dialog sends the colour message to itself, so its own handler can choose the brush;
        // otherwise the default below supplies it.
        if (m_dialog)
            brush = reinterpret_cast<HBRUSH>(::SendMessageW(m_hwnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(m_hwnd)));
        if (!brush)
            return 0;
        RECT r{0, 0, m_widget ? m_widget->width() : 0, m_widget ? m_widget->height() : 0};
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        return 1;
    }
    case WM_PAINT:
        if (wParam && !m_paintedNatively && NativePaint() && Surface()) {
            // The native look drawn into the given DC.
            auto dc = gdi::GetDC(reinterpret_cast<HDC>(wParam));
            gdi::Target t;
            if (dc && gdi::Resolve(*dc, t)) {
                // render() sends paint events to the surface before it returns, and the flag is up
                // for just that time.
                m_rendering = true;
                QPainter p(t.image);
                gdi::SetUpPainter(p, t);
                // Only DrawChildren is passed, not the window background, so what the DC already
                // holds stays beneath the control.
                Surface()->render(&p, SurfaceOffset(), QRegion(), QWidget::DrawChildren);
                m_rendering = false;
            }
        } else if (!m_paintedNatively && !wParam) {
            RECT r;
            BOOL erase;
            // Nothing is drawn, but the pair sends a waiting erase and marks the area valid.
            EndPaint(BeginPaint(&r, &erase));
        }
        return 0;
    case WM_SETCURSOR: {
        // The parent goes first and its TRUE settles the matter. Each parent's default does the
        // same, so the question travels to the outermost window before a class cursor is set.
        if (m_parent && ::SendMessageW(m_parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        if (LOWORD(lParam) == HTCLIENT && m_classCursor)
            ::SetCursor(m_classCursor);
        return FALSE;
    }
    // Text and background colours go into the DC and the matching brush is the answer;
    // ApplyCtlColors uses the text colour and the brush. Edits and list boxes get the window
    // colour, the rest the dialog face.
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        bool white = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(white ? COLOR_WINDOW : COLOR_3DFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(white ? COLOR_WINDOW : COLOR_3DFACE));
    }
    // Handed up from parent to parent until a window handles it or there is no parent left.
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
        return m_parent ? ::SendMessageW(m_parent, message, wParam, lParam) : 0;
    case WM_SETTEXT:
        ::SetWindowTextW(m_hwnd, reinterpret_cast<LPCWSTR>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return ::GetWindowTextW(m_hwnd, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(m_text.size());
    case WM_SETFONT:
        // Only the handle is kept, so the font has to outlive its use here.
        m_font = reinterpret_cast<HFONT>(wParam);
        ApplyFont();
        if (lParam && m_widget)
            Invalidate(QRect(QPoint(0, 0), m_widget->size()), true);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_font);
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_INITDIALOG:
        return TRUE;
    case WM_QUERYDRAGICON:
        return 0;
    }
    return 0;
}

// Starts a move or resize by mouse, but only for a top-level window with the left button down.
void WindowHost::BeginTracking(UINT command)
{
    QWidget* top = TopWidget();
    if (!top || !IsTopLevel() || !LeftButtonDown())
        return;
    // A move drops the low bits, while a resize keeps them, as TrackMouse reads the edge from
    // them.
    m_tracking = (command & 0xFFF0) == SC_MOVE ? SC_MOVE : command;
    m_trackStart = QCursor::pos();
    m_trackGeometry = top->geometry();
    // A move starts armed: until the pointer has gone far enough, it may still turn out to be a
    // click.
    m_trackArmed = m_tracking == SC_MOVE;
}

// Must be given mouse events only, since the cast is not checked. True means the event is used up;
// false lets it go on to the window.
bool WindowHost::TrackMouse(QWidget*, QEvent* event)
{
    auto* me = static_cast<QMouseEvent*>(event);
    QWidget* top = TopWidget();
    if (!top)
        return false;
    QPoint delta = me->globalPosition().toPoint() - m_trackStart;
    if (event->type() == QEvent::MouseButtonRelease) {
        bool wasClick = m_trackArmed;
        m_tracking = 0;
        m_trackArmed = false;
        return !wasClick; // a click without movement goes on as a click
    }
    if (event->type() != QEvent::MouseMove)
        return false;
    if (m_tracking == SC_MOVE) {
        // The distance is the sum of both axes: with a drag distance of 10, a shift of (4, 5)
        // makes 9 and does not move the window yet.
        if (m_trackArmed && delta.manhattanLength() < QApplication::startDragDistance())
            return false;
        m_trackArmed = false;
        // Counted from the geometry at the start rather than the last position, so errors do not
        // add up.
        top->move(m_trackGeometry.topLeft() + delta);
        return true;
    }
    // Sizing by an edge: the window may adjust the rectangle (WM_SIZING).
    UINT edge = m_tracking - SC_SIZE;
    QRect g = m_trackGeometry;
    // RECT edges on the right and bottom are exclusive, so they are built from the width and
    // height. Only the dragged edges then move.
    RECT r{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    if (edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT)
        r.left += delta.x();
    if (edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT)
        r.right += delta.x();
    if (edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT)
        r.top += delta.y();
    if (edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT)
        r.bottom += delta.y();
    ::SendMessageW(m_hwnd, WM_SIZING, edge, reinterpret_cast<LPARAM>(&r));
    // The size is held at 1 x 1 or more, even if the drag or the WM_SIZING handler makes the edges
    // cross.
    top->setGeometry(r.left, r.top, std::max<int>(1, r.right - r.left), std::max<int>(1, r.bottom - r.top));
    return true;
}

WindowHost* HostOf(HWND window) { return registry::Host(window); }
