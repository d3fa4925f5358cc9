// The room visit: entering the room through its connection, the server's
// answer, re-entry, transfers to another room or server, leaving, the
// automatic seat taken on entry, and the resets every layout shares.
#pragma once

#include "cstring.h"
#include "room_visit_layout.h"
#include "wintypes.h"

class CPlayerDlg;

class CRoomVisit {
public:
    explicit CRoomVisit(CPlayerDlg& room) : m_room(room) {}
    CRoomVisit(const CRoomVisit&) = delete;
    CRoomVisit& operator=(const CRoomVisit&) = delete;

    // A layout's own handling of the server's answer.
    void SetLayout(IRoomVisitLayout& layout) { m_layout = &layout; }

    // Entry (the first argument is reserved): 0 failed, 1 the request went
    // out (the result follows), 2 already in that room.
    int ConnectRoom(LONG reserved, DWORD roomId, DWORD address, LONG port, LONG partner, const CString& password,
                    LONG invisible);
    // The in-room flag; the last enter result in *result.
    int GetEnterResult(int* result) const;
    // The waiting box was closed: the entry is given up.
    int ConfirmTicket(LONG programId, LONG type, LONG tf, const char16_t* text, LONG reserved);
    // Leaves the room; 100 ms later the main window deletes the window.
    void CloseRoom();
    void LeaveRoom();
    void Reconnect();
    int HasServerAddress() const;
    void KillCloseTimer();
    void StopAutoMicTimer();
    // On: the viewer takes a free public seat for five minutes; off: he
    // gives back the seat he took so.
    void AutoOnMic(int on);

    // The server's answer to an entry as every layout handles it.
    void OnEnterRoomResult(LONG code, LONG roomId);
    // A layout that settles an entry itself keeps its code as the last result.
    void SetLastEnterResult(LONG code) { m_nLastEnterResult = code; }
    // The room was found in the hall's list on the last entry.
    bool FoundInList() const { return m_bFoundInList != 0; }
    // On entry: the balance, the room's prop catalogue and, for an account, its prop version.
    void RefreshPropsOnEntry();
    // The reset steps every layout shares: first the bars (and with a
    // partial reset the title and the invisible entry), last the viewer's
    // seat and the connection's room state.
    void ResetRoomBars(int full);
    void EndRoomVisit(int full);

    // The connection's messages about the visit; the room window's message
    // map hands them here.
    LRESULT OnReEnter(WPARAM, LPARAM redirect);
    LRESULT OnEnterResultMsg(WPARAM code, LPARAM roomId);
    LRESULT OnTransferTo(WPARAM roomId, LPARAM);
    LRESULT OnTransferResult(WPARAM result, LPARAM);
    LRESULT OnPasswordResult(WPARAM result, LPARAM);
    LRESULT OnLoggedElsewhere(WPARAM, LPARAM);
    // Sent while Quillet's thread waits: the change is posted.
    LRESULT OnConnectError(WPARAM code, LPARAM roomId);
    LRESULT OnChangeServerLater(WPARAM code, LPARAM roomId);

private:
    CPlayerDlg& m_room;
    IRoomVisitLayout* m_layout = nullptr;
    LONG m_nLastEnterResult = 0;
    int m_bFoundInList = 0;
    DWORD m_dwLastServer = 0;
};
