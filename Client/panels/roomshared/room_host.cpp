/*
 * Keeps one replaceable host pointer for the room windows and falls back to the application's own
 * main frame while none is installed.
 */
#include "room_host.h"

#include "client_app.h"

namespace {

class CApplicationRoomHost : public IRoomHost {
public:
    CWnd* MainWindow() override
    {
        CClientApp* app = GetClientApp();
        IClientMainFrame* frame = app ? app->GetMainFrame() : nullptr;
        return frame ? frame->FrameWindow() : nullptr;
    }
};

IRoomHost*& Installed()
{
    static IRoomHost* host = nullptr;
    return host;
}

} // namespace

void IRoomHost::RestoreWindow()
{
    if (CWnd* main = MainWindow(); main && main->GetSafeHwnd())
        main->ShowWindow(SW_RESTORE);
}

void SetRoomHost(IRoomHost* host) { Installed() = host; }

IRoomHost& GetRoomHost()
{
    // Built on first use; SetRoomHost(nullptr) brings this fallback back.
    static CApplicationRoomHost application;
    return Installed() ? *Installed() : application;
}
