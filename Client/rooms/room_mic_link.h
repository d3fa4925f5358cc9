// The room window as its mic machine sees it, over the room base and the
// layout's manager bar: what the standard and top-screen windows share.
// Each says where the user bar's changes go and where its chat lines land.
#pragma once

#include "room_mic_services.h"
#include "std_room_mic_host.h"

class CWndSScreenManangerBar;

class CRoomMicLink : public CRoomMicServices<IStdRoomMicHost> {
public:
    CRoomMicLink(CPlayerDlg& room, CWndSScreenManangerBar& managerBar)
        : CRoomMicServices(room), m_managerBar(managerBar)
    {
    }

    bool HasHostBar(int seat) const override;
    LONG HostBarUser(int seat) const override;
    void ShowOnHostBar(int seat, LONG userId, const CString& name, int mode) override;
    std::optional<RoomUserRecord> FindListedUser(LONG userId) const override;
    std::optional<RoomUserRecord> SetUserSeat(LONG userId, LONG position) override;
    std::optional<RoomUserRecord> SetUserQueuePlace(LONG userId, LONG place) override;
    DWORD RoomOptions() const override;
    int FindMicSeat(LONG userId) override;
    bool HasManagerBar() const override;
    void ResetManagerMicButtons(int state) override;
    bool IsOwnPrivateMicVideoShown() const override;
    DWORD ViewerExtraFlags() const override;

protected:
    // The user bar's answer to a mic change: the user it names, if listed.
    std::optional<RoomUserRecord> ApplyToListedUsers(const MicRequestRecord& change);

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

// Declares the four steps of a room's link, which the room defines beside itself.
#define DECLARE_ROOM_MIC_LINK_STEPS(Link)                                                                         \
    template <> std::optional<RoomUserRecord> Link::ApplyToUserBar(const MicRequestRecord& change);              \
    template <> bool Link::HasChatView() const;                                                                  \
    template <> void Link::AddPrivateMicNotice(LONG userId, const CString& html);                                \
    template <> void Link::UpdateOwnMicButtons(LONG userId, int state)
