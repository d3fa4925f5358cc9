// What the chat's receive and send rules ask of the room window: its lines,
// the private-mic state, gift shows and the room connection.
#pragma once

#include "chat_records.h"
#include "cstring.h"
#include "wintypes.h"

constexpr size_t kGiftShowRecordSize = 68;

class IChatRoomWindow {
public:
    virtual ~IChatRoomWindow() = default;
    // A system line of the given kind (the room window's own routing).
    virtual void ShowSystemMessage(const CString& text, int kind) = 0;
    // 1 marks the user as room manager, 2 clears the mark.
    virtual void SetUserManagerFlag(DWORD userId, int mark) = 0;
    // The private-mic state message, sent to the room window.
    virtual void MicStateChanged(int state, DWORD userId) = 0;
    // The users watching the viewer's private mic, kept by id so that a
    // user who leaves the room leaves nothing dangling behind.
    virtual bool HasWatcher(DWORD userId) const = 0;
    virtual void AddWatcher(DWORD userId) = 0;
    virtual void ShowGift(const BYTE (&record)[kGiftShowRecordSize], int extra) = 0;
    // Shows a chat record as if it had been received.
    virtual void AddRoomChat(const QueuedChatRecord& record) = 0;
    // The room connection's send; false when the line was not sent.
    virtual bool SendChat(const void* record, int length, DWORD target, DWORD target2) = 0;
};
