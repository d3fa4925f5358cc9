// The skinned frame of almost every window: caption bar, borders, caption
// buttons and caption text painted from skin pictures, a rounded region,
// dragging by the caption band and sizing by the borders. Three styles:
// main frame (all four caption buttons), resizable (close, maximize,
// minimize; border sizing) and popup (close only).
#pragma once

#include "cdialog.h"
#include "ctooltipctrl.h"

// A dialog that draws its caption and borders inside its own client area and leaves the content to
// subclasses through virtual hooks. The style flags decide which caption buttons exist, and the
// rectangle methods give positions that painting and hit tests share, so a button reacts where it
// is drawn. Mouse handlers change a button through SetCaptionButtonState, which stores the state
// and redraws that button at once; moving, sizing and closing go out as system commands. OnPaint
// rebuilds the whole frame from the stored states through DrawFrame.
class CDialogBase : public CDialog {
    DECLARE_DYNAMIC(CDialogBase)
public:
    // The title text is the template's caption.
    CDialogBase(UINT templateId, CWnd* parent = nullptr);
    explicit CDialogBase(const DialogResource& resource, CWnd* parent = nullptr);
    ~CDialogBase() override;

    // Null counts as empty text. Nothing is repainted here, so a visible window shows the new
    // title at its next paint.
    void SetTitleText(LPCWSTR text) { m_strTitle = text ? text : u""; }
    const CString& GetTitleText() const { return m_strTitle; }
    void SetMainFrameStyle(BOOL on);
    void SetResizableStyle(BOOL on);
    void SetMinTrackSize(int width, int height) { m_nMinTrackWidth = width, m_nMinTrackHeight = height; }
    // Moves the start of the background and side borders; the band that drags the window follows
    // m_nCaptionHeight and stays as it was.
    void SetTitleBarHeight(int height) { m_nTitleBarHeight = height; }
    void SetPaintMode(int mode) { m_nPaintMode = mode; }
    // Tip texts are read when the pointer enters a button, so a change shows at the next hover. An
    // empty text means no tip.
    void SetCloseTipText(LPCWSTR text) { m_strCloseTip = text ? text : u""; }
    void SetMaximizeTipText(LPCWSTR text) { m_strMaximizeTip = text ? text : u""; }
    void SetRestoreTipText(LPCWSTR text) { m_strRestoreTip = text ? text : u""; }
    void SetMinimizeTipText(LPCWSTR text) { m_strMinimizeTip = text ? text : u""; }
    void SetMenuTipText(LPCWSTR text) { m_strMenuTip = text ? text : u""; }
    int GetCaptionHeight() const { return m_nCaptionHeight; }
    int GetTitleBarHeight() const { return m_nTitleBarHeight; }
    int GetBottomBarHeight() const { return m_nBottomBandHeight; }
    int GetLeftBorder() const { return m_nLeftBorder; }
    int GetRightBorder() const { return m_nRightBorder; }
    int GetBottomBorder() const { return m_nBottomBorder; }
    // The state row (0 normal, 1 hover, 2 pressed) a caption button shows;
    // 1 close, 2 maximize/restore, 3 minimize, 4 menu.
    int GetCaptionButtonState(int button) const;
    CToolTipCtrl& GetCaptionToolTip() { return m_tooltip; }

    // Hooks and drawing steps subclasses override.
    virtual void OnFrameCreated() {}
    virtual void OnLanguageChanged() {}
    // Also runs each time a menu is about to open, from OnInitMenu, so an override must bear
    // repeated calls.
    virtual void OnSkinChanged() {}
    // Gets the off-screen DC after the frame is drawn and before the buttons and caption text,
    // which therefore stay on top.
    virtual void OnPaintBackground(CDC* dc) {}
    // Called after border drags, activation changes and menu openings too, so an override must not
    // assume that the size has changed.
    virtual void OnFrameResized() {}
    virtual void DrawCaptionText(CDC* dc, int x, int y);
    virtual void DrawCloseButton(HDC dc, int left, int top, int right, int bottom, int state);
    virtual void DrawMaxButton(HDC dc, int left, int top, int right, int bottom, int state);
    virtual void DrawMinButton(HDC dc, int left, int top, int right, int bottom, int state);
    virtual void DrawMenuButton(HDC dc, int left, int top, int right, int bottom, int state);
    virtual void DrawTitleText(CDC* dc, int left, int top, int right, int bottom);
    virtual void DrawCaptionBar(HDC dc, int x, int y, int right, int bottom);
    // Each of the other button rectangles starts from its right-hand neighbour, so overriding this
    // one shifts the whole row.
    virtual int GetCloseButtonRect(RECT* rect);
    virtual int GetMaxButtonRect(RECT* rect);
    virtual int GetMinButtonRect(RECT* rect);
    virtual int GetMenuButtonRect(RECT* rect);
    virtual int HitTestCaptionButton(int x, int y);
    // The point is in screen coordinates.
    virtual void OnCaptionMenu(int x, int y) {}
    virtual void UpdateWindowRegion();
    virtual void DrawFrame(CDC* dc, int left, int top, int right, int bottom);

    BOOL PreTranslateMessage(MSG* msg) override;

    // The border zone (1 to 8, 0 none) at a client point.
    int HitTestBorderZone(CPoint point) const;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSizing(UINT side, RECT* rect);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg BOOL OnNcActivate(BOOL active);
    afx_msg void OnInitMenu(CMenu* menu);
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    void InitFrame();
    void SetCaptionButtonState(int button, int state);
    void InvalidateCaptionBand();
    void DrawButton(HDC dc, int button, int state);

    CFont m_captionFont;
    CString m_strTitle;
    // The button that took the mouse press, 0 for none. While it is set, leaving the button keeps
    // the mouse capture, so the release still arrives.
    int m_nPressedButton = 0;
    // The button shown as hover or pressed, 0 for none. It drops to 0 when a held button is left,
    // while m_nPressedButton stays.
    int m_nHotButton = 0;
    int m_nCloseMargin = 9;
    int m_nCaptionButtonTop = 0;
    int m_nCloseState = 0, m_nMaxState = 0, m_nMinState = 0, m_nMenuState = 0;
    BOOL m_bBorderDrag = FALSE;
    BOOL m_bMainFrame = FALSE;
    BOOL m_bResizable = FALSE;
    // The height of the band that drags the window, answers double clicks and is redrawn on
    // activation. The background starts lower, at m_nTitleBarHeight.
    int m_nCaptionHeight = 32;
    int m_nBottomBandHeight = 27;
    int m_nTitleBarHeight = 87;
    int m_nLeftBorder = 12, m_nRightBorder = 12, m_nBottomBorder = 12;
    COLORREF m_crBackground = 0;
    CToolTipCtrl m_tooltip;
    CString m_strCloseTip, m_strMaximizeTip, m_strRestoreTip, m_strMinimizeTip, m_strMenuTip, m_strTitle2;
    // The last border zone under the pointer, kept so that the arrow cursor is restored once on
    // leaving it.
    int m_nSizingZone = 0;
    // Off for windows that size themselves by edges of their own.
    BOOL m_bBorderSizing = TRUE;
    // The smallest window size OnSizing allows, in pixels; SetResizableStyle lowers it to 320 by
    // 270.
    int m_nMinTrackWidth = 1021, m_nMinTrackHeight = 736;
    int m_nPaintMode = 0;

private:
    CBrush m_ctlBrush;
    // Starts as no valid colour; OnCtlColor compares it with the theme colour to see whether the
    // brush is stale.
    COLORREF m_ctlBrushColor = CLR_INVALID;
};
