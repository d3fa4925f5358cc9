// The settings program: "Tambor notify,camera,programFolder,skinFolder".
// Without the four fields no window shows and the program ends at once.
#include "camera_notice.h"
#include "command_line.h"
#include "cwinapp.h"
#include "tambor_app.h"
#include "tambor_dlg.h"

int main(int argc, char** argv)
{
    const std::optional<TamborCommandLine> options = ParseTamborCommandLine(JoinArguments(argc, argv));
    if (!options)
        return 0;
    InitWindowLayer(argc, argv);
    StartTamborApp(*options);
    {
        CTamborDlg dialog;
        dialog.DoModal();
    }
    FlushCameraNotices();
    ShutdownWindowLayer();
    return 0;
}
