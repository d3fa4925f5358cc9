// The special-gift dialogs that late room events reach while their modal
// loops run. The opener fills a slot of the global data for the loop's time
// (OpenGiftDialogSlot); an event that finds its slot empty is dropped.
#pragma once

#include "room_user_record.h"

class IMassGiftDialog {
public:
    virtual ~IMassGiftDialog() = default;
    // 1 when the list changed.
    virtual int AddUser(const RoomUserRecord& record) = 0;
    virtual int RemoveUser(LONG userId) = 0;
};

// The dialogs that ask the room server for a user who may be elsewhere.
class IUserLookupDialog {
public:
    virtual ~IUserLookupDialog() = default;
    // record null when the server found nobody.
    virtual void OnUserInfoReply(const RoomUserRecord* record, LONG error) = 0;
};

class IMessagePropDialog {
public:
    virtual ~IMessagePropDialog() = default;
};

// Sets the slot for a scope and clears it after.
template <class Dialog>
class OpenGiftDialogSlot {
public:
    OpenGiftDialogSlot(Dialog*& slot, Dialog* dialog) : m_slot(slot) { m_slot = dialog; }
    ~OpenGiftDialogSlot() { m_slot = nullptr; }
    OpenGiftDialogSlot(const OpenGiftDialogSlot&) = delete;
    OpenGiftDialogSlot& operator=(const OpenGiftDialogSlot&) = delete;

private:
    Dialog*& m_slot;
};
