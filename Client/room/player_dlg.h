// The base of every room window: it enters its room through its room
// connection, turns the connection's notices into calls on its panels, keeps
// the room's state and timers, docks into the main window or floats, and
// offers the operations the panels call. The room layouts derive from it and
// place the panels.
#pragma once

#include "chat_msg_record.h"
#include "chat_send_bytes.h"
#include "dialog_popup.h"
#include "gift_broadcast_line.h"
#include "room_connection.h"
#include "room_notice.h"
#include "room_window_link.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class CChatView;
class CWndUserBar;

constexpr UINT IDD_PLAYER = 274;
constexpr int kDefaultRoomPort = 1600;
constexpr int kDefaultAVPort = 17600;

class CPlayerDlg : public CDialogPopup {
    DECLARE_DYNAMIC(CPlayerDlg)
public:
    static const DialogResource kTemplate;
    static constexpr int kMinTrackWidth = 1114, kMinTrackHeight = 726;

    // How a yes/no question is asked (the skinned message box of the main
    // program); none: the answer is no.
    using Question = std::function<bool(CWnd* parent, const CString& text)>;
    static void SetQuestion(Question ask);

    CPlayerDlg();
    ~CPlayerDlg() override;

    // The desktop is its parent: a room window floats on its own.
    BOOL CreateRoomWindow();

    // Entry (the first argument is reserved): 0 failed, 1 the request went
    // out (the result follows), 2 already in that room.
    int ConnectRoom(LONG reserved, DWORD roomId, DWORD address, LONG port, LONG partner, const CString& password,
                    LONG invisible);
    // The in-room flag; the last enter result in *result.
    int GetEnterResult(int* result);
    // The waiting box was closed: the entry is given up.
    void GiveUpEntry() { LeaveRoom(); }
    int ConfirmTicket(LONG programId, LONG type, LONG tf, const char16_t* text, LONG reserved);
    // Leaves the room; 100 ms later the main window deletes this window.
    void CloseRoom();
    void LeaveRoom();
    void Reconnect();
    int HasServerAddress() const { return m_connection.GetServerAddress() != 0; }
    void KillCloseTimer();
    void StopAutoMicTimer();
    void OnAccountLoggedIn() {}
    void SetHeaderNetState(LONG a, int b) {}
    void SetRoomTitle(const char16_t* name, LONG roomId);
    void SetEmbedded(CWnd* parent, int embedded);
    void SetFrameVisible(int show);

    // Services for the panels.
    int GetUserInfo(LONG userId, WCHAR* name, DWORD* flags, LONG* word2) const
    {
        return m_connection.GetUserInfo(userId, name, flags, word2);
    }
    LONG FindUserIdByName(const CString& name, int a) const;
    int GetUserList(LONG* ids, int count) const;
    void ShowSystemText(const CString& text);
    void ShowSystemText12(const CString& text);
    void ShowSystemMessage(const CString& text, int kind);
    void FlashIfInactive();
    void RequestLogin() {}
    // body: 12 bytes.
    void SendUserCommand(const void* body, LONG userId, WORD kind);
    void SendLatencyReport(LONG value);
    void SelectGiftTarget(const CString& name, LONG userId, int enable) {}
    void RefreshBalance() {}
    CString GetMicName(int seat) const;
    int PackGiftNames(LONG senderId, LONG receiverId, LONG propId, BYTE* out);
    void SendRoomGreeting(const RoomUserRecord& entered);
    void AutoOnMic(int on);
    void SetRoomKind(LONG kind) { m_nRoomKind = kind; }
    LONG GetRoomKind() const { return m_nRoomKind; }
    void SetPartnerId(LONG partner) { m_nPartnerId = partner; }
    LONG GetPartnerId() const { return m_nPartnerId; }
    LONG GetManagerId() const { return m_nManagerId; }
    int GetMicQueueCollapsed() const { return m_nMicQueueCollapsed; }
    // The hall list's name until the room's own confirms it.
    const CString& GetRoomName() const { return m_strRoomName; }
    const CString& GetRoomTitle() const { return m_strRoomTitle; }
    const CString& GetCaptionText() const { return m_strCaptionText; }
    int GetFavouriteMark() const { return m_nFavouriteMark; }
    int IsFullMode() const { return m_bFullMode; }
    int IsFrameVisible() const { return m_bFrameVisible; }
    int IsEmbedded() const { return m_bEmbedded; }
    int IsTopMost() const { return m_bTopMost; }
    DWORD GetAVServer() const { return m_dwAVServer; }
    LONG GetAVPort() const { return m_nAVPort; }

    CRoomConnection& GetConnection() { return m_connection; }
    CChatView* GetChatView() const { return m_pChatView; }
    CWndUserBar* GetUserBar() const { return m_pUserBar; }

    BOOL PreTranslateMessage(MSG* msg) override;

