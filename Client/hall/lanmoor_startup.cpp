#include "lanmoor_startup.h"

#include "alsa_mixer_module.h"
#include "chat_tool_bar.h"
#include "client_app.h"
#include "crash_report.h"
#include "executable_name.h"
#include "common_dialogs.h"
#include "cwinapp.h"
#include "dialog_icon_explain.h"
#include "face_picker_wnd.h"
#include "global_data.h"
#include "horn_pickers.h"
#include "icon_legend.h"
#include "main_frame_dlg.h"
#include "paths.h"
#include "process.h"
#include "skin_manager.h"
#include "special_prop_dialogs.h"
#include "textconv.h"
#include "updater_launches.h"
#include "winuser.h"

#include <csignal>

namespace {

// The chat tool bars' and user bars' icon legend: the badge page, modeless
// and hidden until the bar centres and shows it.
CWnd* MakeIconLegend(CWnd* owner)
{
    auto* legend = new CDialogIconExplain(owner);
    legend->SetOwner(owner);
    legend->SetTitleText(u"图标说明");
    if (!legend->Create(IDD_ICON_EXPLAIN, owner)) {
        delete legend;
        return nullptr;
    }
    legend->SetWindowText(u"图标说明");
    return legend;
}

// The horn dialogs and notice editors choose through the system's dialogs
// and the chat's emoticon picker.
void InstallHornPickers()
{
    HornPickers& pickers = GetHornPickers();
    pickers.chooseColor = [](CWnd* owner, COLORREF& colour) {
        CHOOSECOLORW choice;
        choice.hwndOwner = owner ? owner->GetSafeHwnd() : nullptr;
        choice.rgbResult = colour;
        choice.Flags = CC_RGBINIT | CC_FULLOPEN;
        if (!ChooseColorW(&choice))
            return false;
        colour = choice.rgbResult;
        return true;
    };
    pickers.chooseFont = [](CWnd* owner, LOGFONTW& font, COLORREF& colour) {
        CHOOSEFONTW choice;
        choice.hwndOwner = owner ? owner->GetSafeHwnd() : nullptr;
        choice.lpLogFont = &font;
        choice.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
        choice.rgbColors = colour;
        if (!ChooseFontW(&choice))
            return false;
        colour = choice.rgbColors;
        return true;
    };
    pickers.openFaces = [](int mode, int pickParam, const RECT& screen, CWnd* notify, CWnd* room) -> CWnd* {
        std::unique_ptr<CFacePickerWnd> picker = OpenFacePicker(notify, screen, mode, pickParam);
        if (picker && room)
            picker->SetRoomWindow(room);
        return picker.release();
    };
}

} // namespace

int RunLanmoor(int argc, char** argv, const std::function<int()>& loop)
{
    InstallCrashHandler();
    std::signal(SIGPIPE, SIG_IGN);
    InitWindowLayer(argc, argv);
    SetIconLegendFactory(MakeIconLegend);
    InstallHornPickers();
    InstallSpecialGiftDialogs();
    // The manager bars' mutes and volumes go to the sound cards' mixers.
    static CAlsaMixerModule mixers;
    SetSystemMixerDevices(&mixers);
    // Read once the first window is up: opening the sound system costs more
    // than the rest of the way to the login dialog, and nothing changes the
    // mixers before a room is entered.
    PostUiTask([] { g_GlobalData.MixerAtStart = SaveMixerStartState(mixers); });
    // The theme choice is kept: default theme or a colour of one's own.
    g_SkinManager.m_pfnSaveDefaultColor = [](int flag) { g_GlobalData.SaveDefaultColor(flag); };
    CString commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += u" ";
        commandLine += CString(Utf8ToWide(argv[i]));
    }
    // Taken before an update can replace the program under this name.
    const CString program = GetAppPath() + GetExecutableName();
    RecoverCutInstalls();
    CClientApp app([] { return std::unique_ptr<IClientMainFrame>(new CMainFrameDlg()); });
    app.SetCommandLine(commandLine);
    if (!app.InitInstance())
        return app.ExitInstance();
    if (loop)
        loop();
    else
        RunMessageLoop();
    AbandonPendingSends();
    const int code = app.ExitInstance();
    if (IsRestartAfterExitDue())
        ShellExecuteW(nullptr, u"open", program, nullptr, GetAppPath(), SW_SHOWNORMAL);
    return code;
}
