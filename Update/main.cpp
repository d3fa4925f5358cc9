// update: brings the client, its gift catalogue or its games up to date from
// the update server, then answers the window named on its command line.
// A hidden run needs no window system; a visible one shows the dialog.
#include "message_loop.h"
#include "textconv.h"
#include "update_dlg_model.h"
#include "update_options.h"
#include "update_resource.h"
#include "winsock.h"

#ifdef OSTREL_UPDATE_DIALOG
#include "cwinapp.h"
#include "message_box.h"
#include "update_dlg.h"
#endif

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

#ifdef OSTREL_UPDATE_DIALOG
bool IsSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}
#endif

// Whether the toolkit has somewhere to show the dialog: a display server, or
// a platform named outright that needs none (offscreen).
bool HaveDisplay()
{
#ifdef OSTREL_UPDATE_DIALOG
    std::string platform = IsSet("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
    if (!platform.empty() && platform.rfind("xcb", 0) != 0 && platform.rfind("wayland", 0) != 0)
        return true;
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

void ShowError(const CString& text, bool onScreen)
{
#ifdef OSTREL_UPDATE_DIALOG
    if (onScreen) {
        InitWindowLayer(0, nullptr);
        MessageBoxW(nullptr, text, u"update", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
#endif
    (void)onScreen;
    std::fprintf(stderr, "%s\n", WideToUtf8(text.str()).c_str());
}

#ifdef OSTREL_UPDATE_DIALOG
int RunDialog(int argc, char** argv, const UpdateOptions& options)
{
    InitWindowLayer(argc, argv);
    CUpdateDlg dialog(options);
    if (!dialog.CreateUpdateDialog())
        return 1;
    dialog.ShowWindow(SW_SHOW);
    RunMessageLoop();
    AbandonPendingSends();
    return 0;
}
#endif

} // namespace

int main(int argc, char** argv)
{
    // Status lines to a closed pipe must not end the program in the middle of an install.
    std::signal(SIGPIPE, SIG_IGN);
    CString commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += (i > 1 ? u" " : u"") + CString(Utf8ToWide(argv[i]));
    UpdateOptions options = ParseCommandLine(commandLine);
    // Without a display a visible run writes its status lines instead.
    bool onScreen = options.visible && HaveDisplay();

    WSADATA data;
    if (WSAStartup(0x0101, &data) != 0) {
        if (options.visible)
            ShowError(IDS_SOCKETS_FAILED, onScreen);
        return 1;
    }
#ifdef OSTREL_UPDATE_DIALOG
    if (onScreen) {
        const int code = RunDialog(argc, argv, options);
        ShutdownWindowLayer();
        return code;
    }
#endif
    CMessageLoopWindow window(options.visible);
    CUpdateDlgModel dialog(options, window);
    dialog.OnInitDialog();
    window.Run([&](UINT message, WPARAM wParam, LPARAM lParam) { dialog.WindowProc(message, wParam, lParam); });
    return 0;
}
