#include "room_lookups.h"

#include "global_data.h"
#include "player_dlg.h"

#include <optional>

void CRoomLookups::Open(HWND hwnd, IIpLookupOwner& owner)
{
    // The lookup's answers are sent from its thread; once the window lets go
    // of its handle they are dropped instead of waiting for it.
    auto window = std::make_shared<std::atomic<HWND>>(hwnd);
    m_ipWindow = window;
    m_ipLookup = std::make_unique<CRoomIpLookup>(owner, [window](UINT message, IpLookupResult* record) {
        while (HWND target = window->load()) {
            DWORD_PTR result = 0;
            if (::SendMessageTimeoutW(target, message, 0, reinterpret_cast<LPARAM>(record), 0, 100, &result) ||
                !::IsWindow(target))
                return;
        }
    });
}

void CRoomLookups::Close()
{
    if (m_ipLookup)
        m_ipLookup->StopIpLookup();
    if (m_ipWindow)
        m_ipWindow->store(nullptr);
    m_ipLookup.reset();
}

void CRoomLookups::OnUserIpNotice(const BYTE* payload, size_t size)
{
    if (m_ipLookup)
        m_ipLookup->OnUserIpNotice(payload, size);
}

LRESULT CRoomLookups::OnIpLocationFound(WPARAM, LPARAM record)
{
    m_room.m_users.ForgetFound();
    return m_ipLookup ? m_ipLookup->OnIpLocationFound(reinterpret_cast<IpLookupResult*>(record)) : 0;
}

LRESULT CRoomLookups::OnIpLocationFailed(WPARAM, LPARAM record)
{
    return m_ipLookup ? m_ipLookup->OnIpLocationFailed(reinterpret_cast<IpLookupResult*>(record)) : 0;
}

// Sent while Quillet's thread waits: the record lives on its stack, and the
// dialog that asked may send a gift, so the copy is handed on once the send
// has returned: to the open cheque dialog, else the open world-prop dialog.
LRESULT CRoomLookups::OnUserLookupReply(WPARAM error, LPARAM record)
{
    std::optional<RoomUserRecord> found;
    if (record)
        found = *reinterpret_cast<const RoomUserRecord*>(record);
    PostUiTask([found, error = static_cast<LONG>(error)] {
        IUserLookupDialog* open = g_GlobalData.CurrentSendCheckDialog;
        if (!open)
            open = g_GlobalData.CurrentSendAcrossStageDialog;
        if (open)
            open->OnUserInfoReply(found ? &*found : nullptr, error);
    });
    return 0;
}
