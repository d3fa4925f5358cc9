// What the main window asks of the open room window when it relays the
// script calls of the hall's pages, and of its card-game dialog.
#pragma once

#include "cstring.h"
#include "game_info.h"
#include "room_user_record.h"

#pragma pack(push, 1)
// The data of a user command: the sender, a sub-command and a flag.
struct RelayCommand {
    LONG ownId;
    LONG sub;
    LONG flag;
    bool operator==(const RelayCommand&) const = default;
};
#pragma pack(pop)
static_assert(sizeof(RelayCommand) == 12);

class IRoomRelayTarget {
public:
    virtual ~IRoomRelayTarget() = default;
    // The user's record when the user is in the room.
    virtual bool GetUser(LONG userId, RoomUserRecord& record) = 0;
    virtual void SelectChatTarget(const CString& name, LONG userId) = 0;
    virtual void RefreshUserList(LONG userId) = 0;
    // WM_USER_CONTEXT_MENU with the record.
    virtual void ShowUserMenu(const RoomUserRecord& record) = 0;
    // A small chat record of the kind to the one user.
    virtual void SendUserCommand(int kind, LONG userId, const RelayCommand& command) = 0;
    virtual void SendInviteCommand(int kind, LONG userId, const RelayCommand& command) = 0;
    virtual void ShowSystemText(const CString& text) = 0;
    virtual void ShowSystemMessage(const CString& text) = 0;
    virtual bool IsAllowed(LONG userId) = 0;
    virtual void AddAllowed(LONG userId) = 0;
    virtual void RemoveAllowed(LONG userId) = 0;
    virtual void SendToChatInput(LONG userId) = 0;
    virtual bool NeedsWatchRequest(LONG userId) = 0;
    // WM_USER+400 with the id.
    virtual void Watch(LONG userId) = 0;
    virtual void OnFansMicLeft(int kind, const RoomUserRecord& record) = 0;
    virtual void BlockAutoReply(LONG userId) = 0;
    virtual void ShowHornDialogText(const CString& text) = 0;
};

class ICardGameHost {
public:
    virtual ~ICardGameHost() = default;
    virtual bool HasGameDialog() = 0;
    virtual void InvokeInvite(LONG inviterId) = 0;
    virtual void OpenGameDialog(const GameInfo& game) = 0;
};
