// What the room session needs of its connection: the thread binding over
// the TCP client in the library, a recording stand-in in the tests.
#pragma once

#include "wintypes.h"

class IRoomTransport {
public:
    // Address in network order, port in host order. A connection already
    // running for the same address is kept and reports a connect at once.
    virtual BOOL Connect(DWORD address, int port) = 0;
    // 1 when all the bytes went to the connection.
    virtual BOOL Send(const BYTE* bytes, int length, LONG id) = 0;
    // The next connect goes there; an open connection stays.
    virtual void Redirect(DWORD address, int port) = 0;
    // Ends the connection; nothing reconnects until the next Connect.
    virtual void Disconnect() = 0;

protected:
    ~IRoomTransport() = default;
};
