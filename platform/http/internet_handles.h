// The objects behind HINTERNET values: a session carries the settings its
// children copy, a connection names a server, and a request runs one
// transfer on a thread of its own.
#pragma once

#include "curl_transfer.h"
#include "wininet.h"

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace http_internal {

struct Settings {
    std::string agent;
    bool direct = false;
    std::string proxy;
    std::string proxyUser;
    std::string proxyPassword;
    DWORD connectTimeoutMs = kDefaultConnectTimeoutMs;
    DWORD receiveTimeoutMs = kDefaultReceiveTimeoutMs;
};

struct HandleBase {
    enum Kind { Session, Connection, Request } kind;
    Settings settings;
    std::vector<HINTERNET> children;
    explicit HandleBase(Kind k) : kind(k) {}
    virtual ~HandleBase() = default;
    virtual void Abort() {}
};

struct ConnectionHandle : HandleBase {
    std::string scheme = "http";
    std::string host;
    INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
    std::string user;
    std::string password;
    ConnectionHandle() : HandleBase(Connection) {}
};

struct RequestHandle : HandleBase {
    std::string url;
    std::string verb = "GET";
    std::string user;
    std::string password;
    std::vector<std::string> headers;
    DWORD flags = 0;
    std::shared_ptr<Transfer> transfer;
    std::thread worker;
    // InternetCloseHandle may come from another thread while Start is under
    // way: the lock orders it against publishing the transfer, and closed
    // keeps a transfer from starting after it.
    std::mutex transferLock;
    bool closed = false;

    RequestHandle() : HandleBase(Request) {}
    ~RequestHandle() override { Stop(); }

    void Abort() override
    {
        std::lock_guard<std::mutex> g(transferLock);
        closed = true;
        AbortTransfer();
    }

    void AbortTransfer() // transferLock held
    {
        if (!transfer)
            return;
        transfer->abort = true;
        if (transfer->multi)
            Curl()->multi_wakeup(transfer->multi);
        transfer->changed.notify_all();
    }

    void Stop()
    {
        std::shared_ptr<Transfer> t;
        {
            std::lock_guard<std::mutex> g(transferLock);
            AbortTransfer();
            t = std::move(transfer);
        }
        if (worker.joinable())
            worker.join();
        // Handles exist only where libcurl was loaded.
        if (t) {
            if (t->multi && t->easy)
                Curl()->multi_remove_handle(t->multi, t->easy);
            if (t->easy)
                Curl()->easy_cleanup(t->easy);
            if (t->multi)
                Curl()->multi_cleanup(t->multi);
            if (t->headerList)
                Curl()->slist_free_all(t->headerList);
        }
    }

    bool Start(const std::string& extraHeaders, const void* body, DWORD bodyLength);
};

std::shared_ptr<RequestHandle> NewRequest(const Settings& settings);

} // namespace http_internal
