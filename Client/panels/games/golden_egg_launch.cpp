/*
 * Opens an egg game in the shared Flash dialog and passes result messages on together with the
 * current viewer's data. Opening goes through the guest test, closing the old dialog, the download
 * test and creating the new one. The callbacks may be unset, so each is tested before it is
 * called.
 */
#include "golden_egg_launch.h"

#include "dialog_flash_show.h"
#include "game_launch.h"
#include "game_services.h"
#include "global_data.h"
#include "shared_egg_dialog.h"
#include "user_rights.h"

#include <memory>

namespace {

EggViewer Viewer()
{
    // Filled anew for each message, so it reflects the user of that moment. The chat format is
    // passed as a pointer, not copied here.
    EggViewer viewer;
    viewer.userId = g_GlobalData.CurrentUser.userId;
    viewer.nick = CString(g_GlobalData.CurrentUser.nickName);
    viewer.chatFormat96 = reinterpret_cast<const BYTE*>(g_GlobalData.GetChatTextFormat());
    return viewer;
}

} // namespace

void ReportMissingGameDownload(IGoldenEggRoom* room)
{
    if (room)
        room->ShowEggSystemText(kGameDownloadMissing);
    if (GetGameServices().startDownload)
        GetGameServices().startDownload();
}

bool OpenEggDialog(CWnd* launcher, const EggGameSpec& game)
{
    auto dialog = std::make_unique<CDialogFlashShow>(launcher);
    dialog->SetMovie(g_GlobalData.AppPath + game.movie);
    dialog->SetInvokeXml(GetSignInvoke(g_GlobalData.GetSignText()));
    dialog->SetTitleText(game.title);
    dialog->SetSize(game.width, game.height);
    dialog->SetResizableStyle(TRUE);
    dialog->SetMinTrackSize(game.width, game.height);
    dialog->SetOwnerWnd(launcher);
    if (!dialog->Create(IDD_FLASH_SHOW, launcher))
        return false;
    // Ownership is released only after Create has succeeded; on failure the unique_ptr destroys
    // the dialog.
    SetSharedEggDialog(dialog.release());
    GetSharedEggDialog()->ShowWindow(SW_SHOW);
    return true;
}

bool OpenEggGame(CWnd* launcher, IGoldenEggRoom* room, const EggGameSpec& game)
{
    const GameServices& services = GetGameServices();
    // Guests leave before the shared dialog is closed, so a dialog already open is left alone.
    if (CUserRights::IsGuestId(static_cast<DWORD>(g_GlobalData.CurrentUser.userId))) {
        if (services.login)
            services.login();
        return false;
    }
    CloseSharedEggDialog();
    // An unset callback counts as a download that has not completed.
    if (!services.downloadDone || !services.downloadDone()) {
        ReportMissingGameDownload(room);
        return false;
    }
    return OpenEggDialog(launcher, game);
}

void OnEggResultMessage(IGoldenEggRoom* room, WPARAM propId, LPARAM count)
{
    OnEggPrize(room, Viewer(), static_cast<LONG>(propId), static_cast<LONG>(count));
}

void OnEggAwardMessage(IGoldenEggRoom* room, WPARAM ap, LPARAM points)
{
    OnEggAward(room, Viewer(), static_cast<LONG>(ap), static_cast<LONG>(points), g_GlobalData.CurrentUser.dotMoney);
}
