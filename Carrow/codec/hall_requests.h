// The UDP requests of the hall protocol other than the logins: polls,
// queries, the report and the channel keep-alive.
#pragma once

#include "wintypes.h"

#include <vector>

struct HallRequestContext {
    LONG userId = 0;
    LONG clientVersion = 0;
    LONG listValue = 1; // already resolved: never 0 or -1 here
};

std::vector<BYTE> BuildQueryValueRequest(const HallRequestContext& c);
std::vector<BYTE> BuildNoticeRequest(const HallRequestContext& c, LONG kind0, LONG kind1, LONG kind2);
std::vector<BYTE> BuildQueryIdRequest(const HallRequestContext& c, LONG id, LONG value);
std::vector<BYTE> BuildIdListRequest(const HallRequestContext& c, LONG a, LONG b, WPARAM wParam);
std::vector<BYTE> BuildBulletinRequest(const HallRequestContext& c, LONG version1, LONG version2, LONG version3);
std::vector<BYTE> BuildReportRequest(const HallRequestContext& c, LONG value, const BYTE* data, size_t size);
std::vector<BYTE> BuildStatusPollRequest(const HallRequestContext& c, WPARAM wParam, LPARAM lParam);
std::vector<BYTE> BuildRoomServerQuery(const HallRequestContext& c, WPARAM wParam, LPARAM lParam);
// lParam: a in the high 16 bits, b as a signed 16-bit value in the low bits.
// The body names the room asked about (the posted wParam).
std::vector<BYTE> BuildTextQuery(const HallRequestContext& c, WPARAM wParam, LPARAM lParam);
// 8455 and 8457 share this layout.
std::vector<BYTE> BuildTextQuery2(const HallRequestContext& c, LONG command, LPARAM lParam);
std::vector<BYTE> BuildChannelKeepAlive(const HallRequestContext& c, LONG counter, LONG pairA, LONG pairB,
                                        DWORD tickCount, DWORD localAddress);
