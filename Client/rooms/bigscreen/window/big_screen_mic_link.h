// The big-screen room window as its mic machine sees it: the host screen,
// the fans-mic popups, the user bar, the chat view and the connection.
#pragma once

#include "big_screen_mic_host.h"
#include "room_mic_services.h"

class CBigScreenDlg;
class CWndNewMaixuBar;
class CWndNewSScreenManangerBar;

class CBigScreenMicLink : public CRoomMicServices<IBigScreenMicHost> {
public:
    explicit CBigScreenMicLink(CBigScreenDlg& room);

    bool HasHostBar() const override;
    LONG HostBarUser() const override;
    void ShowOnHostBar(LONG userId, const CString& name, int mode) override;
    bool HasFansPopup(int seat) const override;
    bool FansPopupHasWindow(int seat) const override;
    LONG FansPopupUser(int seat) const override;
    bool CreateFansPopup(int seat, POINT clientPoint) override;
    void DestroyFansPopup(int seat) override;
    void ShowOnFansPopup(int seat, LONG userId, const CString& name, int mode) override;
    bool IsMinimised() const override;
    RECT ClientRect() const override;
    std::optional<RoomUserRecord> ApplyToMicListBar(const MicRequestRecord& change) override;
    std::optional<RoomUserRecord> SetSeatBit(LONG userId, LONG bit, bool on) override;
    DWORD RoomSettings() const override;
    void AddMicNotice(int kind, LONG userId, const CString& html) override;
    void UpdateOwnMicButtons(LONG userId, int state) override;
    void SetViewerOnHostScreen(int onHostScreen) override;

private:
    // The bars this layout feeds, the game-screen room's too.
    CWndNewMaixuBar* ListBar() const;
    CWndNewSScreenManangerBar* ManagerBar() const;

    CBigScreenDlg& m_screen;
};
