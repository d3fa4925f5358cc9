// The service connection's exchange, apart from its socket: a request is
// begun, opened by 24577 once the connection stands, and closed by the first
// frame that answers it, which may ask for the service send (24578) and is
// always followed by the close (24580).
#pragma once

#include "codec/stream_requests.h"

#include <optional>
#include <vector>

class CServiceExchange {
public:
    // The arguments of ICarrowNotify::OnServiceReply.
    struct Reply {
        LONG flag, a, b, c, d, e;
    };
    struct Step {
        std::vector<std::vector<BYTE>> sends; // in this order
        std::optional<Reply> reply;
    };

    // Refused while an exchange is open on a connected line.
    bool Begin(const ServiceRequestValues& values, bool connected);
    // What goes out once the line stands.
    std::vector<BYTE> OpenRequest(LONG userId) const;
    // Whether that request went out: the exchange is open, or closed again.
    void Opened(bool sent) { m_open = sent; }
    // One frame of the server (header included); the exchange is closed after it.
    Step OnFrame(const BYTE* frame, size_t length, LONG userId);

    bool IsOpen() const { return m_open; }
    LONG Session() const { return m_session; }

private:
    ServiceRequestValues m_values;
    bool m_open = false;
    LONG m_session = 0;
};
