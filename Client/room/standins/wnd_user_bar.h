// Stands in for the room's user bar until it comes: one list of "name(id)"
// rows with the bar's add and remove; a right-click on a row opens the room
// window's user menu for that user. The viewer's row is handed to the
// global data object as the own room record.
#pragma once

#include "cwnd.h"
#include "room_user_record.h"

#include <vector>

class CWndUserBar : public CWnd {
public:
    BOOL Create(CWnd* parent, UINT id);

    // A user already listed is replaced.
    void AddUser(const RoomUserRecord& record);
    // Replaces the row of a listed user; nothing for anyone else.
    void UpdateUser(const RoomUserRecord& record);
    // Sends WM_PRIVATE_MIC_NOTICE 2 with the record to the chat window (when
    // it has one) before the row goes.
    void RemoveUser(LONG userId, CWnd* chatWindow);
    void RemoveAll();
    LONG FindUserIdByName(const CString& name, int) const;
    // Listed ids without the viewer and guests, at most count.
    int GetUserIds(LONG* ids, int count) const;
    void SetRoomName(const CString& name) { m_strRoomName = name; }
    void SelectUserById(LONG userId);
    LONG GetSelectedUserId() const { return m_nSelected; }
    void SetRoomValue(WORD value) { m_nRoomValue = value; }

    const std::vector<RoomUserRecord>& Users() const { return m_users; }
    CString RowText(size_t index) const;
    // The row under a point of the bar, -1 for none; a row's rectangle.
    int RowAt(CPoint point) const;
    CRect RowRect(size_t index) const;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    std::vector<RoomUserRecord> m_users;
    CString m_strRoomName;
    WORD m_nRoomValue = 0;
    LONG m_nSelected = 0;
};
