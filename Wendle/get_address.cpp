/*
 * Keeps at most one lookup: GetAddressByIP stops the old one, even if the new input is then
 * refused, and stores the new one only once its thread has started.
 */
#include "get_address.h"

#include "ip_lookup.h"

namespace {
constexpr size_t kMaxIpLength = 127;
}

CGetAddress::CGetAddress() = default;

CGetAddress::~CGetAddress()
{
    StopGetIP();
}

int CGetAddress::GetAddressByIP(int id, const WCHAR* ip, CSetAddress* sink, int mode)
{
    StopGetIP();
    if (!ip || !sink)
        return 0;
    size_t length = 0;
    // Reads at most 128 characters; a longer text leaves length at 128 and is refused.
    while (length <= kMaxIpLength && ip[length])
        ++length;
    if (length > kMaxIpLength)
        return 0;
    auto lookup = std::make_shared<CIpLookup>(id, std::u16string(ip, length), sink, mode);
    try {
        lookup->Start();
    } catch (const ThreadException&) {
        return 0;
    }
    m_lookup = std::move(lookup);
    return 1;
}

int CGetAddress::StopGetIP()
{
    if (m_lookup) {
        m_lookup->Stop();
        m_lookup.reset();
    }
    return 1;
}
