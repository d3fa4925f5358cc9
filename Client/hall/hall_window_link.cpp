// The main window as its hall windows see it.
#include "hall_window_host.h"

#include "dialog_login.h"
#include "hall_messages.h"
#include "main_frame_dlg.h"
#include "player_dlg.h"

namespace {

// Forwards each request to main, which must be set before any call; GetHallWindowHost sees to
// that.
class CHallWindowLink : public IHallWindowHost {
public:
    CMainFrameDlg* main = nullptr;

    int LoginByName(const CString& name, const CString& password, CWnd* requester) override
    {
        return main->LoginByName(name, password, requester);
    }
    int LoginById(LONG id, const CString& password, CWnd* requester) override
    {
        return main->LoginById(id, password, requester);
    }
    void ShowAfterLogin(int kind) override { main->ShowAfterLogin(kind); }
    // Posted, so the caller does not wait for the main window to handle it.
    void LoginDialogEnded() override { main->PostMessage(WM_LOGIN_DIALOG_CLOSED); }
    bool IsStartLoginDialog(const CWnd* dialog) const override
    {
        // Null is ruled out first, or it would match when there is no start dialog.
        return dialog && static_cast<const CWnd*>(main->GetLoginDialog()) == dialog;
    }
    void ApplyNetworkArea() override { main->ApplyNetworkArea(); }
    void RegisterGlobalHotKey() override { main->RegisterGlobalHotKey(); }
    IUserInfoRoom* UserInfoRoom() override
    {
        CPlayerDlg* room = main->GetRoomWindow();
        // Points into the room window's links, so it must not be kept beyond that window.
        return room ? &room->Links().userInfo : nullptr;
    }
};

} // namespace

IHallWindowHost* GetHallWindowHost()
{
    // One link serves all callers, and main is looked up anew on each call; ask again rather than
    // keep the pointer, since the main window may have gone.
    static CHallWindowLink link;
    link.main = GetMainFrame();
    return link.main ? &link : nullptr;
}
