// The update program with a fault hook: "update_dies_at_rename N <update's
// command line>" runs a hidden update and kills itself with SIGKILL just
// before the Nth rename of its install, as a power cut or a kill would.
#include "install_transaction.h"
#include "message_loop.h"
#include "textconv.h"
#include "update_dlg_model.h"
#include "update_options.h"
#include "winsock.h"

#include <csignal>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const int dieAt = std::atoi(argv[1]);
    SetInstallRenameHook([dieAt](int rename) {
        if (rename == dieAt)
            std::raise(SIGKILL);
    });
    CString commandLine;
    for (int i = 2; i < argc; ++i)
        commandLine += (i > 2 ? u" " : u"") + CString(Utf8ToWide(argv[i]));
    UpdateOptions options = ParseCommandLine(commandLine);
    WSADATA data;
    if (WSAStartup(0x0101, &data) != 0)
        return 1;
    CMessageLoopWindow window(false);
    CUpdateDlgModel dialog(options, window);
    dialog.OnInitDialog();
    window.Run([&](UINT message, WPARAM wParam, LPARAM lParam) { dialog.WindowProc(message, wParam, lParam); });
    return 0;
}
