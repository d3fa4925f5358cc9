#include "lanmoor_startup.h"

#include "client_app.h"
#include "crash_report.h"
#include "cwinapp.h"
#include "main_frame_dlg.h"
#include "textconv.h"
#include "winuser.h"

#include <csignal>

int RunLanmoor(int argc, char** argv, const std::function<int()>& loop)
{
    InstallCrashHandler();
    std::signal(SIGPIPE, SIG_IGN);
    InitWindowLayer(argc, argv);
    CString commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += u" ";
        commandLine += CString(Utf8ToWide(argv[i]));
    }
    CClientApp app([] { return std::unique_ptr<IClientMainFrame>(new CMainFrameDlg()); });
    app.SetCommandLine(commandLine);
    if (!app.InitInstance())
        return app.ExitInstance();
    if (loop)
        loop();
    else
        RunMessageLoop();
    AbandonPendingSends();
    return app.ExitInstance();
}
