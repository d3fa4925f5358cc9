// The Qt side of one window (internal to the window layer): the widget, the
// backing image its device contexts draw into, and the window's default
// behaviour. Control classes derive from it for their Qt widgets.
#pragma once

#include "cwnd.h"
#include "gdi_internal.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class QTimer;
class WindowHost;

// Gives the host the widget's own (base class) event handling.
class NativeAccess {
public:
    virtual ~NativeAccess() = default;
    virtual bool BaseEvent(QWidget* receiver, QEvent* event) = 0;
};

// A Qt widget whose events become window messages.
template <class Base>
class HostWidget : public Base, public NativeAccess {
public:
    template <class... Args>
    explicit HostWidget(WindowHost* host, Args&&... args) : Base(std::forward<Args>(args)...), m_host(host) {}
    WindowHost* m_host;
    bool BaseEvent(QWidget*, QEvent* e) override { return Base::event(e); }

protected:
    bool event(QEvent* e) override;
};

// The same for scroll areas, whose mouse and paint events reach the viewport.
template <class Base>
class ScrollHostWidget : public HostWidget<Base> {
public:
    using HostWidget<Base>::HostWidget;
    bool BaseEvent(QWidget* receiver, QEvent* e) override
    {
        return receiver == this->viewport() ? Base::viewportEvent(e) : Base::event(e);
    }

protected:
    bool viewportEvent(QEvent* e) override;
};

class WindowHost {
public:
    WindowHost(CWnd* wnd, HWND hwnd) : m_wnd(wnd), m_hwnd(hwnd) {}
    virtual ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Makes the widget; parent is the parent's widget (a child) or the
    // owner's (a top-level window).
    virtual QWidget* MakeWidget(QWidget* parent, Qt::WindowFlags flags);
    // The class procedure: what DefWindowProc does for this window.
    virtual LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam);
    // True when the Qt widget paints itself (a standard control) unless the
    // window's WM_PAINT handler paints instead.
    virtual bool NativePaint() const { return false; }
    // True when the window's WM_NCPAINT draws over the native look after
    // each paint (our windows have no non-client area of their own).
    virtual bool PaintsNonClient() const { return false; }
    // Text and font changes reach the Qt widget.
    virtual void ApplyText() {}
    virtual void ApplyFont();
    virtual void ApplyStyle() {}
    // The parent's colours for a standard control (WM_CTLCOLOR*), applied
    // before the control paints itself.
    virtual UINT CtlColorMessage() const { return WM_CTLCOLORSTATIC; }
    void ApplyCtlColors();
    // Notifications to the parent.
    void Command(UINT code);
    LRESULT Notify(NMHDR& header, UINT code);

    QWidget* Widget() const { return m_widget; }
    // The widget that gets mouse and paint events (a scroll area's viewport)
    // and its offset in the client area.
    virtual QWidget* Surface() const { return m_widget; }
    QPoint SurfaceOffset() const;
    bool IsTopLevel() const { return !(m_style & WS_CHILD); }
    QWidget* TopWidget() const { return m_widget ? m_widget->window() : nullptr; }

    // Painting.
    std::shared_ptr<gdi::Bitmap> Backing();
    bool HasBacking() const { return m_backing != nullptr; }
    void Invalidate(const QRegion& region, bool erase);
    void Validate(const QRegion& region);
    void Flush(const QRect& rect); // drawn outside WM_PAINT: show it without a paint
    HDC BeginPaint(RECT* paintRect, BOOL* erased);
    void EndPaint(HDC dc);
    bool OnQtEvent(QWidget* receiver, QEvent* event); // the binding (qt_binding.cpp)
    bool CallNative(QEvent* event);
    // Moves and sizes the window by its own rules (SC_MOVE, SC_SIZE + edge).
    void BeginTracking(UINT command);
    void ShowOwnedWindows(bool show);
    void RaiseOwnedWindows();

    CWnd* m_wnd;
    HWND m_hwnd;
    std::u16string m_className;
    UINT m_classStyle = 0;
    HCURSOR m_classCursor = nullptr;
    HBRUSH m_classBrush = nullptr;
    bool m_dialog = false;
    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    int m_id = 0;
    std::u16string m_text;
    HFONT m_font = nullptr;
    HWND m_parent = nullptr; // child windows
    HWND m_owner = nullptr;  // top-level windows
    bool m_hiddenWithOwner = false; // hidden while its owner is minimised
    std::vector<HWND> m_children;
    HRGN m_region = nullptr;
    LONG m_layeredKey = -1; // LWA_COLORKEY: this colour is left out of the window
    // Mouse tracking (TrackMouseEvent).
    DWORD m_trackFlags = 0;
    QTimer* m_hoverTimer = nullptr;

    // State the binding and the control hosts share.
    QPointer<QWidget> m_widget;
    NativeAccess* m_native = nullptr;
    std::shared_ptr<gdi::Bitmap> m_backing;
    QRegion m_invalid;
    QRegion m_flushOnly;
    bool m_erase = true;
    // The paint in progress.
    QRegion m_paintRegion;
    bool m_inPaint = false;
    QRegion m_drawnInPaint; // window-DC drawing during the paint
    bool m_paintedNatively = false;
    // The Qt event being turned into messages, for default handling.
    struct NativeScope {
        QWidget* receiver;
        QEvent* event;
        UINT message;
        UINT message2 = 0; // a key press is both WM_KEYDOWN and WM_CHAR
        bool called = false;
        bool defer = false;    // keys: decided after WM_KEYDOWN and WM_CHAR
        bool wanted = false;
    };
    NativeScope* m_scope = nullptr;
    // Move and size tracking.
    UINT m_tracking = 0;
    QPoint m_trackStart;
    QRect m_trackGeometry;
    bool m_trackArmed = false; // a move waits for the pointer to move
    bool m_rendering = false;  // drawing the native look into a DC
    void Attach(QWidget* widget, NativeAccess* native);
    bool TrackMouse(QWidget* receiver, QEvent* event);
};

