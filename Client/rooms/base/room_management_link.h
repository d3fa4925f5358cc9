// The room window as its management commands and their result handlers see
// it: the viewer, the user table and bar, the balances, and the management
// requests of the room connection; the IP lookup of a user reports through it.
#pragma once

#include "room_ip_lookup.h"
#include "room_management_target.h"

class CPlayerDlg;

class CRoomManagementLink : public IRoomManagementTarget, public IIpLookupOwner {
public:
    explicit CRoomManagementLink(CPlayerDlg& room) : m_room(room) {}

    RoomViewer GetViewer() const override;
    CString GetViewerNick() const override;
    DWORD GetViewerExtraFlags() const override;
    LONG GetCurrentRoomId() const override;
    const RoomUserRecord* FindUser(LONG userId) const override;
    LONG GetMicUserId(int seat) const override;

    bool Confirm(const CString& text) override;
    void ShowSystemMessage(const CString& html, int kind) override;
    void ShowSystemText(const CString& html) override;
    void CopyToClipboard(const CString& text) override;

    void KickUser(const UserCommandRecord& record) override;
    void MuteUser(const UserCommandRecord& record) override;
    void UnmuteUser(const UnmuteCommandRecord& record) override;
    void MicRequest(const MicRequestRecord& record) override;
    void SetManager(LONG targetId, LONG operation) override;
    void SetTempManager(LONG operation, LONG targetId) override;
    void AddToBlacklist(LONG targetId, LONG operation) override;
    void QueryUserIp(LONG targetId) override;
    void SetInvisible(LONG on) override;

    void ApplyRoleChange(LONG userId, int changeCode) override;
    void ClearUserMicState(LONG userId) override;
    // The table only: the user bar hears of what changed from the
    // operations that decide whether a row moves.
    void SetUserFlags(LONG userId, DWORD clear, DWORD set) override;
    void SetInvisibleMark(LONG userId, bool on) override;
    void OnUserLeft(LONG userId) override;
    void OnUserEntered(const RoomUserRecord& record) override;
    void RemoveMicQueueUser(const RoomUserRecord& record) override;
    void SetViewerInvisibleBit(bool on) override;
    void UpdateOnlineState() override;

    void StoreFirstBalance(LONG value) override;
    void StoreSecondBalance(LONG value) override;
    LONG GetFirstBalance() const override;
    void OnBalanceChanged() override;
    void ShowStageBarBalances(LONG first, LONG second) override;
    bool HasHornDialog() const override;

private:
    CPlayerDlg& m_room;
};
