// What the hall session needs of the world around it: the UDP and TCP
// requests with their waits, name look-ups, its own queue, the hall's TCP
// streams, HTTP fetches and the place where it publishes what the caller
// may read. The worker gives it sockets and threads; tests answer it
// directly, so the session's rules run without either.
#pragma once

#include "carrow_view.h"
#include "download_job.h"
#include "hall_reply.h"
#include "http_fetch.h"

#include <string>
#include <vector>

enum class HallStream { RoomList, Events, Packages, Account, Service };
constexpr int kHallStreamCount = 5;

class IHallTransport {
public:
    // Opens the UDP socket when it is closed; false when it cannot.
    virtual bool OpenUdp() = 0;
    // 0 with the reply filled, -10003 (not sent) or 1460 (no reply in time).
    // A reply counts only when it comes from the address and port asked, has
    // the length of its word 0, answers the command sent and, when given,
    // the match value in word 4.
    virtual LONG UdpRequest(const std::vector<BYTE>& request, DWORD address, int port, const LONG* match,
                            HallReply& reply) = 0;
    // The last login fallback: 0 with the reply filled, or 1460.
    virtual LONG TcpRequest(const std::vector<BYTE>& request, DWORD address, int port, HallReply& reply) = 0;
    // Network order; INADDR_NONE when the name does not resolve.
    virtual DWORD Resolve(const std::string& host) = 0;
    // Queues a message for the session behind what is queued; false when
    // the queue is closed.
    virtual bool Post(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    // A stream's connects and frames come back through OnStreamFrame. A
    // stream already running for the same server reports a connect at once.
    virtual bool StartStream(HallStream stream, DWORD server, int port) = 0;
    // The packet's id is its word 1.
    virtual bool SendOnStream(HallStream stream, const std::vector<BYTE>& packet) = 0;
    virtual void StopStream(HallStream stream) = 0;
    virtual bool StreamConnected(HallStream stream) = 0;

    // An HTTP fetch that the session waits for (HttpFetch's results).
    virtual LONG Fetch(const HttpFetchRequest& request) = 0;
    // A download on a thread of its own; a cancellable one replaces the one
    // the caller's CancelDownload cuts.
    virtual void FetchInBackground(CDownloadJob::Body body, bool cancellable) = 0;

    virtual void Publish(const CarrowView& view) = 0;

protected:
    ~IHallTransport() = default;
};
