// The room window as its mic machine sees it, over the room base and the
// layout's manager bar: what the standard and top-screen windows share.
// Each says where the user bar's changes go and where its chat lines land.
#pragma once

#include "std_room_mic_host.h"

class CPlayerDlg;
class CWnd;
class CWndSScreenManangerBar;

class CRoomMicLink : public IStdRoomMicHost {
public:
    CRoomMicLink(CPlayerDlg& room, CWndSScreenManangerBar& managerBar) : m_room(room), m_managerBar(managerBar) {}

    bool HasHostBar(int seat) const override;
    LONG HostBarUser(int seat) const override;
    void ShowOnHostBar(int seat, LONG userId, const CString& name, int mode) override;
    std::optional<RoomUserRecord> FindListedUser(LONG userId) const override;
    void RefreshUser(const RoomUserRecord& user) override;
    std::optional<RoomUserRecord> FindUser(LONG userId) const override;
    std::optional<RoomUserRecord> SetUserSeat(LONG userId, LONG position) override;
    std::optional<RoomUserRecord> SetUserQueuePlace(LONG userId, LONG place) override;
    DWORD RoomOptions() const override;
    void ShowSystemText(const CString& html) override;
    void ShowSystemText12(const CString& html) override;
    void ShowSystemMessage(const CString& html, int kind) override;
    CString GetMicName(int position) const override;
    int FindMicSeat(LONG userId) override;
    void OnPrivateMicVideo(int op, LONG userId) override;
    LONG LastPrivateMicPosition() const override;
    bool HasManagerBar() const override;
    void ResetManagerMicButtons(int state) override;
    bool IsOwnPrivateMicVideoShown() const override;
    void AutoOnMic(int on) override;
    void RestartAutoOffTimer() override;
    PrivateMicSeatLists& Seats() override;
    LONG ViewerId() const override;
    RoomUserRecord& ViewerRecord() override;
    DWORD ViewerExtraFlags() const override;
    void SetViewerOnMic(int onMic) override;

protected:
    // The user bar's answer to a mic change: the user it names, if listed.
    std::optional<RoomUserRecord> ApplyToListedUsers(const MicRequestRecord& change);

    CPlayerDlg& m_room;
    CWndSScreenManangerBar& m_managerBar;
};

// The link of one room window: where the user bar's changes go and where its
// chat lines land are the four steps each room defines beside itself.
template <class Room>
class CRoomMicLinkFor : public CRoomMicLink {
public:
    explicit CRoomMicLinkFor(Room& room) : CRoomMicLink(room, room.m_managerBar), m_window(room) {}

    std::optional<RoomUserRecord> ApplyToUserBar(const MicRequestRecord& change) override;
    bool HasChatView() const override;
    void AddPrivateMicNotice(LONG userId, const CString& html) override;
    void UpdateOwnMicButtons(LONG userId, int state) override;

private:
    Room& m_window;
};
