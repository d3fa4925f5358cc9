// The room window's IP location lookup: the room server's answer to an IP
// query starts one lookup (stopping the one before), and its answer becomes
// one system line with the address's last part masked. All on the UI thread
// except the sink's calls.
#pragma once

#include "get_address.h"
#include "ip_address_sink.h"

#include <memory>

class IIpLookupOwner {
public:
    virtual const RoomUserRecord* FindUser(LONG userId) const = 0;
    // A system line of the room (HTML; copied, never used as a format).
    virtual void ShowSystemText(const CString& html) = 0;

protected:
    ~IIpLookupOwner() = default;
};

class CRoomIpLookup {
public:
    // How the lookups reach the window: see CIpAddressSink::Deliver.
    CRoomIpLookup(IIpLookupOwner& owner, CIpAddressSink::Deliver deliver);
    // Stops the lookup, then lets go of the sink without waiting for it.
    ~CRoomIpLookup();
    CRoomIpLookup(const CRoomIpLookup&) = delete;
    CRoomIpLookup& operator=(const CRoomIpLookup&) = delete;

    // The room server's answer: user id at 0, IPv4 address in network order at 4.
    void OnUserIpNotice(const BYTE* payload, size_t size);
    void StopIpLookup();
    bool IsLookupRunning() const { return m_lookup != nullptr; }

    // The window's handlers of WM_IP_LOCATION_FOUND and WM_IP_LOCATION_FAILED.
    LRESULT OnIpLocationFound(IpLookupResult* record);
    LRESULT OnIpLocationFailed(IpLookupResult* record);

    CIpAddressSink& Sink() { return *m_sink; }

private:
    IIpLookupOwner& m_owner;
    CIpAddressSink* m_sink;
    std::unique_ptr<CGetAddress> m_lookup;
};
