// What the hall session knows: identity, servers, the records it hands out
// and the poll values. Only the session's thread touches it; the caller
// reads the published copies (CarrowView).
#pragma once

#include "carrow_records.h"
#include "codec/login_replies.h"
#include "codec/login_requests.h"

#include <string>
#include <vector>

struct CarrowState {
    LoginIdentity identity;
    LONG streamUserId = 0;
    DWORD localAddress = 0;

    DWORD loginServer = 0; // the configured login server, network order
    LONG loginPort = 0;
    ClientLoginServers servers;
    DWORD channelServer = 0;
    LONG channelPort = 0;
    DWORD diyWordSum = 0;
    DWORD streamWordSum = 0;

    LONG noticeSequence[3] = {}; // last seen of kinds 0, 1, 2
    LONG idListA = 0;
    LONG idListB = 0;
    LONG idListPeriodSeconds = 300;
    LONG bulletinFlag = 0;
    LONG bulletinVersion[3] = {};
    LONG clientValue1 = 0;
    LONG clientValue2 = 0;
    LONG clientPairA = 0;
    LONG clientPairB = 0;
    LONG keepAliveCounter = 0;
    LONG roomListVersion = 0;
    LONG listValue = -1;

    std::string loginHost; // empty: the configured one
    std::string signText;
    std::string downloadText;
    HWND progressWindow = nullptr;
    UINT progressMessage = 0;

    NoticeRecord notice{};
    ClientLoginResult loginResult{};
    AccountLoginRecord account{};
    HallUserRecord user{};
    AccountInfoRecord accountInfo{};
    PartnerSite serverList[kServerListSize] = {};
};
