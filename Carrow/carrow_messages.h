// The worker's thread messages, declared once: (name, value, handler). The
// constants, the handler declarations and the dispatch are derived from it.
#pragma once

#include "threadqueue.h"

#define CARROW_THREAD_MESSAGES(X)                               \
    X(TM_HALL_LIST, WM_USER + 14, OnNoticePoll)                 \
    X(TM_FETCH_UPDATER, WM_USER + 16, OnFetchUpdater)           \
    X(TM_LOGIN, WM_USER + 17, OnClientLogin)                    \
    X(TM_LOGIN_AUX, WM_USER + 18, OnAccountLogin)               \
    X(TM_FETCH_CONFIG, WM_USER + 19, OnFetchConfig)             \
    X(TM_REQUEST_8195, WM_USER + 20, OnQueryId)                 \
    X(TM_REQUEST_8198, WM_USER + 21, OnIdListPoll)              \
    X(TM_FETCH_README, WM_USER + 22, OnFetchReadme)             \
    X(TM_REQUEST_8200, WM_USER + 24, OnBulletinPoll)            \
    X(TM_DOWNLOAD_FILE, WM_USER + 25, OnDownloadFile)           \
    X(TM_REQUEST_8452, WM_USER + 30, OnStatusPoll)              \
    X(TM_PROGRAM_URL, WM_USER + 31, OnProgramUrl)               \
    X(TM_REQUEST_8191, WM_USER + 32, OnQueryValue)              \
    X(TM_REQUEST_8453, WM_USER + 33, OnQueryRoomServer)         \
    X(TM_CHANNEL_KEEPALIVE, WM_USER + 34, OnChannelKeepAlive)   \
    X(TM_CONNECT_TCP1, WM_USER + 35, OnConnectRoomList)         \
    X(TM_REQUEST_8454, WM_USER + 36, OnTextQuery)               \
    X(TM_REQUEST_8455, WM_USER + 37, OnTextQuery2)              \
    X(TM_CONNECT_TCP2, WM_USER + 38, OnConnectEventStream)      \
    X(TM_CONNECT_TCP3, WM_USER + 39, OnConnectPackageStream)    \
    X(TM_CONNECT_TCP4, WM_USER + 40, OnConnectAccountStream)    \
    X(TM_REQUEST_8457, WM_USER + 41, OnQueryActivities)         \
    X(TM_REQUEST_8205, WM_USER + 42, OnRefreshAccount)

#define CARROW_DECLARE_MESSAGE(name, value, handler) constexpr UINT name = value;
CARROW_THREAD_MESSAGES(CARROW_DECLARE_MESSAGE)
#undef CARROW_DECLARE_MESSAGE

// The report (WM_USER + 27) reaches the worker as a command with its data,
// so it has no handler here.

// Posted by the facade and answered with nothing, or handled by nobody.
constexpr UINT TM_EMPTY_REQUEST = WM_USER + 23;
constexpr UINT TM_UNHANDLED = WM_USER + 26;
