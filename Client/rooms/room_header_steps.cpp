/*
 * Hands the room's title, network state and online state to the caption bar, doing nothing there
 * when it is null; the title also goes to the message bar, even when it is empty.
 */
#include "room_header_steps.h"

#include "textconv.h"
#include "wnd_msg_bar.h"

#include <cstdlib>

std::optional<RoomTitleParts> ShowRoomTitle(const CString& title, CWndMsgBar* msgBar, CWndRoomHeader* header)
{
    if (msgBar && msgBar->GetSafeHwnd())
        msgBar->SetWelcome(title.GetString(), nullptr);
    if (!header || title.IsEmpty())
        return std::nullopt;
    const std::u16string text = title.str();
    // The last parenthesis is the one that counts, so a name may hold its own: "Bar (east)(1234)"
    // gives the name "Bar (east)" and the id 1234.
    const size_t open = text.rfind(u'(');
    if (open == std::u16string::npos)
        return std::nullopt;
    RoomTitleParts parts;
    // strtol stops at the closing parenthesis; text with no leading number gives id 0.
    parts.roomId = std::strtol(WideToUtf8(text.substr(open + 1)).c_str(), nullptr, 10);
    parts.name = CString(text.substr(0, open).c_str());
    header->SetRoomTitle(parts.roomId, parts.name);
    return parts;
}

void ShowHeaderNetState(CWndRoomHeader* header, LONG roundTripMs, int networkArea)
{
    if (header)
        header->SetNetState(static_cast<int>(roundTripMs), networkArea);
}

void ShowHeaderOnlineState(CWndRoomHeader* header)
{
    if (header)
        header->UpdateOnlineState();
}
