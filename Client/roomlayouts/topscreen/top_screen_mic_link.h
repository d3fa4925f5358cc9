// The top-screen room window as its mic machine sees it: its host video bars,
// mic queue bar (which names the target), user bar, lower chat pane and
// connection.
#pragma once

#include "std_room_mic_host.h"

class CTopScreenDlg;

class CTopScreenMicLink : public IStdRoomMicHost {
public:
    explicit CTopScreenMicLink(CTopScreenDlg& room) : m_room(room) {}

    bool HasHostBar(int seat) const override;
    LONG HostBarUser(int seat) const override;
    void ShowOnHostBar(int seat, LONG userId, const CString& name, int mode) override;
    std::optional<RoomUserRecord> FindListedUser(LONG userId) const override;
    std::optional<RoomUserRecord> ApplyToUserBar(const MicRequestRecord& change) override;
    void RefreshUser(const RoomUserRecord& user) override;
    std::optional<RoomUserRecord> FindUser(LONG userId) const override;
    std::optional<RoomUserRecord> SetUserSeat(LONG userId, LONG position) override;
    std::optional<RoomUserRecord> SetUserQueuePlace(LONG userId, LONG place) override;
    DWORD RoomOptions() const override;
    bool HasChatView() const override;
    void ShowSystemText(const CString& html) override;
    void ShowSystemText12(const CString& html) override;
    void ShowSystemMessage(const CString& html, int kind) override;
    void AddPrivateMicNotice(LONG userId, const CString& html) override;
    CString GetMicName(int position) const override;
    int FindMicSeat(LONG userId) override;
    void OnPrivateMicVideo(int op, LONG userId) override;
    LONG LastPrivateMicPosition() const override;
    void UpdateOwnMicButtons(LONG userId, int state) override;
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

private:
    CTopScreenDlg& m_room;
};