    // Room operations the layouts replace.
    virtual void ResetRoom(int full) {}
    virtual void ResetPanelHeight(int flag);
    virtual void OnUserListChanged(int a, int relayout);
    virtual void SelectChatTarget(const CString& name, LONG userId, int giftFlag, int listFlag) {}
    virtual LONG GetMicUserId(int seat) { return 0; }
    virtual void OnUserEntered(const RoomUserRecord& record, int mark, int isNew) {}
    virtual void OnUserLeft(WPARAM a, LONG userId) {}
    virtual void AddRoomChat(const RoomChatRecord* record);
    virtual void ShowGiftBroadcast(const BYTE* gift, size_t size, int flag);
    virtual void OnUserRankChanged(const RoomUserRecord& record, int kind);
    virtual void AddChatMessage(const ChatMsgRecord* record, LPARAM value);
    virtual void AddChatNotice(const ChatMsgRecord* record, LPARAM value);
    virtual void AddGiftLine(const BYTE* data, size_t size, LPARAM value) {}
    virtual int SendRoomData(const void* data, LONG length, LONG type);
    virtual void ShowTipText(const CString&) {}
    virtual void ShowActivityReward(const CString&) {}
    virtual void ShowChatFloatWnd(int show) {}
    virtual void ResetChatPanes();
    virtual void SetMicQueueCollapsed(int value) { m_nMicQueueCollapsed = value; }
    virtual void OpenRoomGame(const BYTE*) {}
    virtual BOOL RecalcLayout(int a, int b);
    virtual int GetPopupAreaLeft() { return 233; }
    virtual int GetRightColumnWidth() { return 245; }
    virtual int CreateChatView() { return 0; }
    virtual void OnEnterRoomResult(LONG code, LONG roomId);
    virtual void CreateAVEngine() {}
    virtual void ReleaseAVEngine() {}
    virtual void ConnectAVEngine(LONG roomId, DWORD ip, LONG port) {}
    virtual void ResetAVServerFailures() {}
    virtual void StopIpLookup() {}
    virtual void ResetMicState() {}

    // The skinned frame's hooks.
    void DrawCaptionText(CDC* dc, int x, int y) override;
    void DrawMenuButton(HDC dc, int left, int top, int right, int bottom, int state) override;
    int GetMenuButtonRect(RECT* rect) override;
    int HitTestCaptionButton(int x, int y) override;
    void OnCaptionMenu(int x, int y) override;
    void UpdateWindowRegion() override;
    int GetClientArea(RECT* rect) override;
    int GetInnerArea(RECT* rect) override;
    void OnLanguageChanged() override;
    void OnSkinChanged() override;
    void OnFrameCreated() override { OnSkinChanged(); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void LayoutControls() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Every timer of the room starts and stops here (tests record the order).
    virtual void StartRoomTimer(UINT_PTR id, UINT ms);
    virtual void StopRoomTimer(UINT_PTR id);
    bool IsRoomTimerRunning(UINT_PTR id) const;
    // A car animation shown for lifetimeMs; the car timer ages it.
    void AddCarShow(int lifetimeMs);
    size_t CarShowCount() const { return m_carShows.size(); }
    // The AV server failure count is reset every three minutes.
    void StartAVFailureTimer();

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnSizing(UINT side, RECT* rect);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnMouseHover(WPARAM, LPARAM);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg LRESULT OnUser1(WPARAM code, LPARAM data);
    afx_msg LRESULT OnReEnter(WPARAM, LPARAM redirect);
    afx_msg LRESULT OnEnterResultMsg(WPARAM code, LPARAM roomId);
    afx_msg LRESULT OnRoomSettingsStored(WPARAM, LPARAM);
    afx_msg LRESULT OnUserUpdated(WPARAM wParam, LPARAM userId);
    afx_msg LRESULT OnUserListChangedMsg(WPARAM wParam, LPARAM userId);
    afx_msg LRESULT OnKickWarning(WPARAM result, LPARAM);
    afx_msg LRESULT OnIgnored(WPARAM, LPARAM) { return 0; }
    afx_msg LRESULT OnRoomNotice(WPARAM type, LPARAM notice);
    afx_msg LRESULT OnRoomTextNotice(WPARAM type, LPARAM notice);
    afx_msg LRESULT OnAddChatRecord(WPARAM, LPARAM record);
    DECLARE_MESSAGE_MAP()

    CRoomConnection m_connection;
    void ToggleFullMode();
    bool AskQuestion(const CString& text);
    // The notices the window handles itself.
    void OnRoomEntered(const BYTE* payload, size_t size);

    CChatView* m_pChatView = nullptr;  // made by the layout, deleted here
    CWndUserBar* m_pUserBar = nullptr; // made by the layout, deleted here

    CString m_strRoomName;
    LONG m_nRoomId = 0;
    LONG m_nRoomKind = 0;
    LONG m_nPartnerId = 0;
    LONG m_nManagerId = 0;
    LONG m_nLastEnterResult = 0;
    int m_bFoundInList = 0;
    DWORD m_dwLastServer = 0;
    int m_nMicQueueCollapsed = 0;
    int m_bMuted = 0;
    DWORD m_dwAVServer = 0;
    LONG m_nAVPort = 0;
    int m_nLastCatalogueVersion = 0;

    int m_bEmbedded = 0;
    int m_bFullMode = 1;
    int m_bFrameVisible = 1;
    int m_bTopMost = 0;
    int m_bTracked = 0, m_bHover = 0, m_bSizingCursor = 0;
    HBITMAP m_hMenuButton = nullptr;
    CRect m_lastWindowRect;
    CString m_strRoomTitle, m_strCaptionText;
    int m_nFavouriteMark = 0;
    int m_nPanelHeight = 268, m_nPanelWidth = 300, m_nBarHeight = 38;
    std::unique_ptr<BYTE[]> m_giftRecordA, m_giftRecordB;

private:
    struct RoomTimer {
        UINT_PTR id;
        UINT_PTR running; // what starting it returned, 0 when stopped
    };
    UINT_PTR& TimerSlot(UINT_PTR id);
    void OnCarTick();
    void ApplyFramePlacement(bool topMost);

    std::vector<RoomTimer> m_timers;
    std::vector<int> m_carShows; // remaining lifetime in ms
    // Quillet's thread reaches the window only through it.
    CRoomWindowLink m_link{[this] { return m_strRoomName; }};
};
