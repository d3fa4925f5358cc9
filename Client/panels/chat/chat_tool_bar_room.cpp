/*
 * Looks up room users by name, recognises the viewer's own id and passes system messages on to the
 * host, doing without one if none is set.
 */
#include "chat_tool_bar_room.h"

#include "global_data.h"

#include <algorithm>

// Returns 0 for no match; with duplicate names the first user wins.
DWORD CChatToolBarRoom::FindUserIdByName(const CString& name) const
{
    if (!m_host || name.IsEmpty())
        return 0;
    for (const RoomUserRecord& user : m_host->GetUsers()) {
        const auto end = std::find(user.name, user.name + 32, u'\0');
        if (CString(user.name, static_cast<int>(end - user.name)) == name)
            return static_cast<DWORD>(user.userId);
    }
    return 0;
}

bool CChatToolBarRoom::IsOwnId(DWORD userId) const { return g_GlobalData.IsCurrentUserId(userId) != 0; }

void CChatToolBarRoom::ShowSystemMessage(const CString& text, int kind)
{
    if (m_host)
        m_host->ShowSystemMessage(text, kind);
}
