#include "ip_lookup.h"

#include "ip_service.h"
#include "soap_reply.h"
#include "soap_request.h"

CIpLookup::CIpLookup(int id, std::u16string ip, CSetAddress* sink, int mode)
    : m_id(id), m_ip(std::move(ip)), m_sink(sink), m_mode(mode)
{
}

void CIpLookup::Start()
{
    if (!m_thread.started())
        m_thread.start(shared_from_this());
}

void CIpLookup::Stop()
{
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_stopped = true;
    }
    m_client.Cancel();
}

void CIpLookup::Run()
{
    IpService service;
    if (!LoadIpService(m_mode, service))
        return;
    std::string body;
    SoapReply reply;
    if (m_client.Post(service, SoapAction(service.ns, service.operation),
                      SoapRequestBody(service.ns, service.operation, service.parameter, m_ip), body))
        reply = ReadSoapReply(body, service.ns, service.operation);
    if (m_mode == kModeOwnService)
        Report(reply.ok, m_ip, reply.result);
    else if (reply.ok && reply.strings.size() >= 2) // element 0 the address as the service saw it, 1 the place
        Report(true, reply.strings[0], reply.strings[1]);
    else
        Report(false, m_ip, {});
}

void CIpLookup::Report(bool found, const std::u16string& ip, const std::u16string& place)
{
    {
        std::lock_guard<std::mutex> g(m_lock);
        if (m_stopped)
            return;
    }
    // A Stop from here on finds this call under way and lets it run: it may
    // come from the thread the sink is waiting for.
    if (found)
        m_sink->OnAddress(&m_id, ip.c_str(), place.c_str(), m_mode);
    else
        m_sink->OnAddressFailed(m_id, m_ip.c_str(), m_mode);
}
