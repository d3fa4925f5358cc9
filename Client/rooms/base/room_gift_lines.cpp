// The room's gift, tip, lucky-win, award and car lines in its chat view, the
// gift broadcasts, the rank banners and the room games' Flash lines.
#include "room_lines.h"

#include "chat_send_bytes.h"
#include "chat_view.h"
#include "gift_broadcast_line.h"
#include "gift_notice_record.h"
#include "global_data.h"
#include "player_dlg.h"
#include "prop_result_json.h"
#include "room_game_json.h"
#include "room_window_messages.h"
#include "text_utils.h"

#include <algorithm>
#include <cstring>

// Only a direct notice with base 0 takes the default line. Direct 1 with base 50, or direct 0 with
// any base, goes to the queue, which is given the base. Without a chat view the notice is dropped.
void CRoomLines::AddGiftLines(const GiftNotice& notice, int direct, LONG base)
{
    CChatView* view = View();
    if (!view)
        return;
    if (base == 0 && direct)
        view->AddGiftLineDefault(notice);
    else
        view->QueueGiftLines(notice, base);
}

void CRoomLines::AddChatGiftLine(const GiftNotice& notice)
{
    if (CChatView* view = View())
        view->AddGiftLine(notice);
}

void CRoomLines::AddChatTipLine(const CString& text, const CString& relayText)
{
    if (CChatView* view = View())
        view->AddTipLine(text, relayText);
}

void CRoomLines::AddRelayTip(const CString& html)
{
    if (CChatView* view = View())
        view->AddRelayTip(html);
}

void CRoomLines::AddPlainTip(const CString& html)
{
    if (CChatView* view = View())
        view->AddPlainTip(html);
}

void CRoomLines::AddCarEntranceLine(const CarEntranceRecord& record)
{
    if (CChatView* view = View())
        view->AddCarEntranceLine(&record);
}

void CRoomLines::AddLuckyWinLine(const CString& giftText, LONG hits10, LONG hits50, LONG hits500, LONG total)
{
    if (CChatView* view = View())
        view->AddTimesTipLine(giftText, hits10, hits50, hits500, total);
}

void CRoomLines::ShowTempNotice(const PackageResult& result, const CString& senderName)
{
    // The result crosses as raw bytes with its size, so its memory layout is part of the contract
    // with the view.
    if (CChatView* view = View())
        view->ShowAwardSummary(reinterpret_cast<const BYTE*>(&result), sizeof result, senderName);
}