template <class Base>
bool HostWidget<Base>::event(QEvent* e)
{
    if (m_host && m_host->OnQtEvent(this, e))
        return true;
    return Base::event(e);
}

template <class Base>
bool ScrollHostWidget<Base>::viewportEvent(QEvent* e)
{
    if (this->m_host && this->m_host->OnQtEvent(this->viewport(), e))
        return true;
    return Base::viewportEvent(e);
}

// Window classes: how a class name becomes a host.
using HostFactory = WindowHost* (*)(CWnd* wnd, HWND hwnd);
// The object the layer makes for a window nobody's object owns yet (a
// dialog's template controls): the class's MFC wrapper.
using ObjectFactory = CWnd* (*)();
void RegisterHostClass(const char16_t* className, HostFactory factory, ObjectFactory object, UINT classStyle = 0);
struct WindowClassInfo {
    std::u16string name;
    HostFactory factory = nullptr;
    ObjectFactory object = nullptr;
    UINT style = 0;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    bool dialog = false;
};
bool FindWindowClass(const char16_t* className, WindowClassInfo& info);
// Marks an object the layer made, so it is deleted with its window.
void SetLayerOwned(CWnd* wnd);
// The window of a widget (or of the nearest widget above it that has one).
HWND WindowOfWidget(const QWidget* widget);

// Runs a window's message through its object: WindowProc with the message
// recorded for Default().
LRESULT DispatchToWindow(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);
// The pre-translate walk from the message's window up to its top-level one.
bool WalkPreTranslate(MSG& msg);
// Turns the window layer on (Qt application, fonts, message pump); any call
// that needs it runs it, on the thread that becomes the UI thread.
void EnsureWindowLayer();
// Makes the Qt application for the layer (argc and argv live as long as it).
void MakeApplication(int& argc, char** argv);
WindowHost* HostOf(HWND window);
// Keys typed into an inner editor of a control become the control's messages.
void ForwardKeys(WindowHost* host, QWidget* inner);
// The left button as the last mouse event left it.
bool LeftButtonDown();
