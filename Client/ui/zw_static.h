// The toolkit's drawing surface: a static that paints a background picture
// (or a fill), an optional icon and one line of text; it can act as a link
// (hand cursor, hover font, click hook) and move its text as a marquee on
// a timer whose id its owner stores in m_nScrollTimer. Panels derive from it
// and override the drawing and hook operations.
//
// Scroll modes: 0 static, 1 horizontal marquee (3 px a tick), 3 vertical
// (1 px a tick); any other value stands still and is replaced after a
// countdown. Each text enters, pauses m_nPause ticks in the middle of the
// box, leaves, and then OnScrollCycle runs.
#pragma once

#include "cstatic.h"

class CZWStatic : public CStatic {
    DECLARE_DYNAMIC(CZWStatic)
public:
    CZWStatic();
    ~CZWStatic() override;

    UINT_PTR m_nScrollTimer = 0;
    int m_nScrollMode = 0;
    int m_nPause = 0;
    int m_bNarrowItems = 0;
    CString m_strText;
    CFont m_font;                   // made on first use from the default GUI font
    CFont* m_pHoverFont = nullptr;  // not owned
    CFont* m_pTextFont = nullptr;   // not owned; null: m_font
    CRect m_rcScroll;               // where moving text is clipped
    CRect m_rcText;                 // where the text stands; the link's hot area
    int m_nStillCountdown = 0;
    int m_bScrollStarted = 0;
    int m_bHovering = 0;
    int m_bLinkMode = 0;
    HCURSOR m_hHandCursor = nullptr, m_hArrowCursor = nullptr;
    COLORREF m_crBk;
    HBITMAP m_hBackground = nullptr; // a share of the caller's picture
    int m_nColumns = 0;              // 3: the middle of three side-by-side states
    int m_bFromParent = 1;           // the picture is the parent's background
    int m_nOffsetY = 0;
    int m_nReserved = 0;
    UINT m_nAlign = 0;               // 0, DT_CENTER or DT_RIGHT
    COLORREF m_crText = 0;
    HBITMAP m_hIcon = nullptr;       // owned; drawn with the key 0xFF00FF

    virtual void SetBkColor(COLORREF color) { m_crBk = color; }
    virtual void SetText(const char16_t* text);
    virtual void SetBackground(HBITMAP picture, int columns, int fromParent, int offsetY);
    virtual void SetTextAlign(UINT align) { m_nAlign = align; }
    virtual void SetTextColor(COLORREF color);
    virtual void SetIcon(HBITMAP icon);
    virtual void SetHoverFont(CFont* font) { m_pHoverFont = font; }
    virtual void SetTextFont(CFont* font) { m_pTextFont = font; }
    virtual void SetScrollMode(int mode) { m_nScrollMode = mode; }
    virtual void OnScrollCycle() {}
    // Paints everything; a null DC paints on a window DC.
    virtual void DrawContent(CDC* dc);
    virtual void DrawBackground(CDC* dc, int left, int top, int right, int bottom);
    virtual void OnLinkClicked() {}
    // Link mode: the text rectangle takes the text's size in the link font.
    virtual void CalcTextRect();

    // Paints at once, outside WM_PAINT.
    void Redraw() { DrawContent(nullptr); }
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnDestroy();
    afx_msg void OnClicked();
    DECLARE_MESSAGE_MAP()

    CFont* OwnFont();
    void OnLinkMouseMove(POINT screenPoint);
    void ScrollTick();
    void DrawIcon(CDC* dc, int x, int y) const;
    CSize IconSize() const;
    // The pause in the middle; true once it is over (the text then leaves).
    bool PauseOver();
};
