// The panel of one mic seat: the seat's video (the own camera or a user's
// stream through the room's AV engine), a name line with the user's badge,
// the network delay indicator and a button for the user's menu. The room
// window decides who sits where and hands the bar that user; the bar drives
// the room window's engine and owns none.
#pragma once

#include "av_bar_room.h"
#include "cstatic.h"
#include "skin_button_ex.h"
#include "sorvane_chat.h"
#include "state_bar.h"
#include "tooltip_holder.h"
#include "video_bar_rules.h"

#include <functional>
#include <memory>

class CQuickGiftWnd;
struct RoomUserRecord;

constexpr UINT WM_SHOW_PENDING_USER = WM_USER + 402; // wParam user id
constexpr UINT IDB_NET_DELAY = 303;                  // five rows of 16 pixels
constexpr UINT IDC_AVBAR_NAME = 2116, IDC_AVBAR_CLOSE = 2120, IDC_AVBAR_FUNC = 2119, IDC_AVBAR_NOTHING = 2118,
               IDC_AVBAR_GIFT = 2115;
constexpr UINT_PTR kAVBarLatencyTimer = 102;

class CWndHostAVBar : public CStatic {
    DECLARE_DYNAMIC(CWndHostAVBar)
public:
    // How a save location is asked for a snapshot (the save dialog unless
    // set): false when none was chosen.
    using SavePathQuestion = std::function<bool(CWnd* parent, CString& path)>;
    static void SetSavePathQuestion(SavePathQuestion ask);

    CWndHostAVBar();
    ~CWndHostAVBar() override;

    BOOL Create(CWnd* parent, int seat);
    void SetAVEngine(ISorvaneChat* engine);
    void SetOwnerWnd(IAVBarRoom* owner) { m_pOwner = owner; }
    void SetThemeColor(COLORREF color) { m_crTheme = color; }
    void EnableMirror() { m_bMirror = 1; }
    virtual void SetBackground(HBITMAP bitmap, int mode, int offsetFlag);
    // Mode 0 takes the user off, 1 shows the own camera, 2 the user's
    // stream; shown at once, or on the next turn of the message loop when
    // deferred (a caller inside the engine's own message).
    void SetPendingUser(DWORD userId, const CString& name, int mode, int deferred = 0);
    DWORD GetUserId() const { return m_dwUserId; }
    CString GetUserName() const { return m_strUserName; }
    int GetMode() const { return m_nMode; }
    void SetAudioEnabled(BOOL on);
    void SetVideoEnabled(BOOL on);
    void OnUserUpdated(const RoomUserRecord* record);
    void SetNetworkDelay(DWORD value);
    virtual BOOL CanForceOffMic(DWORD userId);
    void UpdateFuncButton();
    int GetBadgeCode() const { return m_nBadge; }
    // The engine said the shown user's sound arrives.
    int IsSoundArriving() const { return m_bSoundArriving; }
    const CToolTipHolder& DelayIndicator() const { return m_delay; }
    // The quick-gift popup of this seat, once the gift command made it.
    CQuickGiftWnd* QuickGift() const { return m_quickGift.get(); }

    virtual void ReloadSkin();
    virtual void Paint(CDC* dc);
    virtual void DrawBackground(CDC* dc, RECT rect);
    virtual void GetVideoRect(RECT* out);
    virtual void RecalcLayout();
    virtual void OnSize(UINT type, int cx, int cy);
    virtual int OnCreate(LPCREATESTRUCT cs);
    virtual void ShowUserMenu();
    virtual void OnCloseCommand() {}
    BOOL PreTranslateMessage(MSG* msg) override;

    // The menu command handlers, also reached without the menu.
    void OnCommandId(UINT id);

protected:
    // The popups have no delay indicator; they fit long names with "...".
    int m_bHasDelayIndicator = 1;
    virtual CString FitName(const CString& name) { return name; }
    // The menu and the rights differ between host bars and popups.
    virtual AVBarMenu BuildMenu();
    virtual bool MayChatPrivately(DWORD viewerRole) const;
    virtual void OnVideoWindowTaken(CWnd*) {}
    void ShowUserVideo(DWORD userId, const CString& name, int mode);
    void StopShown();
    // The pieces of a bar's creation and painting its variants share.
    static CString SkinPath(const char16_t* name);
    void StoreBackground(HBITMAP bitmap, int mode, int offsetFlag);
    void CreateNameLabel(DWORD style);
    void CreateFuncButton(const char16_t* picture);
    void AttachDelayIndicator();
    void MoveVideoWindow(const RECT& rect);
    void DrawLogoCentred(CDC* dc, const RECT& area);
    void SizeLabelToText();
    int ComputeBadge(const RoomUserRecord* record);
    // The badge ends at `bottom`; with a strip height it is centred in a
    // strip of that height whose bottom is 2 pixels above `bottom`.
    void DrawBadge(CDC* dc, int bottom, int strip = 0);
    void TakeOffMic();
    void SaveSnapshot(const CString& path);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnDestroy();
    afx_msg void OnSizeMsg(UINT type, int cx, int cy);
    afx_msg int OnCreateMsg(LPCREATESTRUCT cs);
    afx_msg void OnTimer(UINT_PTR id);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg LRESULT OnShowPendingUser(WPARAM userId, LPARAM);
    afx_msg LRESULT OnNameClicked(WPARAM, LPARAM);
    afx_msg LRESULT OnVideoClosed(WPARAM user, LPARAM ofUser);
    afx_msg LRESULT OnSnapshot(WPARAM flag, LPARAM path);
    afx_msg LRESULT OnReport(WPARAM value, LPARAM);
    afx_msg LRESULT OnAudioState(WPARAM user, LPARAM arriving);
    afx_msg LRESULT OnEvent8003(WPARAM, LPARAM hasMic);
    afx_msg LRESULT OnUserAction(WPARAM user, LPARAM);
    DECLARE_MESSAGE_MAP()

    HBITMAP m_hLogo = nullptr;
    int m_nMode = 0;
    DWORD m_dwUserId = 0;
    CString m_strUserName;
    CStateBar m_nameLabel;
    CSkinButtonEx m_funcButton;
    CToolTipHolder m_delay;
    UINT_PTR m_nTimer = 0;
    ISorvaneChat* m_pEngine = nullptr;
    int m_nPendingMode = 0;
    DWORD m_dwPendingUser = 0;
    CString m_strPendingName;
    int m_bAudioEnabled = 1;
    int m_bVideoEnabled = 1;
    int m_nSeat = 1;
    int m_bAudioWasOn = 1;
    int m_bVideoWasOn = 1;
    int m_bSoundArriving = 0;
    int m_nBadge = 0;
    DWORD m_dwBadgeRole = 0;
    HBITMAP m_hFlag = nullptr;
    // The room window the bar was created in, null under another parent.
    IAVBarRoom* m_pOwner = nullptr;
    std::unique_ptr<CQuickGiftWnd> m_quickGift;
    int m_bMirror = 0;
    COLORREF m_crTheme = 0;
    HBITMAP m_hBackground = nullptr;
    int m_nBackgroundMode = 0;
    int m_bBackgroundOffset = 1;
};
