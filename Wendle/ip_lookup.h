// One lookup: asks the service of its mode on a thread of its own and makes
// at most one sink call. The thread co-owns the lookup, so whoever started it
// may let go of it at any time; Stop cuts the thread off from the sink.
#pragma once

#include "set_address.h"
#include "soap_client.h"
#include "thread.h"

#include <memory>
#include <mutex>
#include <string>

class CIpLookup : public IRunnable, public std::enable_shared_from_this<CIpLookup> {
public:
    CIpLookup(int id, std::u16string ip, CSetAddress* sink, int mode);

    // Starts the thread once; raises ThreadException when it cannot.
    void Start();
    // From here on no sink call starts, and the exchange in flight is cut
    // short. Never waits for the thread: a sink call already under way (its
    // thread may be waiting on the caller of Stop) runs to its end.
    void Stop();

    void Run() override;

private:
    // The sink call, unless stopped; the decision and Stop are serialised.
    void Report(bool found, const std::u16string& ip, const std::u16string& place);

    int m_id;
    const std::u16string m_ip;
    CSetAddress* const m_sink;
    const int m_mode;
    Thread m_thread;
    SoapClient m_client;
    std::mutex m_lock;
    bool m_stopped = false;
};
