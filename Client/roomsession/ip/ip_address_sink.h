// The room window's receiver of IP location answers. The lookup library
// calls it on its own thread; each answer is copied into a record the sink
// keeps and hands to the owner window, whose handler removes it again
// (RemoveRecord). The owner's hand-over blocks the library's thread until the
// window has handled it, so the window may stop the lookup meanwhile.
#pragma once

#include "ip_location_lines.h"
#include "set_address.h"
#include "threadqueue.h"

#include <functional>
#include <list>
#include <memory>
#include <mutex>

constexpr UINT WM_IP_LOCATION_FOUND = WM_USER + 1025;
constexpr UINT WM_IP_LOCATION_FAILED = WM_USER + 1026;

class CIpAddressSink : public CSetAddress {
public:
    // Sends the message with the record to the owner window and returns once
    // it was handled, or once the window is gone.
    using Deliver = std::function<void(UINT message, IpLookupResult* record)>;

    // Null deliver: no owner window, and the answers are dropped.
    explicit CIpAddressSink(Deliver deliver);
    CIpAddressSink(const CIpAddressSink&) = delete;
    CIpAddressSink& operator=(const CIpAddressSink&) = delete;

    // The owner lets go: no later answer reaches it. The sink is freed now,
    // or by the last answer inside it (never while one is inside, and never
    // by waiting for one: that one may wait for the owner's thread).
    void Release();

    // Deletes the first record of that user and mode; nothing when none.
    void RemoveRecord(int userId, int mode);
    size_t RecordCount() const;

    void OnAddress(int* id, const WCHAR* ip, const WCHAR* place, int mode) override;
    void OnAddressFailed(int id, const WCHAR* ip, int mode) override;

private:
    ~CIpAddressSink(); // deletes every record still listed
    void Report(UINT message, const IpLookupResult& copy);

    mutable std::mutex m_lock;
    Deliver m_deliver;
    std::list<std::unique_ptr<IpLookupResult>> m_records;
    int m_inside = 0;
    bool m_released = false;
};
