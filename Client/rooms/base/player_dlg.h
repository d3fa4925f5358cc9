// The base of every room window: it enters its room through its room
// connection, turns the connection's notices into calls on its panels, keeps
// the room's state and timers, docks into the main window or floats, and
// offers the operations the panels call. The room layouts derive from it and
// place the panels.
#pragma once

#include "chat_msg_record.h"
#include "chat_send_bytes.h"
#include "dialog_popup.h"
#include "dynamic_library.h"
#include "gift_broadcast_line.h"
#include "gift_notice_record.h"
#include "prop_result_json.h"
#include "room_av.h"
#include "room_catalogue.h"
#include "room_connection.h"
#include "room_frame_state.h"
#include "room_gifts.h"
#include "room_horns.h"
#include "room_lines.h"
#include "room_links.h"
#include "room_lookups.h"
#include "room_notice.h"
#include "room_notice_handlers.h"
#include "room_notice_steps.h"
#include "room_panel_hosts.h"
#include "room_private_mics.h"
#include "room_settings_menu.h"
#include "room_show_player.h"
#include "room_user_menu.h"
#include "room_users.h"
#include "room_visit.h"
#include "room_window_link.h"
#include "wnd_user_option_bar.h"

#include <vector>

class CChatView;
class CWndStageBar;
class CWndUserBar;
class CWndHornMsgBar;
class CWndMsgBar;
struct GiftNotice;
class CWndHostAVBar;

constexpr UINT IDD_PLAYER = 274;
constexpr int kDefaultRoomPort = 1600;
constexpr int kDefaultAVPort = 17600;
// The splitter between the chat panes that reports to the room window.
constexpr UINT IDC_ROOM_CHAT_SPLITTER = 65469;

