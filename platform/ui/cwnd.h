// CWnd: a window object bound to a handle, with the MFC calls window code
// makes. Messages reach WindowProc, which consults the class's message map
// and falls back to DefWindowProc (the window class's own behaviour: a Qt
// control's native handling, or nothing for plain windows).
#pragma once

#include "cdc.h"
#include "cmenu.h"
#include "message_map.h"
#include "winuser.h"

class CScrollBar;
// A pointer is all this header needs, so the Qt side stays out of it.
class WindowHost;

// The object and its window have separate lives: CreateEx or SubclassWindow binds them,
// DestroyWindow parts them, and the destructor destroys a window that is still bound. Style, text
// and the list of children are kept in the WindowHost, so they move along when another object
// takes the window over.
class CWnd : public CObject {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;
    // Not copyable, since two objects with the same handle would both try to destroy the window.
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Null while no window is bound. Treat it as read-only from outside: it has to change together
    // with m_host and the registry.
    HWND m_hWnd = nullptr;
    // The special places of SetWindowPos.
    static const CWnd wndTop, wndBottom, wndTopMost, wndNoTopMost;
    HWND GetSafeHwnd() const { return m_hWnd; }
    // Lets a CWnd object stand where a handle is expected.
    operator HWND() const { return GetSafeHwnd(); }
    // The window object of a handle of this process, or null.
    static CWnd* FromHandle(HWND window);
    // Gives the same answer as FromHandle, so callers may use either.
    static CWnd* FromHandlePermanent(HWND window) { return FromHandle(window); }

    // Creation and destruction.
    virtual BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        void* context = nullptr);
    // Create and the overload with coordinates both end up here, so an override of this one sees
    // their requests too.
    virtual BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                          CWnd* parent, UINT id, void* param = nullptr);
    // For a child, idOrMenu carries the control id. The parent is looked up with FromHandle, so it
    // needs a CWnd of its own.
    BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU idOrMenu, void* param = nullptr);
    // Returns FALSE when there is no window or its destruction is already under way. Don't touch a
    // layer-owned object after it returns TRUE: it has been deleted.
    virtual BOOL DestroyWindow();
    // Takes over a window made by someone else (a dialog's template control).
    BOOL SubclassWindow(HWND window);
    // Finds the control by its id in parent and takes it over; FALSE when parent is null or has no
    // such control.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    // May change the values in cs before the window is made; FALSE cancels the creation.
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Runs with m_hWnd set, both in CreateEx just before WM_CREATE and at the end of
    // SubclassWindow, so setup needed in both cases goes here.
    virtual void PreSubclassWindow();
    // Called at the end of DestroyWindow with m_hWnd already null. An object that owns itself can
    // delete itself here.
    virtual void PostNcDestroy();

    // Message handling.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Sees a dispatched message before the message map does. An override should pass on what it
    // doesn't handle, or neither the map nor the default handling gets it.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // TRUE means handled, with the answer in result; FALSE leads to DefWindowProc.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The return value says whether the command was handled; a handler's own answer is not passed
    // on.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    // A control's turn at a notification it sent its parent (reflection).
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The map lookup behind the base OnChildNotify. It accepts a null result when the answer isn't
    // wanted.
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Default handling of the message being handled now.
    LRESULT Default();

    // Const because it uses the handle and changes no member, although the handler it reaches may
    // change the object.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // Without a proc the timer arrives as WM_TIMER, handled in OnTimer.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
    BOOL KillTimer(UINT_PTR id);

    // State and geometry (a child's positions are in its parent's client area).
    BOOL ShowWindow(int command);
    BOOL IsWindowVisible() const;
    BOOL IsWindowEnabled() const;
    BOOL EnableWindow(BOOL enable = TRUE);
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT* rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void GetWindowRect(RECT* rect) const;
    void GetClientRect(RECT* rect) const;
    void ClientToScreen(POINT* point) const;
    void ClientToScreen(RECT* rect) const;
    void ScreenToClient(POINT* point) const;
    void ScreenToClient(RECT* rect) const;
    void MapWindowPoints(CWnd* to, RECT* rect) const;
    void MapWindowPoints(CWnd* to, POINT* points, UINT count) const;
    void CenterWindow(CWnd* alternateOwner = nullptr);
    void BringWindowToTop();
    BOOL SetForegroundWindow();
    CWnd* SetActiveWindow();
    int SetWindowRgn(HRGN region, BOOL redraw);
    int GetWindowRgn(HRGN region) const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);

    // Text and font.
    void SetWindowText(LPCWSTR text);
    int GetWindowText(LPWSTR buffer, int size) const;
    void GetWindowText(CString& text) const;
    int GetWindowTextLength() const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CFont* GetFont() const;

    // Family.
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* parent);
    CWnd* GetOwner() const;
    void SetOwner(CWnd* owner);
    CWnd* GetTopLevelParent() const;
    CWnd* GetWindow(UINT command) const;
    CWnd* GetNextWindow(UINT command = GW_HWNDNEXT) const;
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int id);
    void SetDlgItemText(int id, LPCWSTR text);
    int GetDlgItemText(int id, CString& text) const;
    // A result of 0 can mean the number 0 or text that is no number; translated tells which.
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const;
    void SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE);
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    // Painting.
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    void InvalidateRgn(CRgn* region, BOOL erase = TRUE);
    void ValidateRect(const RECT* rect);
    void UpdateWindow();
    // The defaults cover the whole client area, erase it and repaint before returning.
    BOOL RedrawWindow(const RECT* rect = nullptr, CRgn* region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    CDC* GetDC();
    CDC* GetWindowDC();
    // Goes with GetDC and GetWindowDC: each context obtained there is to be handed back here.
    int ReleaseDC(CDC* dc);

    // Scroll bars of scrolling controls (SB_HORZ, SB_VERT).
    int GetScrollPos(int bar) const;
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
    void GetScrollRange(int bar, int* minPos, int* maxPos) const;
    void SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw = TRUE);

    // Input.
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();

    // Null while no window is bound.
    WindowHost* Host() const { return m_host; }

