// The replies of the client login, the account login and the refresh: header
// words and TLV tags into the records and the worker's server values.
#pragma once

#include "carrow_records.h"
#include "packet_header.h"

#include <cstddef>

// Worker values the client login reply sets; tags that are absent leave
// theirs as they were.
struct ClientLoginServers {
    DWORD serviceServer = 0;           // word 6
    DWORD updateServer = 0;            // word 7
    DWORD keepAliveServer = 0;         // word 9
    DWORD channelServer = 0;           // word 10
    DWORD serviceConnectionServer = 0; // tag 29, reset by every reply
    LONG updaterWordSum = 0;           // tag 25
    LONG loginFlags = 7;               // tag 28
    LONG loginValue = 0;               // tag 48
};

constexpr int kServerListSize = 10;

void DecodeClientLoginReply(const PacketHeader& header, const BYTE* body, size_t bodySize, DWORD localAddress,
                            ClientLoginResult& result, ClientLoginServers& servers,
                            PartnerSite (&serverList)[kServerListSize]);
void DecodeAccountLoginReply(const PacketHeader& header, const BYTE* body, size_t bodySize, HallUserRecord& user,
                             AccountInfoRecord& info);
void DecodeRefreshReply(const PacketHeader& header, const BYTE* body, size_t bodySize, HallUserRecord& user,
                        AccountInfoRecord& info);
