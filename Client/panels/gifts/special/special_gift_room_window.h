// What the special props' dialogs ask of the room window they are opened
// from: the window itself, its lines, users and bars, and the room server
// requests the props send.
#pragma once

#include "cstring.h"
#include "gift_request.h"

#include <functional>
#include <string>
#include <vector>

class CWnd;
class CWndStageBar;
class CWndUserBar;

class ISpecialGiftRoomWindow {
public:
    virtual CWnd* RoomWindow() = 0;
    virtual void ShowSystemText(const CString& text) = 0;
    virtual void ShowSystemMessage(const CString& text, int kind) = 0;
    // 1 and the user's name (32 characters) and flags, 0 when not in the room.
    virtual int GetUserInfo(LONG userId, WCHAR* name, DWORD* flags, LONG* word2) const = 0;
    virtual LONG GetCurrentRoomId() const = 0;
    // "%s(%d)" with the room's name and id, or empty before it is set.
    virtual const CString& GetRoomTitle() const = 0;
    virtual LONG GetPartnerId() const = 0;
    virtual CWndStageBar* GetGiftBar() const = 0;
    virtual CWndUserBar* GetUserBar() const = 0;
    virtual void SendGiftRequest(const GiftRequestBytes& request, int flag) = 0;
    virtual void RequestFindUser(LONG userId) = 0;
    virtual void SendFireworks(LONG roomId, const std::string& json, LONG receiverClass) = 0;
    virtual void SetStage(LONG roomId, const std::vector<BYTE>& record) = 0;
    virtual void ExchangePoints(LONG points) = 0;

protected:
    ~ISpecialGiftRoomWindow() = default;
};

// The room's user menu opens the message-prop dialog through this hook, set
// at start-up: the dialogs sit above the room.
using MessagePropOpener = std::function<void(ISpecialGiftRoomWindow& room, LONG userId)>;
void SetMessagePropOpener(MessagePropOpener open);
const MessagePropOpener& GetMessagePropOpener();
