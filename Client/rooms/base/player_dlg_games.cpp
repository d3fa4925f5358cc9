// The peers' golden-egg prizes.
#include "player_dlg.h"

#include "chat_view.h"
#include "gift_notice_record.h"
#include "global_data.h"
#include "room_game_json.h"
#include "room_prop_state.h"
#include "textconv.h"

#include <cstring>
#include <mutex>

// The room server names a chat line's sender at 12, whatever its client
// wrote; the prize counts only when it is the sender's own.
void CPlayerDlg::OnPeerEggPrize(const RoomChatRecord* record, size_t size)
{
    constexpr size_t kChatAt = offsetof(RoomChatRecord, chat);
    EggGiftBlock block{};
    if (record && size > kChatAt &&
        ReadPeerEggPrize(record->chat, std::min(size - kChatAt, sizeof record->chat), record->sessionId, block))
        m_links.egg.ShowEggGift(block);
}
