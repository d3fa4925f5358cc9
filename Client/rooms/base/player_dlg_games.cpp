// The room's games: room games a manager puts into the room, and the peers'
// golden-egg prizes.
#include "player_dlg.h"

#include "chat_view.h"
#include "gift_notice_record.h"
#include "global_data.h"
#include "room_game_json.h"
#include "room_prop_state.h"
#include "textconv.h"

#include <cstring>
#include <mutex>

namespace {

constexpr size_t kRoomTextAt = 80, kRoomTextField = 512;

} // namespace

// The address and sizes come from another client: only digits for sizes
// and a web address reach the chat panes.
void CPlayerDlg::OpenRoomGame(const BYTE* record)
{
    if (!record)
        return;
    const char* text = reinterpret_cast<const char*>(record + kRoomTextAt);
    RoomGameInfo game;
    if (!ParseRoomGameJson(std::string_view(text, ::strnlen(text, kRoomTextField)), game))
        return;
    if (!g_GlobalData.DefaultGameWidth[0] || !g_GlobalData.DefaultGameHeight[0])
        g_GlobalData.LoadRoomGames();
    game = CheckedRoomGame(game, CString(g_GlobalData.DefaultGameWidth), CString(g_GlobalData.DefaultGameHeight));
    ShowRoomGameLine(game.height, game.width, game.url);
}

void CPlayerDlg::ShowRoomGameLine(const CString& height, const CString& width, const CString& url)
{
    if (m_pChatView && m_pChatView->GetSafeHwnd())
        m_pChatView->AddFlashLine(height, width, url);
}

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
