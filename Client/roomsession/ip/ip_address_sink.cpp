/*
 * Copies a lookup answer into a listed record, hands it to the owner's callback with the lock
 * dropped, and frees the sink once it is released and no call is inside. Both answer callbacks go
 * through Report, which shares m_inside and m_released with Release under m_lock, so just one of
 * the two finds the sink ready to delete.
 */
#include "ip_address_sink.h"

CIpAddressSink::CIpAddressSink(Deliver deliver) : m_deliver(std::move(deliver)) {}

CIpAddressSink::~CIpAddressSink() = default;

void CIpAddressSink::Release()
{
    bool freeNow;
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_released = true;
        m_deliver = nullptr;
        freeNow = m_inside == 0;
    }
    // The mutex is a member, so the guard has to end before the delete.
    if (freeNow)
        delete this;
}

void CIpAddressSink::RemoveRecord(int userId, int mode)
{
    // Declared before the guard, so the record is destroyed after the lock is let go.
    std::unique_ptr<IpLookupResult> removed;
    std::lock_guard<std::mutex> g(m_lock);
    for (auto it = m_records.begin(); it != m_records.end(); ++it) {
        if ((*it)->userId == userId && (*it)->mode == mode) {
            removed = std::move(*it);
            m_records.erase(it);
            return;
        }
    }
}

size_t CIpAddressSink::RecordCount() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_records.size();
}

void CIpAddressSink::OnAddress(int* id, const WCHAR* ip, const WCHAR* place, int mode)
{
    Report(WM_IP_LOCATION_FOUND, MakeIpLookupResult(id ? *id : 0, ip, place, mode));
}

void CIpAddressSink::OnAddressFailed(int id, const WCHAR* ip, int mode)
{
    Report(WM_IP_LOCATION_FAILED, MakeIpLookupResult(id, ip, nullptr, mode));
}

void CIpAddressSink::Report(UINT message, const IpLookupResult& copy)
{
    Deliver deliver;
    IpLookupResult* record;
    {
        std::lock_guard<std::mutex> g(m_lock);
        if (m_released || !m_deliver)
            return;
        // The copy keeps the callable alive if Release clears m_deliver during the call.
        deliver = m_deliver;
        m_records.push_back(std::make_unique<IpLookupResult>(copy));
        record = m_records.back().get();
        ++m_inside;
    }
    // The record stays listed (and valid) until its handler removes it or
    // the sink is freed, which cannot happen while this call is inside.
    deliver(message, record);
    bool freeNow;
    {
        std::lock_guard<std::mutex> g(m_lock);
        // If Release came while this was the one answer inside, m_inside was 1 there and drops to
        // 0 here, so this call frees the sink.
        freeNow = --m_inside == 0 && m_released;
    }
    if (freeNow)
        delete this;
}