// Gathers names and texts for a gift broadcast, writes them as a chat message when flag is 0, and
// in either case ends by passing the original bytes to ShowBroadcastRecord.
void CRoomLines::ShowGiftBroadcast(const BYTE* gift, size_t size, int flag)
{
    CRoomConnection& connection = m_room.GetConnection();
    GiftBroadcastLine line;
    line.head = ReadGiftBroadcastHead(gift, size);
    // A data length below 4 is treated as carrying no texts: both names are then looked up among
    // the room's users and no message is set.
    if (line.head.dataLength < 4) {
        WCHAR name[32] = {};
        // The explicit 32 keeps a name that fills the whole buffer from being read past its end,
        // and c_str() cuts a shorter one at its first zero.
        if (connection.GetUserInfo(line.head.senderId, name, nullptr, nullptr))
            line.senderName = CString(name, 32).str().c_str();
        // The buffer is reused, so the sender's name is wiped before the receiver is looked up.
        std::memset(name, 0, sizeof name);
        if (connection.GetUserInfo(line.head.receiverId, name, nullptr, nullptr))
            line.receiverName = CString(name, 32).str().c_str();
        else if (line.head.propId == 1020)
            line.receiverName = u"导播";
    } else {
        GiftBroadcastTexts texts = ReadGiftBroadcastTexts(gift, size);
        line.senderName = texts.sender;
        line.receiverName = texts.receiver;
        line.message = texts.message;
    }
    if (flag == 0) {
        line.senderIsViewer = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(line.head.senderId)) != 0;
        line.receiverIsViewer = g_GlobalData.IsCurrentUserId(static_cast<DWORD>(line.head.receiverId)) != 0;
        PropInfo prop{};
        // A prop the catalogue does not know leaves name and unit unset; the line is still
        // composed.
        if (m_room.Catalogue().GetPropInfo(line.head.propId, prop)) {
            line.propName = FieldText(prop.Name);
            line.unit = FieldText(prop.UNIT);
        }
        // The server list names the sender's server; the last entry of the id wins.
        for (int i = 0; i < g_GlobalData.PartnerSiteCount && i < CMainSettings::kMaxPartnerSites; ++i)
            if (line.head.serverNumber != 0 && g_GlobalData.PartnerSites[i].id == line.head.serverNumber)
                line.area = FieldText(g_GlobalData.PartnerSites[i].name);
        // The horn record holds what 512 bytes do after its 100-byte head.
        constexpr int kMaxChars = (512 - 100) / 2;
        // The limit works out at (512 - 100) / 2 = 206 two-byte characters. The colon and line
        // break in front count too, which leaves 203 for the composed line before Left cuts it.
        CString text = CString(u":\r\n") + ComposeGiftBroadcastLine(line);
        if (text.GetLength() > kMaxChars)
            text = text.Left(kMaxChars);
        ChatSendBytes send = MakeChatSendText(1, nullptr, text);
        const LONG fixedColor = 255;
        // Overwrites bytes 4 to 7 of the send data with the fixed colour. It has to happen before
        // the copy below, which takes the bytes as they stand.
        std::memcpy(send.data.data() + 4, &fixedColor, 4);
        ChatMsgRecord record = MakeChatMsgRecord(3, 0, CString());
        // The smaller of the two sizes bounds the copy, so neither the record's field nor the send
        // data is overrun.
        std::memcpy(record.text, send.data.data(), std::min<size_t>(sizeof record.text, send.length));
        AddChatMessage(&record, 0);
    }
    ShowBroadcastRecord(gift, size);
}

void CRoomLines::ShowBroadcastRecord(const BYTE* gift, size_t size)
{
    if (CChatView* view = View()) {
        // The message carries a pointer into this local vector, so it must be sent and not posted:
        // the bytes are gone when the block ends. An empty result sends nothing.
        const std::vector<BYTE> whole = BroadcastLineRecord(gift, size);
        if (!whole.empty())
            view->SendMessage(WM_BROADCAST_LINE, 0, reinterpret_cast<LPARAM>(whole.data()));
    }
}

bool CRoomLines::HasRankLinePane() const { return View() != nullptr; }

void CRoomLines::AddRankLine(const RoomUserRecord& record, int kind)
{
    if (CChatView* view = View())
        view->AddBannerLine(record, kind);
}

// The address and sizes come from another client: only digits for sizes
// and a web address reach the chat panes.
void CRoomLines::OpenRoomGame(const BYTE* record)
{
    // The record has no length of its own. Unless a zero ends the text sooner, the caller must
    // supply 80 + 512 = 592 readable bytes.
    constexpr size_t kRoomTextAt = 80, kRoomTextField = 512;
    if (!record)
        return;
    const char* text = reinterpret_cast<const char*>(record + kRoomTextAt);
    RoomGameInfo game;
    // strnlen stops at the first zero or after 512 bytes, so a text without a terminator is still
    // bounded. Text that does not parse opens nothing.
    if (!ParseRoomGameJson(std::string_view(text, ::strnlen(text, kRoomTextField)), game))
        return;
    // The default sizes are loaded on first need, when either is still empty, and before the check
    // below, which takes both.
    if (!g_GlobalData.DefaultGameWidth[0] || !g_GlobalData.DefaultGameHeight[0])
        g_GlobalData.LoadRoomGames();
    game = CheckedRoomGame(game, CString(g_GlobalData.DefaultGameWidth), CString(g_GlobalData.DefaultGameHeight));
    ShowRoomGameLine(game.height, game.width, game.url);
}

void CRoomLines::ShowRoomGameLine(const CString& height, const CString& width, const CString& url)
{
    if (CChatView* view = View())
        view->AddFlashLine(height, width, url);
}