protected:
    friend class WindowHost;
    // The root of every class's message map.
    static const AFX_MSGMAP* GetThisMessageMap();
    // Virtual, so that lookups start at the most derived class's map; the static function beside
    // it gives a derived map its base without needing an object.
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // These handlers are not virtual. A derived class declares one with the same signature, lists
    // it in its message map and calls the CWnd version for the default handling. Here, -1 as the
    // answer cancels the creation.
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnNcDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSizing(UINT side, RECT* rect);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnClose();
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnEnable(BOOL enable);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonUp(UINT flags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnMButtonDown(UINT flags, CPoint point);
    afx_msg void OnMButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseHover(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    afx_msg void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnKeyUp(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
    afx_msg void OnSysKeyDown(UINT ch, UINT repeat, UINT flags);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg BOOL OnNcActivate(BOOL active);
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    // A null brush from a control's own handler means that it leaves the choice to its parent.
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT item);
    // The bar may be another kind of control, such as a slider, so use it through its CWnd
    // members.
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnInitMenu(CMenu* menu);
    afx_msg void OnInitMenuPopup(CMenu* menu, UINT index, BOOL sysMenu);
    afx_msg void OnContextMenu(CWnd* window, CPoint point);
    afx_msg BOOL OnCopyData(CWnd* from, COPYDATASTRUCT* data);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg void OnWindowPosChanged(WINDOWPOS* pos);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg int OnMouseActivate(CWnd* top, UINT hitTest, UINT message);
    afx_msg void OnCaptureChanged(CWnd* window);

private:
    // Needs access to the private m_layerOwned.
    friend void SetLayerOwned(CWnd*);
    // Makes the special places declared above. They hold a handle value but no host, so
    // DestroyWindow, called from their destructor, returns at once.
    explicit CWnd(HWND special) : m_hWnd(special) {}
    // Set and cleared together with m_hWnd. The host can outlive this object, because
    // DestroyWindow leaves its deletion to the event loop.
    WindowHost* m_host = nullptr;
    bool m_layerOwned = false; // made by the layer (a template control): deleted with its window
};

// MFC's CScrollBar: scroll messages pass the control that sent them as one.
class CScrollBar : public CWnd {};