class CPlayerDlg : public CDialogPopup,
                   public IRoomPanelHosts,
                   public IRoomNoticeSteps {
    DECLARE_DYNAMIC(CPlayerDlg)
public:
    static const DialogResource kTemplate;
    static constexpr int kMinTrackWidth = 1114, kMinTrackHeight = 726;

    CPlayerDlg();
    ~CPlayerDlg() override;

    // The desktop is its parent: a room window floats on its own.
    BOOL CreateRoomWindow();

    // Entering, leaving and re-entering the room (room_visit.h).
    CRoomVisit& Visit() { return m_visit; }
    // The round trip and network area of the main window's one-second timer.
    virtual void SetHeaderNetState(LONG roundTripMs, int networkArea) {}
    void SetRoomTitle(const char16_t* name, LONG roomId);
    void SetEmbedded(CWnd* parent, int embedded);
    void SetFrameVisible(int show);

    // Services for the panels.
    void FlashIfInactive();
    // A guest is asked to log in: the main window's login dialog.
    void RequestLogin();
    void SetRoomKind(LONG kind) { m_nRoomKind = kind; }
    int GetRoomKind() const { return m_nRoomKind; }
    void SetPartnerId(LONG partner) { m_nPartnerId = partner; }
    LONG GetPartnerId() const { return m_nPartnerId; }
    LONG GetManagerId() const { return m_nManagerId; }
    LONG GetRoomNumber() const { return m_nRoomId; }
    int GetMicQueueCollapsed() const { return m_nMicQueueCollapsed; }
    // The hall list's name until the room's own confirms it.
    const CString& GetRoomName() const { return m_strRoomName; }
    const CString& GetRoomTitle() const { return m_strRoomTitle; }
    const CString& GetCaptionText() const { return m_strCaptionText; }
    int GetFavouriteMark() const { return m_nFavouriteMark; }
    int IsFullMode() const { return m_frame.fullMode; }
    int IsFrameVisible() const { return m_frame.frameVisible; }

    // The AV engine, the horn dialog and horns, the private mics.
    CRoomAV& AV() { return m_av; }
    CRoomHorns& Horns() { return m_horns; }
    CRoomPrivateMics& PrivateMics() { return m_privateMics; }
    IAVBarRoom* AVBarRoom() override { return &m_links.avBar; }
    IMicBarRoom* MicBarRoom() override { return &m_links.micBar; }
    IGoldenEggRoom* EggRoom() override { return &m_links.egg; }
    ISpecialGiftRoomWindow* SpecialGiftRoom() override { return &m_links.specialGift; }
    // The seat the user is on: public 1 to 3, else his private one; 0 for none.
    virtual int FindMicSeat(LONG userId);
    virtual void ShowPrivateMicPopups(int show) { m_privateMics.ShowPopups(show); }
    virtual int GetPopupAreaTop() { return 0; }

    CRoomConnection& GetConnection() { return m_connection; }
    // The room's users (names, lookups, the viewer) and its two menus.
    CRoomUsers& Users() { return m_users; }
    CRoomUserMenu& UserMenu() { return m_userMenu; }
    CRoomSettingsMenu& SettingsMenu() { return m_settingsMenu; }
    int IsMuted() const { return m_bMuted; }
    CChatView* GetChatView() const { return m_pChatView; }
    // Where the room's lines go (room_lines.h): the chat view here; a layout
    // without one answers its own.
    virtual CRoomLines& Lines() { return m_chatLines; }
    CWndUserBar* GetUserBar() const { return m_pUserBar; }
    CWndHornMsgBar* GetHornBar() const { return m_pHornBar; }
    CWndMsgBar* GetMsgBar() const { return m_pMsgBar; }
    CWndStageBar* GetGiftBar() const { return m_pGiftBar; }
    // The gifts and props, and the prop catalogue, of the room.
    CRoomGifts& Gifts() { return m_gifts; }
    CRoomCatalogue& Catalogue() { return m_catalogue; }
    // The hosts the room's panels see it through.
    CRoomLinks& Links() { return m_links; }

    // After an account login the chat input's check box is cleared (in the
    // layouts that have one).
    virtual void UncheckChatInput() {}

    BOOL PreTranslateMessage(MSG* msg) override;

    // Room operations the layouts replace.
    virtual void ResetRoom(int full) {}
    // The title changed (SetRoomTitle): the marquee's welcome line follows.
    virtual void OnRoomTitleChanged() {}
    virtual void ResetPanelHeight(int flag);
    virtual void SelectChatTarget(const CString& name, LONG userId, int giftFlag, int listFlag);
    // The user on public seat 1 to 3; none while the seats are not built.
    virtual LONG GetMicUserId(int seat) const { return 0; }
    // Host video bar 1 to 3 of the layout, null when it has none.
    virtual CWndHostAVBar* GetHostAVBar(int seat) const { return nullptr; }
    virtual void OnUserEntered(const RoomUserRecord& record, int mark, int isNew) {}
    // An entry list's newcomers, in the list's order.
    virtual void OnUsersEntered(const std::vector<RoomUserRecord>& records, int mark);
    virtual void OnUserLeft(WPARAM a, LONG userId) {}
    virtual void OnUserRankChanged(const RoomUserRecord& record, int kind);
    // The Flash shows, cars, star showers, gift strips and the marquee's
    // gift line (room_show_player.h); a layout may replace the gift line.
    CRoomShowPlayer& ShowPlayer() { return m_shows; }
    virtual void AddGiftLine(const BYTE* data, size_t size, LPARAM value) { m_shows.AddGiftLine(data, size, value); }
    virtual int SendRoomData(const void* data, LONG length, LONG type);
    virtual void SetMicQueueCollapsed(int value) { m_nMicQueueCollapsed = value; }

    virtual BOOL RecalcLayout(int a, int b);
    virtual int GetPopupAreaLeft() { return 233; }
    virtual void OnMicDown();

    virtual void RemoveMicQueueUser(const RoomUserRecord& record) {}
    virtual void UpdateOnlineState() {}
    // The windows that show balances hear of it (the gift bar, and the point exchange closes).
    virtual void OnBalanceChanged();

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
    // The mic link the standard and top-screen layouts share.
    friend class CRoomMicLink;
    friend class CRoomDialogsHost;
    friend class CRoomSettingsMenu;
    friend class CRoomAV;
    friend class CRoomHorns;
    friend class CRoomShowPlayer;
    template <class Host> friend class CRoomMicServices;
    friend class CRoomGifts;
    friend class CRoomCatalogue;
    friend class CRoomUsers;
    friend class CRoomUserMenu;
    friend class CRoomVisit;
    friend class CRoomLookups;
    friend class CRoomNoticeHandlers;
    // The gift bar the layout chose, on the room's gift link, made and shown.
    void PlaceGiftBar(CWndStageBar* bar, UINT id);
    // The message bar's colour and band of the current skin.
    void ApplyMsgBarSkin();
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void LayoutControls() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Every timer of the room starts and stops here (tests record the order).
    virtual void StartRoomTimer(UINT_PTR id, UINT ms);
    virtual void StopRoomTimer(UINT_PTR id);
    bool IsRoomTimerRunning(UINT_PTR id) const;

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
    afx_msg LRESULT OnRoomSettingsStored(WPARAM, LPARAM);
    afx_msg LRESULT OnIgnored(WPARAM, LPARAM) { return 0; }
    afx_msg LRESULT OnRoomNotice(WPARAM type, LPARAM notice);
    afx_msg LRESULT OnRoomTextNotice(WPARAM type, LPARAM notice);
    afx_msg LRESULT OnAddChatRecord(WPARAM, LPARAM record);
    // The connection's direct messages go to the parts that own them.
    DECLARE_MESSAGE_MAP()

    // Quillet's thread reaches the window only through it; declared before
    // the connection so that it outlives the connection's network thread.
    CRoomWindowLink m_link{[this] { return m_strRoomName; }};
    CRoomConnection m_connection;
    CRoomVisit m_visit{*this};
    void ToggleFullMode();

    CChatView* m_pChatView = nullptr;  // made by the layout, deleted here
    CRoomLines m_chatLines{*this};
    CRoomLinks m_links{*this};
    CRoomNoticeHandlers m_notices{*this};
    CRoomShowPlayer m_shows{*this}; // its strips talk to the links
    CRoomSettingsMenu m_settingsMenu{*this};
    CRoomUsers m_users{*this};
    CRoomUserMenu m_userMenu{*this};
    CWndUserBar* m_pUserBar = nullptr; // made by the layout, deleted here
    CWndUserOptionBar m_userOptionBar;  // a layout that shows it creates it
    CWndHornMsgBar* m_pHornBar = nullptr; // made by the layout, deleted here
    CWndMsgBar* m_pMsgBar = nullptr;      // made by the layout, deleted here
    CWndStageBar* m_pGiftBar = nullptr;   // made by the layout, deleted here

    CString m_strRoomName;
    LONG m_nRoomId = 0;
    LONG m_nRoomKind = 0;
    LONG m_nPartnerId = 0;
    LONG m_nManagerId = 0;
    int m_nMicQueueCollapsed = 0;
    int m_bMuted = 0;
    // The engine's module outlives the popups' engines: declared first.
    CRoomAV m_av{*this};
    CRoomPrivateMics m_privateMics{*this};
    CRoomHorns m_horns{*this};
    CRoomCatalogue m_catalogue{*this};
    CRoomGifts m_gifts{*this};
    CRoomLookups m_lookups{*this}; // after the links it reports to

    RoomFrameState m_frame;
    CString m_strRoomTitle, m_strCaptionText;
    int m_nFavouriteMark = 0;
    int m_nPanelHeight = 268;

private:
    struct RoomTimer {
        UINT_PTR id;
        UINT_PTR running; // what starting it returned, 0 when stopped
    };
    UINT_PTR& TimerSlot(UINT_PTR id);
    std::vector<RoomTimer> m_timers;
};
