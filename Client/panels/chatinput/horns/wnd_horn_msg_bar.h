// The horn strip of a room window: a 23-pixel header (the "喇叭" tab, the
// "发送喇叭" link, a clock) over an HTML pane in which every horn, system
// broadcast, gift announcement and siege notice becomes a line. The rules
// live in CHornBarFeed and CHornBarClock; this window binds them to its
// pane, its header and its room window.
#pragma once

#include "chat_html_pane.h"
#include "cstatic.h"
#include "horn_bar_clock.h"
#include "horn_bar_feed.h"
#include "horn_bar_global_host.h"
#include "html_display_wnd.h"
#include "state_bar.h"
#include "zw_dfl_btn.h"
#include "zw_static.h"

#include <memory>

constexpr UINT WM_HORN_ADD = WM_USER + 1007;
constexpr UINT WM_HORN_ADD_SYSTEM = WM_USER + 1009;
constexpr UINT IDC_HORN_PANE = 2110, IDC_HORN_SEND_LINK = 2111, IDC_HORN_TAB = 2112, IDC_HORN_SEND_BUTTON = 2113,
               IDC_HORN_CLOCK = 0xFFFF;
constexpr UINT ID_HORN_ROOM_MENU = 1180;
constexpr UINT_PTR kHornClockTimer = 1;
constexpr int kHornPaneLimit = 1000;

class CWndHornMsgBar : public CStatic {
    DECLARE_DYNAMIC(CWndHornMsgBar)
public:
    CWndHornMsgBar();
    ~CWndHornMsgBar() override;

    // The room window the bar serves; before Create. None: a bar without room.
    void SetRoom(IHornBarRoom* room) { m_host.SetRoom(room); }

    virtual BOOL Create(CWnd* parent);
    virtual void SetTitleFormat(UINT flags) { m_nTitleFormat = flags; }
    virtual void SetTitleColor(COLORREF colour);
    virtual void SetColor(COLORREF colour) { m_crColor = colour; }
    virtual void SetTitle(const char16_t* title);
    virtual void SetBackground(HBITMAP bitmap, int columns, int alignToParent);
    virtual void SetTitleIcon(HBITMAP icon);
    // A horn chat record (length bytes) with the values of its notice.
    virtual void AddHornRecord(const BYTE* record, size_t length, int kind, DWORD roomId, DWORD senderRole,
                               DWORD senderId);
    // A ChatMsgRecord or broadcast record of that many bytes.
    virtual void AddBroadcastRecord(const BYTE* record, size_t length);
    virtual void AddChatRecord(const BYTE* record, size_t length);
    virtual void OnSiegeResult(const BYTE* record, size_t length, int quiet);
    // Seconds at +12 and the user at +4.
    virtual void SetMicTime(const BYTE* record, size_t length);
    virtual CString FormatMicTime(long seconds) const { return ::FormatMicTime(seconds); }
    virtual void ReloadSkin();
    // Empties the pane without the cleared notice.
    virtual void ClearLines();
    virtual void Paint(CDC* dc);
    virtual void DrawHeaderBackground(CDC* dc, int left, int top, int right, int bottom);
    virtual DWORD GetNextRingValue() const { return m_ring[(m_nRingIndex + 1) % 5]; }
    virtual void AddSiegeInfoLine() { m_feed.AddSiegeInfoLine(); }
    virtual CString GetClockText();

    BOOL PreTranslateMessage(MSG* msg) override;

    // For tests and pictures.
    CHtmlDisplayWnd& Pane() { return m_pane; }
    const SiegeState& Siege() const { return m_feed.Siege(); }

protected:
    CWndHornMsgBar(HornBarLook look, int headerHeight);

    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnLinkClicked(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPaneCleared(WPARAM wParam, LPARAM lParam);
    afx_msg void OnRoomMenu();
    afx_msg LRESULT OnChatRecord(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBroadcastRecord(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSendHorn();
    DECLARE_MESSAGE_MAP()

    // The children of the header and the page; the new bar has its own.
    virtual void CreateHeader();
    virtual void LayoutChildren(const CRect& inner);
    // The label after a clock text; the new bar also sets the room's clock.
    virtual void ShowClockText(const CString& text);
    virtual void OpenHornDialog();
    HornClockInputs ClockInputs() const;
    bool IsRvRoom() const { return m_host.IsRvRoom(); }
    void ReleasePictures();

    CHornBarGlobalHost m_host;
    HornBarLook m_look;
    int m_nHeaderHeight;
    CHornBarFeed m_feed{m_host, m_look};
    CHornBarClock m_clockRules;

    CString m_strTitle;
    CFont m_titleFont;
    HBITMAP m_hTitleIcon = nullptr;
    CHtmlDisplayWnd m_pane;
    std::unique_ptr<CChatHtmlPane> m_htmlPane;
    CStateBar m_sendLink;
    CZWStatic m_clock;
    CZWDflBtn m_tab;
    HBITMAP m_hTabPicture = nullptr; // the tab keeps a share; the icons are the children's
    DWORD m_ring[5] = {};
    int m_nRingIndex = 0;
    COLORREF m_crTitle = 0, m_crColor = 0;
    HBITMAP m_hHeaderBk = nullptr; // not owned
    int m_nColumns = 0;
    UINT m_nTitleFormat = 0;
    int m_bAlignToParent = 1;
    UINT_PTR m_nClockTimer = 0;
};
