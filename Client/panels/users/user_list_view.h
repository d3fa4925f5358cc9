// The room's user lists: owner-data report lists over ordered rows kept
// elsewhere (the user bar's) or by the list itself (the mass-gift list).
// Painting, hit tests and tips ask the rows for row i; nothing per row is
// kept in the window. Each list owns one user card.
#pragma once

#include "list_ctrl_ex.h"
#include "ctooltipctrl.h"
#include "user_badge_pictures.h"
#include "user_cell_codes.h"
#include "user_info_popup.h"
#include "user_order_list.h"

#include <functional>
#include <set>
#include <utility>
#include <vector>

constexpr UINT WM_USER_LIST_MENU = WM_USER + 2003;        // from a room panel's list
constexpr UINT WM_USER_LIST_DIALOG_MENU = WM_USER + 2004; // from a list inside a dialog

// What a list asks of the room window it serves.
class IUserListRoom {
public:
    virtual ~IUserListRoom() = default;
    virtual void SelectChatTarget(const CString& name, LONG userId) = 0;
    virtual bool IsConsentMicUser(LONG userId) const = 0;
    // The window the context-menu request goes to.
    virtual CWnd* MenuWindow() = 0;
};

class CUserListView : public CListCtrlEx {
    DECLARE_DYNAMIC(CUserListView)
public:
    static constexpr UINT kAnimationTimer = 1000;

    explicit CUserListView(BOOL dialogHosted = FALSE, UserListKind kind = UserListKind::Plain);
    ~CUserListView() override;

    BOOL Create(CWnd* parent, UINT id, const RECT& rect);

    UserListKind Kind() const { return m_kind; }
    void SetListId(int id) { m_nListId = id; }
    void SetPlainNames(BOOL plain) { m_bPlainNames = plain; }
    void EnableBadgeAnimation(BOOL on);
    void SetRoom(IUserListRoom* room) { m_pRoom = room; }
    void SetEvents(const IUserEventLookup* events) { m_pEvents = events; }

    // The rows shown. Without a source the list shows its own rows.
    void SetSource(const CUserOrderList* rows) { m_pSource = rows; }
    const CUserOrderList& Rows() const { return m_pSource ? *m_pSource : m_ownRows; }
    CUserOrderList& OwnRows() { return m_ownRows; }
    // After the rows changed: the row count, the selected user kept, a repaint.
    void SyncRows();
    const RoomUserRecord* RecordAt(int row) const;
    const RoomUserRecord* FindUser(LONG userId) const { return Rows().Find(userId); }
    int RowCount() const;

    // The state code of the user's rows is taken again, private mic first.
    int UpdateUserRow(const RoomUserRecord& user);
    // Wide lists: the last row counts the guests.
    void SetGuestCount(int count);
    // The card's and the list's colours again after a theme change.
    void ReloadSkin();

    // Selects, focuses and shows the user's row; -1 when he has none.
    int SelectUserRow(LONG userId);
    LONG SelectedUserId() const;
    void ShowUserCard(const RoomUserRecord* user);
    CUserInfoPopup& Card() { return m_card; }
    COLORREF OddRowColor() const { return m_crOddRow; }

    // The codes and tip of a cell, as the painter and the tooltip see them.
    UserRowCodes CodesOf(const RoomUserRecord& user) const;
    CString TipAt(CPoint point) const;
    UserListViewer Viewer() const;

    // Check boxes of the mass-gift list.
    bool IsChecked(LONG userId) const { return m_checked.count(userId) != 0; }
    void SetCheck(LONG userId, bool on);
    int CountChecked() const;
    void SetCheckAll(bool on);
    void SetCheckHosts(bool on);
    void SetCheckRoomManagers(bool on);
    void SetCheckVipAndAbove(bool on);
    // 1 when every ticked user fitted, 0 when the array filled up first.
    int GetCheckedUserIds(LONG* ids, int capacity) const;

    // The cells the animation tick redraws: visible rows only.
    std::vector<std::pair<int, int>> AnimatedCells() const;
    void Tick();

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // Where the tick's redraw of one cell goes; tests record it.
    virtual void RedrawCell(int row, int column, const CRect& cell);

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnRightClick(NMHDR* n, LRESULT* result);
    afx_msg void OnClick(NMHDR* n, LRESULT* result);
    afx_msg void OnItemChanged(NMHDR* n, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void DrawReportRow(CDC* dc, int row, const RoomUserRecord& user, const CRect& bounds, bool selected);
    void DrawWideRow(CDC* dc, int row, const RoomUserRecord* user, const CRect& bounds, bool selected);
    void DrawBadge(CDC* dc, const BadgeCell& cell, CPoint at, bool odd, COLORREF& textColour);
    bool OddRow(int row) const { return (row & 1) != 0; }
    CRect CellRect(int row, int column) const;
    int WideZone(int row, CPoint point) const;

    UserListKind m_kind;
    BOOL m_bDialogHosted;
    int m_nListId = 0;
    BOOL m_bPlainNames = FALSE;
    BOOL m_bAnimate = FALSE;
    UINT_PTR m_nAnimationTimer = 0;
    int m_nCardRow = -1;
    int m_nTipRow = -1, m_nTipColumn = -1;
    int m_nGuestCount = -1; // -1: no guest-count row
    COLORREF m_crOddRow = 0xFDEFE0;
    COLORREF m_crHighlight = 0x0000FF;
    bool m_syncing = false;
    LONG m_selectedId = 0;
    IUserListRoom* m_pRoom = nullptr;
    const IUserEventLookup* m_pEvents = nullptr;
    const CUserOrderList* m_pSource = nullptr;
    CUserOrderList m_ownRows{UserOrder::Rank};
    std::set<LONG> m_checked;
    std::set<LONG> m_privateFirst; // rows updated since insertion
    CUserInfoPopup m_card;
    CToolTipCtrl m_tip;
    CImageList m_stateImages;
    HBITMAP m_hZun = nullptr, m_hIos = nullptr, m_hAndroid = nullptr;
};

// The lists by their shapes (the bars' lists, the wide lists, the mass-gift list).
class CNewUserListView : public CUserListView {
public:
    CNewUserListView() : CUserListView(FALSE, UserListKind::New) {}
};

class CWideUserList : public CUserListView {
public:
    CWideUserList() : CUserListView(FALSE, UserListKind::Wide) {}
};

class CUserListViewEx : public CUserListView {
public:
    CUserListViewEx() : CUserListView(TRUE, UserListKind::Check) {}
};
