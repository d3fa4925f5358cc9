/*
 * Keeps a single message-prop opener in a function-local static, made on first use and shared by
 * setter and getter.
 */
#include "player_dlg.h"

namespace {

MessagePropOpener& MessagePropOpenerSlot()
{
    static MessagePropOpener open;
    return open;
}

} // namespace

void SetMessagePropOpener(MessagePropOpener open) { MessagePropOpenerSlot() = std::move(open); }

const MessagePropOpener& GetMessagePropOpener() { return MessagePropOpenerSlot(); }
