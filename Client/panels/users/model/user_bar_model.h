// The user bar without its window: who is present (own copies, arrival
// order), who is on the mic, the two title holders, the three lists with
// their search, and the room events that keep them in step.
#pragma once

#include "present_users.h"
#include "user_order_list.h"

#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

// What the bar needs of the room window and the global data.
class IUserBarHost {
public:
    virtual ~IUserBarHost() = default;
    virtual int RoomKind() const = 0;
    virtual bool IsCurrentUserId(LONG userId) const = 0;
    // The viewer's own room record in the global data object.
    virtual RoomUserRecord& OwnRecord() = 0;
    virtual DWORD HallViewerRole() const = 0;
    // The room connection's copy; false when the user is not in its table.
    virtual bool FindRoomUser(LONG userId, RoomUserRecord& user) const = 0;
    // The open multi-recipient gift dialog, when there is one.
    virtual void GiftDialogAddUser(const RoomUserRecord&) {}
    virtual void GiftDialogRemoveUser(LONG) {}
    // The chat writes the leave line while the user is still listed.
    virtual void LeaveNotice(const RoomUserRecord&) {}
};

enum class UserTab { Users = 1149, Managers = 1190, Mic = 1189 };

struct MicRequest {
    LONG ownUserId = 0;
    LONG op = 0;
    LONG value = 0;
    LONG targetUserId = 0;
};

class CUserBarModel {
public:
    CUserBarModel(IUserBarHost& host, const IUserEventLookup& events, bool newBar, int mode);

    void Reset();
    void AddUser(const RoomUserRecord* user);
    // An entry list: as many AddUser calls, in the list's order, with room
    // made for them first.
    void AddUsers(const std::vector<RoomUserRecord>& users);
    // Returns whether the user had a row in the managers list.
    bool RemoveUser(LONG userId, bool notify);
    std::optional<RoomUserRecord> UpdateMicState(const MicRequest& request);
    void OnManagerChanged(LONG userId, int change);
    void SetGeneralTitles(const RoomUserRecord* general, const RoomUserRecord* wife);
    void OnInvisibleChanged(const RoomUserRecord* user, DWORD oldFlag, DWORD newFlag);
    // The connection's newer record: stored copies take it, rows stay.
    void UpdateUser(const RoomUserRecord& user);
    void SetGuestCount(int count);

    LONG FindUserIdByName(const CString& nickname) const;
    // The users list's rows but the viewer and guests, in row order, at
    // most `capacity`: a search leaves out whom the list does not show.
    std::vector<LONG> CollectUserIds(int capacity) const;
    int CountManagers() const;

    // Search: the box's text and the current tab.
    void SetSearchText(const CString& text) { m_searchText = text; }
    const CString& SearchText() const { return m_searchText; }
    void ApplySearch();
    void SelectTab(UserTab tab);
    UserTab CurrentTab() const { return m_tab; }
    // Empties the box and undoes the current tab's saved filter.
    void ClearSearch();
    bool Matches(const RoomUserRecord& user) const;

    CString Caption(UserTab tab) const;

    const CUserOrderList& List(UserTab tab) const;
    const CUserOrderList* CurrentList() const { return &List(m_tab); }
    const std::vector<LONG>& MicUsers() const { return m_micUsers; }
    const RoomUserRecord* FindPresent(LONG userId) const;
    int PresentCount() const { return m_present.Count(); }
    LONG GeneralId() const { return m_generalId; }
    LONG WifeId() const { return m_wifeId; }

private:
    bool Filters() const;
    bool IsManager(const RoomUserRecord& user) const;
    void InsertUserRow(const RoomUserRecord& user);
    void AddManagerRow(const RoomUserRecord& user);
    void AddMicRow(const RoomUserRecord& user);
    void FilterList(UserTab tab);
    void RemoveFromMicUsers(LONG userId);
    void Reinsert(LONG userId);
    // The user's rows go on showing his record as it is now.
    void KeepRows(LONG userId);
    bool HiddenFromViewer(const RoomUserRecord& user) const;
    void MoveTitle(LONG& holder, const RoomUserRecord* next, DWORD bit);
    RoomUserRecord* Present(LONG userId);
    UserOrder UsersOrder() const;

    IUserBarHost& m_host;
    const IUserEventLookup& m_events;
    bool m_newBar;
    int m_mode;
    int m_guestCount = 0;
    uint64_t m_nextMicArrival = 0;
    CPresentUsers m_present;
    std::vector<LONG> m_micUsers;
    LONG m_generalId = 0;
    LONG m_wifeId = 0;
    // The lists show the present copies (rows are never kept past a leave).
    CUserOrderList m_users{UserOrder::Rank, UserRowRecords::Shared};
    CUserOrderList m_managers{UserOrder::UserId, UserRowRecords::Shared};
    CUserOrderList m_mic{UserOrder::MicOrder, UserRowRecords::Shared};
    UserTab m_tab = UserTab::Users;
    CString m_searchText;
    std::map<UserTab, CString> m_savedSearch;
};
