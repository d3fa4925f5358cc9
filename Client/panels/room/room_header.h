// The caption bar across the top of the standard and top-screen room
// windows, which have no system caption: the room's title with its follow
// link, the jackpot plate with the rolling pool counter and the winner
// ticker, the treasure-box count, the network picture, the online switch,
// the personal settings, two small buttons and the caption buttons. The
// room window is moved and sized by dragging the bar and its edges.
#pragma once

#include "cwnd.h"
#include "ctooltipctrl.h"
#include "jackpot_record.h"
#include "memory_dc.h"
#include "png_picture.h"
#include "rolling_counter.h"
#include "room_header_room.h"
#include "room_header_rules.h"
#include "room_window_messages.h"
#include "skin_button_ex.h"

#include <memory>

constexpr UINT IDC_ROOM_HEADER = 0xFFC0;
constexpr UINT ID_ROOM_HEADER_MENU = 8211, ID_ROOM_HEADER_INFO = 8212;
constexpr int kSettingsPersonalPage = 5, kSettingsNetworkPage = 3;

class CWndRoomHeader : public CWnd {
    DECLARE_DYNAMIC(CWndRoomHeader)
public:
    static constexpr UINT_PTR kTickerTimer = 1, kCounterTimer = 2;
    static constexpr UINT kTickerMs = 100, kCounterMs = 100;
    // The caption buttons' hover states.
    enum { kNormal = 0, kHover = 1, kPressed = 2 };
    // The online switch: online or invisible, each also pressed.
    enum { kOnline = 0, kOnlinePressed = 1, kInvisible = 2, kInvisiblePressed = 3 };

    CWndRoomHeader();
    ~CWndRoomHeader() override;

    // A child of the room window, which it remembers as its owner.
    virtual BOOL Create(IRoomHeaderRoom* room);
    // The room's information block (the new-style bar draws it).
    virtual void SetRoomInfo(const CString& text, int number) {}
    // Draws the whole bar; with a null DC on a window DC of its own.
    virtual void Draw(CDC* dc);
    virtual void ReloadSkin();

    void SetRoomTitle(LONG roomId, const CString& name);
    void SetJackpotWinner(const BYTE* record); // 140 bytes
    void SetTreasurePool(DWORD value);
    void SetTreasureBoxCount(int count);
    void SetNetState(int roundTripMs, int networkArea);
    void UpdateOnlineState();
    void SetPartnerId(int partnerId) { m_nPartnerId = partnerId; }
    int GetPartnerId() const { return m_nPartnerId; }

    BOOL PreTranslateMessage(MSG* msg) override;

    // What the bar shows now (read by the room window's tests and its own).
    const CString& GetTitle() const { return m_strTitle; }
    bool IsFollowed() const { return m_bFollowed; }
    const CString& GetTickerText() const { return m_strTicker; }
    int GetTickerOffset() const { return m_nTickerOffset; }
    const RollingCounter& GetCounter() const { return m_counter; }
    DWORD GetPoolValue() const { return m_dwPool; }
    int GetBoxCount() const { return m_nBoxCount; }
    int GetNetFrame() const { return NetFrameIndex(m_nRoundTrip, m_nNetArea); }
    int GetOnlineState() const { return m_nOnlineState; }
    const JackpotWinner& GetWinner() const { return m_winner; }
    bool IsTimerRunning(UINT_PTR id) const { return id == kTickerTimer ? m_nTickerTimer != 0 : m_nCounterTimer != 0; }

    // The hit rectangles, in client coordinates.
    CRect m_rcClose, m_rcMax, m_rcMin, m_rcSettings, m_rcStatus, m_rcNet, m_rcFollow, m_rcCounter, m_rcTicker,
        m_rcJackpot;
    CSkinButtonEx m_menuButton, m_infoButton;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnMenuButton();
    afx_msg void OnInfoButton();
    DECLARE_MESSAGE_MAP()

