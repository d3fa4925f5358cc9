// The room's user bar: three lists (users, managers, the mic tab) behind tab
// buttons, a search box over the visible list, "我在哪", the mass-gift and
// search buttons. Its rules are the user bar model's; the lists show the
// model's ordered rows without copying them.
#pragma once

#include "icon_legend.h"
#include "cwnd.h"
#include "user_bar_model.h"
#include "user_list_view.h"
#include "zw_dlg_btn.h"
#include "zw_edit.h"

#include <functional>
#include <memory>
#include <vector>

// What the bar needs of its room window.
class IUserBarRoom : public IUserListRoom {
public:
    virtual int RoomKind() const = 0;
    virtual bool FindRoomUser(LONG userId, RoomUserRecord& user) const = 0;
    // Writes the leave line of a user who is still listed.
    virtual void LeaveNotice(const RoomUserRecord& user) = 0;
};

class CWndUserBar : public CWnd, public IUserBarHost {
public:
    static constexpr UINT kUsersTab = 1149, kManagersTab = 1190, kMicTab = 1189, kSearchButton = 1267,
                          kSearchBox = 65320, kFindMyself = 65321, kMassGift = 65328, kListId = 2155,
                          kIconLegend = 2318;

    explicit CWndUserBar(bool newBar = false);
    ~CWndUserBar() override;

    // Before Create: 1 makes wide lists and a private-mic tab.
    void SetMode(int mode) { m_nMode = mode; }
    int Mode() const { return m_nMode; }
    BOOL Create(CWnd* parent, UINT id, IUserBarRoom* room, const IUserEventLookup* events = nullptr);

    // The room's events.
    void Reset();
    void AddUser(const RoomUserRecord& record);
    // The chat writes the leave line first when notify is set.
    BOOL RemoveUser(LONG userId, bool notify = true);
    void RemoveAll() { Reset(); }
    // Enters many users at once: the rows are ordered once at the end.
    void AddUsers(const std::vector<RoomUserRecord>& records);
    std::optional<RoomUserRecord> UpdateMicState(const MicRequest& request);
    void OnManagerChanged(LONG userId, int change);
    void SetGeneralTitles(const RoomUserRecord* general, const RoomUserRecord* wife);
    void OnInvisibleChanged(const RoomUserRecord* user, DWORD oldFlag, DWORD newFlag);
    // A newer record of a listed user: a rank change moves his rows.
    void UpdateUser(const RoomUserRecord& record);
    void UpdateUserRow(const RoomUserRecord& record);
    // A rank change: kind 1 the host level, 2 the wealth level; the row stays.
    void UpdateUserField(const RoomUserRecord& record, int kind);
    // After a siege-game result, both users' rows show their records again.
    void OnSiegeResult(const RoomUserRecord* first, const RoomUserRecord* second);
    void SetGuestCount(int count);
    // Every picture and colour again after a theme change.
    void ReloadSkin();

    LONG FindUserIdByName(const CString& name, int = 0) const { return m_model ? m_model->FindUserIdByName(name) : 0; }
    int GetUserIds(LONG* ids, int capacity) const;
    int SelectUser(const RoomUserRecord* user);
    void SelectUserById(LONG userId);
    void ShowUserCard(const RoomUserRecord& user);
    void SetRoomName(const CString& name) { m_strRoomName = name; }
    void SetRoomValue(WORD value) { m_nRoomValue = value; }

    // Tabs and search.
    void SelectTab(UserTab tab);
    void ToggleSearch();
    void SetSearchText(const CString& text);
    void ApplySearch();
    void FindMyself();

    CUserListView* GetCurrentList() const { return m_model ? List(m_model->CurrentTab()) : nullptr; }
    CUserListView* List(UserTab tab) const;
    CString TabCaption(UserTab tab) const;
    // Null before Create.
    const CUserBarModel* Model() const { return m_model.get(); }
    // The users list's records in row order.
    std::vector<RoomUserRecord> Users() const;
    CString RowText(size_t index) const;

    // The mass-gift dialog (modal), made by whoever can: it lives with the
    // special gifts.
    static std::function<void(CWnd* bar)> s_openMassGift;
    void ShowIconLegend();
    // The multi-recipient gift dialog; nothing for a guest.
    void OpenMassGift();
    void CloseIconLegend();
    CWnd* IconLegend() const { return m_legend.Window(); }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnDestroy();
    afx_msg LRESULT OnBarLayout(WPARAM, LPARAM);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnSearchFocus();
    afx_msg void OnSearchBlur();
    DECLARE_MESSAGE_MAP()

private:
    // IUserBarHost
    int RoomKind() const override { return m_pRoom ? m_pRoom->RoomKind() : 0; }
    bool IsCurrentUserId(LONG userId) const override;
    RoomUserRecord& OwnRecord() override;
    DWORD HallViewerRole() const override;
    bool FindRoomUser(LONG userId, RoomUserRecord& user) const override;
    void LeaveNotice(const RoomUserRecord& user) override;

    void SyncLists();
    void RecalcLayout();
    void UpdateCaptions();
    void TakeOwnRecord(const RoomUserRecord& record);
    HBITMAP Picture(const char16_t* normal, const char16_t* newBar) const;
    void LoadBarPictures();
    void LoadButtonPictures();

    bool m_bNew;
    int m_nMode = 0;
    IUserBarRoom* m_pRoom = nullptr;
    const IUserEventLookup* m_pEvents = nullptr;
    NoUserEvents m_noEvents;
    std::unique_ptr<CUserBarModel> m_model; // made by Create, once the mode is known
    bool m_notifyLeave = false;
    std::unique_ptr<CUserListView> m_lists[3]; // users, managers, mic
    CZWDlgBtn m_tabs[3];
    CSkinButtonEx m_searchButton, m_findMyself, m_massGift;
    CZWEdit m_searchBox;
    BOOL m_bSearchShown = FALSE;
    HBITMAP m_hHeader = nullptr, m_hTab = nullptr;
    CIconLegendHolder m_legend;
    CString m_strRoomName;
    WORD m_nRoomValue = 0;
};

class CWndNewUserBar : public CWndUserBar {
public:
    CWndNewUserBar() : CWndUserBar(true) {}
};
