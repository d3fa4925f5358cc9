/*
 * Holds the hall's request builders to their exact bytes, with no server involved. A table pairs
 * packets built from one shared context with the header words and body they should have, and a
 * single loop reads each packet back and compares both parts. The header is eleven little-endian
 * 32-bit words, 44 bytes, and word 0 gives the length of the whole packet.
 */
#include "byte_order.h"
#include "codec/hall_requests.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Words = std::array<LONG, 11>;

Words WordsOf(const std::vector<BYTE>& p)
{
    Words w{};
    // Reads 44 bytes without checking the size, so the packet must hold at least a whole header.
    for (int i = 0; i < 11; ++i)
        w[i] = GetLE32(p.data() + 4 * i);
    return w;
}

} // namespace

TEST(HallRequests, HeaderWordsOfEveryPollAndQuery)
{
    HallRequestContext c{5, 0x01000000, 9};
    struct Case {
        const char* name;
        std::vector<BYTE> packet;
        Words words;
        std::vector<BYTE> body;
    };
    // Words not listed are zero and are compared too. In the first text query the halves of (3 <<
    // 16) | 0xFFFE become 3 and -2, and 10001, which is 0x2711, goes out as 11 27 00 00; in the
    // second a zero upper half takes 9 from the context.
    const std::vector<Case> cases = {
        {"query value", BuildQueryValueRequest(c), {44, 8191, 5}, {}},
        {"notice", BuildNoticeRequest(c, 1, 2, 3), {44, 8194, 5, 0, 1, 2, 3, 0, 0, 0, 0x01000000}, {}},
        {"query id", BuildQueryIdRequest(c, 77, 88), {44, 8195, 5, 0, 77, 0, 0, 0, 0, 88, 0}, {}},
        {"id list", BuildIdListRequest(c, 1, 2, 1), {44, 8198, 5, 0, 0, 0, 1, 2, 0, 1, 0x01000000}, {}},
        {"bulletins", BuildBulletinRequest(c, 4, 5, 6), {44, 8200, 5, 0, 4, 5, 6, 0, 0, 0, 0x01000000}, {}},
        {"report", BuildReportRequest(c, 3, reinterpret_cast<const BYTE*>("ab"), 2), {46, 8210, 5, 3}, {'a', 'b'}},
        {"status poll", BuildStatusPollRequest(c, 6, 7), {44, 8452, 5, 0, 6, 0, 0, 0, 0, 7, 0x01000000}, {}},
        {"room server", BuildRoomServerQuery(c, 10, 11), {64, 8453, 5},
         {20, 0, 1, 0, 9, 0, 0, 0, 10, 0, 0, 0, 11, 0, 0, 0, 0, 0, 0, 0}},
        {"text query, a set", BuildTextQuery(c, 10001, (3 << 16) | 0xFFFE), {48, 8454, 5, 0, 3, -2}, {0x11, 0x27, 0, 0}},
        {"text query, a zero", BuildTextQuery(c, 0, 0x0005), {48, 8454, 5, 0, 9, 5}, {0, 0, 0, 0}},
        {"text query 2", BuildTextQuery2(c, 8455, 0xFFFF), {48, 8455, 5, 0, -1}, {0, 0, 0, 0}},
        {"activities", BuildTextQuery2(c, 8457, 0), {48, 8457, 5, 0, 9}, {0, 0, 0, 0}},
        {"keep-alive", BuildChannelKeepAlive(c, 4, 21, 22, 0x1234, 0x0100007F),
         {52, 2000, 5, 0, 4, 21, 201, 0, 22, 0x1234, 0x01000000}, {4, 0, 0, 0, 0x7F, 0, 0, 1}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(WordsOf(k.packet), k.words) << k.name;
        EXPECT_EQ(std::vector<BYTE>(k.packet.begin() + 44, k.packet.end()), k.body) << k.name;
    }
}