    // Shared with the new-style bar.
    bool IsRoomMaximized() const;
    // Sizing cursors on the edges and corners while the room window is not
    // maximised; true when the point is on one (the cursor is then set).
    bool TrackBorder(CPoint point);
    // Starts leave tracking once per stay of the mouse.
    void TrackLeave();
    // Hover states of the caption buttons and their tooltips; true when one changed.
    bool TrackCaptionButtons(CPoint point);
    // The status switch's tooltip.
    void TrackStatus(CPoint point);
    void SetTip(const CString& text);
    // Caption buttons and status switch press and release; true when handled.
    bool PressCaptionButton(CPoint point);
    bool ReleaseCaptionButton(CPoint point);
    // Drags or sizes the room window from a point of the bar.
    void DragRoomWindow(CPoint point);
    void PostRoomCommand(UINT command, CPoint point);
    void ClearCaptionHover();
    void DrawCaptionButtons(CDC* dc, HBITMAP maximise, HBITMAP restore, HBITMAP minimise, HBITMAP close);
    void SetHoverCursor(LPCWSTR cursor);

    static HBITMAP LoadSkinBitmap(const char16_t* name);
    static CSize BitmapSize(HBITMAP bitmap);
    static void DeleteBitmap(HBITMAP& bitmap);

    IRoomHeaderRoom* m_pRoom = nullptr;
    CToolTipCtrl m_tooltip;
    CString m_strTip;
    int m_nCloseState = kNormal, m_nMaxState = kNormal, m_nMinState = kNormal;
    int m_nOnlineState = kOnline;
    int m_bSettingsHover = 0;
    int m_bTracking = 0;
    BorderHit m_nBorderHit = kBorderNone;
    HCURSOR m_hCursor = nullptr;
    int m_nPartnerId = 0;
    // The jackpot plate with its counter and ticker; the new-style bar has none.
    bool m_bJackpotPlate = true;

private:
    void LoadBitmaps();
    void DeleteBitmaps();
    void DrawBackground(CDC* dc, const CRect& client);
    void DrawTitlePlate(CDC* dc);
    void DrawJackpotPlate(CDC* dc, const CRect& client);
    void DrawCounter(CDC* dc);
    void DrawTicker(CDC* dc);
    void DrawFrame(CDC* dc, const CRect& client);
    void DrawTreasureBox(CDC* dc);
    void DrawStatusAndSettings(CDC* dc, const CRect& client);
    void DrawNetPicture(CDC* dc, const CRect& client);
    void ToggleFollow();
    void StepTicker();

    HBITMAP m_hTopLeft = nullptr, m_hTopMid = nullptr, m_hTopRight = nullptr, m_hRoomName = nullptr,
            m_hRoomFight = nullptr, m_hRoomMax = nullptr, m_hRoomMin = nullptr, m_hRoomClose = nullptr,
            m_hRoomStore = nullptr, m_hMainMenu = nullptr, m_hUserStatus = nullptr, m_hOpTimes = nullptr,
            m_hNetRate = nullptr, m_hRoomMenu = nullptr;
    int m_bFollowHover = 0, m_bJackpotHover = 0;
    int m_nRoundTrip = 0, m_nNetArea = 0;
    CString m_strTitle;
    bool m_bFollowed = false;
    CString m_strTicker;
    int m_nTickerOffset = 0;
    // What stays between paints (the background and the plates), drawn once
    // for the window's size and theme; m_frameSize is empty until drawn.
    CMemoryDC m_frame;
    CSize m_frameSize;
    COLORREF m_frameTheme = 0;
    // The ticker's text drawn once and moved at each tick; what it shows
    // ("" before it is drawn) and its width.
    CMemoryDC m_tickerStrip;
    CString m_strTickerStrip;
    int m_nTickerStripWidth = 0, m_nTickerStripHeight = 0;
    int m_nTickerWidth = -1; // of m_strTicker; -1 when the winner changed
    UINT_PTR m_nTickerTimer = 0;
    std::unique_ptr<BYTE[]> m_jackpot; // 140 bytes while the window lives
    JackpotWinner m_winner;
    int m_nBoxCount = 0;
    DWORD m_dwPool = 0;
    UINT_PTR m_nCounterTimer = 0;
    CPngPicture m_digits;
    RollingCounter m_counter;
};
