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

void CPlayerDlg::SendGiftRequest(const GiftRequestBytes& request, int flag)
{
    GiftRequestBytes copy = request; // the connection writes the room id into it
    m_connection.SendGift(copy.data(), flag);
}

void CPlayerDlg::SendFireworks(LONG roomId, const std::string& json, LONG receiverClass)
{
    m_connection.SendFireworks(roomId, json.c_str(), static_cast<LONG>(json.size()), receiverClass);
}

void CPlayerDlg::SetStage(LONG roomId, const std::vector<BYTE>& record)
{
    m_connection.SetStage(roomId, reinterpret_cast<const char*>(record.data()), static_cast<LONG>(record.size()));
}
