// The room's games: room games a manager puts into the room, and golden-egg
// prizes, the viewer's own and the peers'.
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
constexpr LONG kRoomGameKind = 15;

} // namespace

void CPlayerDlg::OnRoomGameSettings()
{
    CDialogMgrGameSetting dialog(this, this);
    dialog.SetTitleText(u"房间游戏设置");
    if (m_pChatView && m_pChatView->GetSafeHwnd()) {
        dialog.SetUrl(m_pChatView->GetRoomGameUrl());
        dialog.SetWidth(m_pChatView->GetRoomGameWidth());
        dialog.SetHeight(m_pChatView->GetRoomGameHeight());
    }
    dialog.DoModal();
}

void CPlayerDlg::OnRoomGameInfo(const CString& height, const CString& width, const CString& url)
{
    const std::string json = RoomGameJson({url, width, height});
    m_connection.SendData(json.data(), static_cast<LONG>(json.size()), kRoomGameKind);
}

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
        ShowEggGift(block);
}

bool CPlayerDlg::SendEggChat(const BYTE* record, LONG length)
{
    return m_connection.SendChat(record, length, 0, 0) != 0;
}

void CPlayerDlg::ShowEggGift(const EggGiftBlock& block)
{
    GiftNotice notice;
    if (ReadGiftNotice(block.data(), block.size(), notice))
        ShowGift(notice, 0);
}

bool CPlayerDlg::GetEggPropName(LONG propId, CString& name) const
{
    {
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetCatalogueLock());
        for (const PropInfo& prop : CurrentProps())
            if (prop.ID == propId) {
                name = CString(prop.Name);
                return true;
            }
    }
    name = g_GlobalData.GetStagePropName(propId);
    return !name.IsEmpty();
}

void CPlayerDlg::ShowEggPrizeNotice(LONG propId, LONG)
{
    if (propId != 0)
        ShowSystemText(u"您砸金蛋获得的道具已经放到包裹中，请登录手机端使用");
}
