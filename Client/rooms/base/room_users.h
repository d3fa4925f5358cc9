// The room's users as its panels and links ask for them: lookups in the
// user table and the user list, names under the room's rules, the viewer,
// the short records sent to one user, and the table's changes the
// connection posts.
#pragma once

#include "cstring.h"
#include "room_user_record.h"
#include "room_viewer.h"

#include <map>

class CPlayerDlg;

class CRoomUsers {
public:
    explicit CRoomUsers(CPlayerDlg& room) : m_room(room) {}

    // A copy of the table's record, kept until ForgetFound; null for none.
    const RoomUserRecord* FindUser(LONG userId) const;
    // The copies FindUser handed out go (before the table may change).
    void ForgetFound() { m_foundUsers.clear(); }
    CString GetRoomUserName(LONG userId) const;
    // The name is empty for someone invisible.
    CString VisibleNameOf(LONG userId) const;
    // A gift's sender or receiver under the anonymous rule.
    CString AnonymousNameOf(LONG userId, bool hidden) const;
    int GetUserInfo(LONG userId, WCHAR* name, DWORD* flags, LONG* word2) const;
    // The user list's lookups; nothing while the room has no user list.
    LONG FindUserIdByName(const CString& name, int a) const;
    int GetUserList(LONG* ids, int count) const;
    void SelectUserRow(LONG userId);
    // The user list changed; with relayout the window lays itself out again.
    void OnUserListChanged(int a, int relayout);

    // The viewer as the room's rules see him.
    RoomViewer GetViewer() const;
    DWORD GetViewerExtraFlags() const;

    // body: 12 bytes.
    void SendUserCommand(const void* body, LONG userId, WORD kind);
    void SendRoomGreeting(const RoomUserRecord& entered);
    // The length-prefixed names of a gift's sender and receiver.
    int PackGiftNames(LONG senderId, LONG receiverId, LONG propId, BYTE* out) const;
    // Seat 1 to 3 by the room's kind; any other is a private mic.
    CString GetMicName(int seat) const;

    // The connection's word that a user's record changed (the layout lists
    // him again) or that he left the table.
    LRESULT OnUserUpdated(WPARAM wParam, LPARAM userId);
    LRESULT OnUserListChangedMsg(WPARAM wParam, LPARAM userId);

private:
    CPlayerDlg& m_room;
    // Copies of table records handed out by FindUser; a node keeps its place.
    mutable std::map<LONG, RoomUserRecord> m_foundUsers;
};
