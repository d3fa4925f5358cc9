// What the room's management commands and their result handlers need of
// the room window: its viewer and users, its lines, its message box and the
// requests of its room connection. The room window implements it; the
// commands and handlers stay free of any window.
#pragma once

#include "cstring.h"
#include "management_records.h"
#include "room_user_record.h"
#include "room_viewer.h"

class IRoomManagementTarget {
public:
    // The viewer as the rules see it, with its nickname and extra flag word.
    virtual RoomViewer GetViewer() const = 0;
    virtual CString GetViewerNick() const = 0;
    virtual DWORD GetViewerExtraFlags() const = 0;
    virtual LONG GetCurrentRoomId() const = 0;
    // The room's user table; null when the user is not in the room.
    virtual const RoomUserRecord* FindUser(LONG userId) const = 0;
    // The user on public seat 1 to 3, 0 when it is free.
    virtual LONG GetMicUserId(int seat) const = 0;

    // The skinned message box with a Cancel button: true for OK.
    virtual bool Confirm(const CString& text) = 0;
    // A system line of the room's chat; the text is HTML already.
    virtual void ShowSystemMessage(const CString& html, int kind) = 0;
    virtual void CopyToClipboard(const CString& text) = 0;

    // Requests of the room connection.
    virtual void KickUser(const UserCommandRecord& record) = 0;
    virtual void MuteUser(const UserCommandRecord& record) = 0;
    virtual void UnmuteUser(const UnmuteCommandRecord& record) = 0;
    virtual void MicRequest(const MicRequestRecord& record) = 0;
    virtual void SetManager(LONG targetId, LONG operation) = 0;
    virtual void SetTempManager(LONG operation, LONG targetId) = 0;
    virtual void AddToBlacklist(LONG targetId, LONG operation) = 0;
    virtual void QueryUserIp(LONG targetId) = 0;
    virtual void SetInvisible(LONG on) = 0;

    // The user table and the user bar.
    virtual void ApplyRoleChange(LONG userId, int changeCode) = 0;
    virtual void ClearUserMicState(LONG userId) = 0;
    virtual void SetUserFlags(LONG userId, DWORD clear, DWORD set) = 0;
    virtual void SetInvisibleMark(LONG userId, bool on) = 0;
    virtual void OnUserLeft(LONG userId) = 0;
    virtual void OnUserEntered(const RoomUserRecord& record) = 0;
    virtual void RemoveMicQueueUser(const RoomUserRecord& record) = 0;
    // Bit 0x80 of both of the viewer's role words (own room record and hall record).
    virtual void SetViewerInvisibleBit(bool on) = 0;
    virtual void UpdateOnlineState() = 0;

    // Balances of the viewer's hall record and the gift bar.
    virtual void StoreFirstBalance(LONG value) = 0;
    virtual void StoreSecondBalance(LONG value) = 0;
    virtual LONG GetFirstBalance() const = 0;
    virtual void OnBalanceChanged() = 0;
    virtual void ShowStageBarBalances(LONG first, LONG second) = 0;
    virtual bool HasHornDialog() const = 0;

protected:
    ~IRoomManagementTarget() = default;
};
