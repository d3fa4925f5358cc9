/*
 * Runs at most one address lookup at a time and turns its answer into a system line.
 * OnUserIpNotice starts it with the sink as receiver, and the sink's messages come back to the two
 * handlers, which show the line and stop the lookup.
 */
#include "room_ip_lookup.h"

#include "set_address.h"

#include <cstring>
#include <new>

namespace {
constexpr int kOwnServiceMode = 1;
}

CRoomIpLookup::CRoomIpLookup(IIpLookupOwner& owner, CIpAddressSink::Deliver deliver)
    : m_owner(owner), m_sink(new CIpAddressSink(std::move(deliver)))
{
}

CRoomIpLookup::~CRoomIpLookup()
{
    // The lookup is stopped first because Release may free the sink it reports to.
    StopIpLookup();
    m_sink->Release();
}

void CRoomIpLookup::OnUserIpNotice(const BYTE* payload, size_t size)
{
    StopIpLookup();
    if (!payload || size < 8)
        return;
    LONG userId;
    DWORD address;
    std::memcpy(&userId, payload, 4);
    std::memcpy(&address, payload + 4, 4);
    const CString text = FormatIpv4(address);
    m_lookup.reset(new (std::nothrow) CGetAddress);
    if (m_lookup)
        m_lookup->GetAddressByIP(userId, text.GetString(), m_sink, kOwnServiceMode);
}

void CRoomIpLookup::StopIpLookup()
{
    if (!m_lookup)
        return;
    m_lookup->StopGetIP();
    m_lookup.reset();
}

LRESULT CRoomIpLookup::OnIpLocationFound(IpLookupResult* record)
{
    if (!record)
        return 0;
    if (record->userId == 0) {
        StopIpLookup();
        return 0;
    }
    // RemoveRecord deletes the record, so its keys are copied and the line is built before that
    // call.
    const int userId = record->userId, mode = record->mode;
    m_owner.ShowSystemText(IpLocationLine(*record, m_owner.FindUser(userId)));
    m_sink->RemoveRecord(userId, mode);
    StopIpLookup();
    return 0;
}

LRESULT CRoomIpLookup::OnIpLocationFailed(IpLookupResult* record)
{
    // The record belongs to the sink, so it outlives the lookup dropped here.
    StopIpLookup();
    if (!record)
        return 0;
    m_owner.ShowSystemText(kUnknownAddressLine);
    m_sink->RemoveRecord(record->userId, record->mode);
    return 0;
}
