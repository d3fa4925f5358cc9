// The room's lookups of users: the IP location the room server's answer to
// an IP query starts (its answers come from the lookup's thread), and the
// user records the gift dialogs asked the room server for.
#pragma once

#include "room_ip_lookup.h"

#include <atomic>
#include <memory>

class CPlayerDlg;

class CRoomLookups {
public:
    explicit CRoomLookups(CPlayerDlg& room) : m_room(room) {}
    ~CRoomLookups() { Close(); }
    CRoomLookups(const CRoomLookups&) = delete;
    CRoomLookups& operator=(const CRoomLookups&) = delete;

    // Once the window has its handle; the lines go to owner.
    void Open(HWND window, IIpLookupOwner& owner);
    // Stops the lookup and lets go of the window: answers still on their
    // way are dropped instead of waiting for it.
    void Close();
    bool IsOpen() const { return m_ipLookup != nullptr; }

    // The room server's answer to an IP query (room item 15).
    void OnUserIpNotice(const BYTE* payload, size_t size);
    // The window's handlers of the lookup's answers and of the room
    // server's user record reply.
    LRESULT OnIpLocationFound(WPARAM, LPARAM record);
    LRESULT OnIpLocationFailed(WPARAM, LPARAM record);
    LRESULT OnUserLookupReply(WPARAM error, LPARAM record);

private:
    CPlayerDlg& m_room;
    std::unique_ptr<CRoomIpLookup> m_ipLookup;
    // The window the lookup's answers go to; cleared before the lookup goes.
    std::shared_ptr<std::atomic<HWND>> m_ipWindow;
};
