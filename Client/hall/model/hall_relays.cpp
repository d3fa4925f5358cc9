/*
 * Carries out the script calls of the hall's pages on the open room window. RelayPageCall tests
 * the message range and the room, then picks a case by the offset from 0x400; the private-mic and
 * card-game cases go on to helpers that look the user up, send a command to the other side and
 * write a line for the own user. MayShowUserMenu is asked for the menu case alone. Nothing is
 * stored here: the own id, roles and game come in with the viewer, and lasting changes are made
 * through the room and game interfaces.
 */
#include "hall_relays.h"

#include "chat_escape.h"
#include "hall_page_links.h"
#include "user_rights.h"

namespace {

using R = CUserRights;

CString NameOf(const RoomUserRecord& user)
{
    // A name that fills all 32 characters has no terminator, so the scan stops at the bound as
    // well as at a null.
    size_t length = 0;
    while (length < 32 && user.name[length] != 0)
        ++length;
    return CString(std::u16string(user.name, length));
}

// The room writes these texts into its chat as HTML: the name goes in escaped.
CString UserText(const char16_t* format, const RoomUserRecord& user)
{
    CString text;
    text.Format(format, EscapeHtml(NameOf(user)).GetString(), user.userId);
    return text;
}

void Apply(LONG id, const RelayViewer& viewer, IRoomRelayTarget& room)
{
    // An invisible user is answered with the same message as one who has left, so the reply does
    // not tell the two cases apart.
    RoomUserRecord user{};
    if (!room.GetUser(id, user) || R::IsInvisible(user.roleWord)) {
        room.ShowSystemMessage(u"用户已经不在房间或者已经不在私麦上");
        return;
    }
    // Sub-command 0 applies to watch, 1 answers an application and 4 answers an invitation. In the
    // two answers the flag is 1 for yes and 0 for no.
    room.SendUserCommand(kPrivateMicCommand, id, {viewer.ownId, 0, 0});
    room.ShowSystemText(UserText(u"您已经申请观看%s(%d)的私麦，请等待对方回应", user));
}

void Allow(LONG id, LPARAM invitation, const RelayViewer& viewer, IRoomRelayTarget& room)
{
    RoomUserRecord user{};
    const bool found = room.GetUser(id, user);
    // With 0 the other user applied to watch, and the answer needs that user in the room. With 1
    // the other user invited: the watch starts even when no record is found, and just the text is
    // left out. Other values do nothing.
    if (invitation == 0) {
        if (!found)
            return;
        room.SendUserCommand(kPrivateMicCommand, id, {viewer.ownId, 1, 1});
        // A repeated application from the same user must not add the id twice.
        if (!room.IsAllowed(id))
            room.AddAllowed(id);
        room.ShowSystemText(UserText(u"您已经同意了%s(%d)的私麦申请", user));
    } else if (invitation == 1) {
        room.Watch(id);
        room.SendUserCommand(kPrivateMicCommand, id, {viewer.ownId, 4, 1});
        if (found)
            room.ShowSystemText(UserText(u"您已经同意了%s(%d)的私麦邀请", user));
    }
}

void Refuse(LONG id, LPARAM invitation, const RelayViewer& viewer, IRoomRelayTarget& room)
{
    RoomUserRecord user{};
    // Unlike Allow, both kinds of refusal need the user's record.
    if (!room.GetUser(id, user))
        return;
    if (invitation == 0) {
        room.SendUserCommand(kPrivateMicCommand, id, {viewer.ownId, 1, 0});
        // Takes back a permission that an earlier Allow may have given this user.
        room.RemoveAllowed(id);
        room.SendToChatInput(id);
        room.ShowSystemText(UserText(u"您已经拒绝了%s(%d)的私麦申请", user));
    } else if (invitation == 1 && room.NeedsWatchRequest(id)) {
        room.SendUserCommand(kPrivateMicCommand, id, {viewer.ownId, 4, 0});
        room.ShowSystemText(UserText(u"您已经拒绝了%s(%d)的私麦邀请", user));
    }
}

// An open game dialog takes the invitation over, and then neither a command nor a text is sent
// from here. Otherwise the game's address gets the inviter's id, the dialog opens and the inviter
// is told.
void AcceptCardGame(LONG inviter, const RelayViewer& viewer, IRoomRelayTarget& room, ICardGameHost* games)
{
    if (games && games->HasGameDialog()) {
        games->InvokeInvite(inviter);
        return;
    }
    // The viewer is const, so the address is rewritten in a copy of the game record.
    GameInfo game = viewer.cardGame;
    size_t length = 0;
    while (length < std::size(game.url) && game.url[length] != 0)
        ++length;
    const CString url = InviterUrl(CString(std::u16string(game.url, length)), inviter);
    WideCopy(game.url, std::size(game.url), url.GetString());
    if (games)
        games->OpenGameDialog(game);
    room.SendInviteCommand(kCardGameCommand, inviter, {viewer.ownId, 1, 0});
    RoomUserRecord user{};
    // The id is set before the lookup so that the text can still show it, with an empty name, when
    // GetUser leaves the record untouched.
    user.userId = inviter;
    room.GetUser(inviter, user);
    room.ShowSystemText(UserText(u"您已经同意了%s(%d)的一起斗地主的邀请", user));
}

void RefuseCardGame(LONG inviter, const RelayViewer& viewer, IRoomRelayTarget& room, ICardGameHost* games)
{
    if (games && games->HasGameDialog()) {
        room.ShowSystemText(u"您已经在斗地主！");
        return;
    }
    // The flag runs the other way from the private-mic answers: here 0 accepts and 1 refuses.
    room.SendInviteCommand(kCardGameCommand, inviter, {viewer.ownId, 1, 1});
    RoomUserRecord user{};
    user.userId = inviter;
    room.GetUser(inviter, user);
    room.ShowSystemText(UserText(u"您已经拒绝了%s(%d)的一起斗地主的邀请", user));
}

} // namespace

