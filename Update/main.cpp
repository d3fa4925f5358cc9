// update: brings the client, its gift catalogue or its games up to date from
// the update server, then answers the window named on its command line.
#include "message_loop.h"
#include "textconv.h"
#include "update_dlg_model.h"
#include "update_options.h"

#include <csignal>

int main(int argc, char** argv)
{
    // Status lines to a closed pipe must not end the program in the middle of an install.
    std::signal(SIGPIPE, SIG_IGN);
    CString commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += (i > 1 ? u" " : u"") + CString(Utf8ToWide(argv[i]));
    UpdateOptions options = ParseCommandLine(commandLine);

    CMessageLoopWindow window(options.visible);
    CUpdateDlgModel dialog(options, window);
    dialog.OnInitDialog();
    window.Run([&](UINT message, WPARAM wParam, LPARAM lParam) { dialog.WindowProc(message, wParam, lParam); });
    return 0;
}
