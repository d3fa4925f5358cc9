/*
 * Turns a gift broadcast payload into chat lines: the flag decides whether a text line is built
 * from it, and the raw record is passed on either way.
 */
#include "top_screen_lines.h"

#include "global_data.h"
#include "player_dlg.h"
#include "room_chat_bar.h"
#include "text_utils.h"
#include "top_screen_gift_broadcast.h"

void CTopScreenLines::ShowGiftBroadcast(const BYTE* gift, size_t size, int flag)
{
    if (!gift)
        return;
    if (flag == 0) {
        // The lookup gives the line builder the room's user names and the viewer test; a prop the
        // catalogue lacks leaves propName and unit as constructed.
        TopScreenBroadcastLookup lookup;
        lookup.userName = [this](LONG userId) { return m_room.Users().GetRoomUserName(userId); };
        lookup.isViewer = [](LONG userId) { return g_GlobalData.IsCurrentUserId(static_cast<DWORD>(userId)) != 0; };
        const GiftBroadcastHead head = ReadGiftBroadcastHead(gift, size);
        PropInfo prop{};
        if (m_room.Catalogue().GetPropInfo(head.propId, prop)) {
            lookup.propName = FieldText(prop.Name);
            lookup.unit = FieldText(prop.UNIT);
        }
        const ChatMsgRecord record = TopScreenBroadcastRecord(TopScreenBroadcastLine(gift, size, lookup));
        AddChatMessage(&record, 0);
    }
    ShowBroadcastRecord(gift, size);
}

// The room game's Flash line plays in the lower pane.
void CTopScreenLines::ShowRoomGameLine(const CString& height, const CString& width, const CString& url)
{
    m_lower.AddFlashLine(height, width, url);
}