// Only invisible targets are restricted. A hidden system manager's menu opens for nobody, a hidden
// patrol manager's for system managers, and a hidden VIP 6 or 7's also for patrol managers and for
// viewers whose word B has VIP 4. The tests run from the strictest down, so a target with several
// roles gets the strictest rule.
bool MayShowUserMenu(DWORD target, DWORD viewerRoomRole, LONG viewerWordB)
{
    if (!R::IsInvisible(target))
        return true;
    if (R::IsSysManager(target))
        return false;
    if (R::IsPatrolManager(target))
        return R::IsSysManager(viewerRoomRole) != 0;
    if (R::IsVip7(target) || R::IsVip6(target) || R::IsSysManagerVip7(target))
        return R::IsSysManager(viewerRoomRole) || R::IsPatrolManager(viewerRoomRole) ||
               R::IsVip4(static_cast<DWORD>(viewerWordB));
    return true;
}

bool RelayPageCall(UINT message, WPARAM wParam, LPARAM lParam, const CString& text, const RelayViewer& viewer,
                   IRoomRelayTarget* room, ICardGameHost* games)
{
    if (message < kRelayFirst || message > kRelayLast)
        return false;
    // Without a room the message still counts as handled, because it lies in the relay range.
    if (!room)
        return true;
    const LONG id = static_cast<LONG>(wParam);
    RoomUserRecord user{};
    // 5008 is inside the range but has no case, so it is taken and ignored.
    switch (message - 0x400) {
    case 5000:
        if (room->GetUser(id, user))
            room->SelectChatTarget(NameOf(user), id);
        // The list is refreshed even when the user was not found.
        room->RefreshUserList(id);
        break;
    case 5001:
        if (room->GetUser(id, user) && MayShowUserMenu(user.roleWord, viewer.roomRole, viewer.roomWordB))
            room->ShowUserMenu(user);
        break;
    case 5002:
        Apply(id, viewer, *room);
        break;
    case 5003:
        Allow(id, lParam, viewer, *room);
        break;
    case 5004:
        Refuse(id, lParam, viewer, *room);
        break;
    // With lParam 0 the user is watched; 2 and 3 are passed on as the kind of fans' mic that was
    // left, if the user is in the room.
    case 5005:
        if (lParam == 0)
            room->Watch(id);
        else if ((lParam == 2 || lParam == 3) && room->GetUser(id, user))
            room->OnFansMicLeft(static_cast<int>(lParam), user);
        break;
    case 5006:
        room->BlockAutoReply(id);
        break;
    case 5007:
        room->ShowHornDialogText(text);
        break;
    case 5009:
        AcceptCardGame(id, viewer, *room, games);
        break;
    case 5010:
        RefuseCardGame(id, viewer, *room, games);
        break;
    default:
        break;
    }
    return true;
}
