/*
 * Runs each special prop's dialog as a local object inside its opener, so it lives just as long as
 * its modal loop. An opener sets the caption, hands over the room window and the ids, and then
 * calls DoModal; the cheque, world and message props also enter their global slot first. The
 * spreading opener alone copies something back out to its caller. InstallSpecialGiftDialogs hooks
 * two of the dialogs into the user bar and the room's user menu, and has to run before either of
 * those is used.
 */
#include "special_prop_dialogs.h"

#include "dialog_f_send_gift.h"
#include "dialog_gifts_by_id.h"
#include "dialog_group_props.h"
#include "dialog_message_prop.h"
#include "global_data.h"
#include "special_gift_room_window.h"
#include "text_utils.h"
#include "wnd_user_bar.h"

void OpenChequeDialog(CWnd* parent, ISpecialGiftRoomWindow* room, LONG receiverId)
{
    CDialogSendCheck dialog(parent);
    dialog.SetTitleText(u"支票");
    dialog.SetRoomWnd(room);
    // Zero and negative receiver ids stand for no single user: 1234 is passed on as it is, while
    // -1 becomes 0.
    dialog.SetTargetUserId(receiverId > 0 ? receiverId : 0);
    // Declared after the dialog and therefore destroyed before it, so the slot object never
    // outlives the dialog it was given.
    OpenGiftDialogSlot<IUserLookupDialog> slot(g_GlobalData.CurrentSendCheckDialog, &dialog);
    dialog.DoModal();
}

void OpenWorldPropDialog(CWnd* parent, ISpecialGiftRoomWindow* room, LONG receiverId, LONG partnerId)
{
    CDialogSendAcrossStage dialog(parent);
    dialog.SetTitleText(u"世界道具");
    dialog.SetRoomWnd(room);
    dialog.SetPartnerId(partnerId);
    dialog.SetTargetUserId(receiverId > 0 ? receiverId : 0);
    OpenGiftDialogSlot<IUserLookupDialog> slot(g_GlobalData.CurrentSendAcrossStageDialog, &dialog);
    dialog.DoModal();
}

void OpenFireworksDialog(CWnd* parent, ISpecialGiftRoomWindow* room, LONG giftId, LONG propId, int packageMode)
{
    CDialogFireWorks dialog(parent);
    dialog.SetTitleText(giftId == kGodOfWealthProp ? u"天降财神" : u"烟花");
    dialog.SetRoomWnd(room);
    dialog.SetPropId(propId);
    dialog.SetPackageMode(packageMode);
    dialog.DoModal();
}

bool OpenSpreadingDialog(CWnd* parent, ISpecialGiftRoomWindow* room, LONG propId, SpreadingResult& result)
{
    CDialogSpreading dialog(parent);
    dialog.SetTitleText(u"仙女散花");
    dialog.SetRoomWnd(room);
    dialog.SetPropId(propId);
    dialog.SetRoomId(room ? room->GetCurrentRoomId() : 0);
    const bool sent = dialog.DoModal() == IDOK;
    // Taken on cancel as well, and before the dialog goes out of scope with its data.
    result = dialog.Result();
    return sent;
}

void OpenMessagePropDialog(CWnd* parent, ISpecialGiftRoomWindow* room, LONG receiverId)
{
    CDialogMessageProp dialog(parent);
    dialog.SetTitleText(u"赠言道具");
    dialog.SetTargetUserId(receiverId);
    dialog.SetRoomWnd(room);
    // Room for the 32 characters GetUserInfo writes. When the user has left the room the call
    // gives 0 and no target name is set.
    WCHAR name[32] = {};
    if (room && room->GetUserInfo(receiverId, name, nullptr, nullptr))
        dialog.SetTargetName(FieldText(name));
    OpenGiftDialogSlot<IMessagePropDialog> slot(g_GlobalData.CurrentMessagePropDialog, &dialog);
    dialog.DoModal();
}

void InstallSpecialGiftDialogs()
{
    CWndUserBar::s_openMassGift = [](CWnd* bar) {
        // The hook hands over a plain CWnd. If it is some other window the cast gives null, and
        // the dialog opens with an empty user list.
        auto* userBar = dynamic_cast<CWndUserBar*>(bar);
        OpenMassGiftDialog(bar, userBar ? userBar->Users() : std::vector<RoomUserRecord>{});
    };
    SetMessagePropOpener(
        [](ISpecialGiftRoomWindow& room, LONG userId) { OpenMessagePropDialog(room.RoomWindow(), &room, userId); });
}
