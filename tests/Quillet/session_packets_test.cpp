/*
 * Builds session packets from fixed values and compares them with expected ones put together field
 * by field at byte offsets. Context() gives the builders the same session id, client value and
 * client version that kHeader gives the expected side, so the common 44-byte header is checked
 * along with the body. Offsets count from the start of the packet, so body fields begin at 44.
 * Both sides pass through Hex before they are compared.
 */
#include "codec/session_packets.h"
#include "expected_bytes.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const HeaderValues kHeader{1001, 0x55, 0x01020304};

RoomPacketContext Context()
{
    RoomPacketContext c;
    c.sessionId = kHeader.sessionId;
    c.clientValue = kHeader.clientValue;
    c.clientVersion = kHeader.clientVersion;
    c.roomId = 777;
    return c;
}

template <class Bytes>
std::string Str(const Bytes& b)
{
    return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

} // namespace

TEST(SessionPackets, JoinCarriesTheWireUserRecordAndTheLoginData)
{
    RoomUserRecord own{};
    own.stateBits = 0x11;
    own.userId = 2002;
    std::u16string name = u"测试", avatar = u"a.png";
    // The names are copied without a NUL; the zeroed record supplies it.
    std::copy(name.begin(), name.end(), own.name);
    std::copy(avatar.begin(), avatar.end(), own.secondText);
    own.eventWordA = 1;
    own.eventWordB = 2;
    own.roleWord = 0x800000;
    own.value1 = 10;
    own.value2 = 3;
    // 77, 88 and 99 appear nowhere in the expected list, so sending one of them would break the
    // comparison.
    own.reserved152 = 77; // fields the client does not send
    own.value156 = 88;
    own.seatValue = 99;
    own.balance = 500;
    own.pairValue1 = 7;
    own.pairValue2 = 8;
    RoomLoginRecord login{};
    std::memset(login.loginData, 'L', sizeof login.loginData);

    auto join = BuildJoin(Context(), 777, 2, 9, own, login);

    HeaderValues h = kHeader;
    h.sessionId = 2002; // the own user id, whatever the session id was
    // The UTF-16 names go out as UTF-8. The 64 bytes of login data at 216 end the packet: 216 + 64
    // = 280.
    std::string expected = RoomPacket(h, 280, 0x2000,
                                      {I32(16, 777), I32(20, 2), I32(32, 9), I32(48, 0x11), I32(52, 2002),
                                       Raw(56, "测试"), Raw(120, "a.png"), I32(176, 1), I32(180, 2),
                                       I32(184, 0x800000), I32(188, 10), I32(192, 3), I32(204, 500), I16(212, 7),
                                       I16(214, 8), Raw(216, std::string(64, 'L'))});
    EXPECT_EQ(Hex(Str(join.header)), Hex(expected.substr(0, 44)));
    EXPECT_EQ(Hex(Str(join.body)), Hex(expected.substr(44)));
}

TEST(SessionPackets, FixedLayouts)
{
    RoomUserExtra extra{};
    extra.userId = 1001;
    extra.namesFlag = 1;
    extra.firstText[0] = u'甲';
    extra.secondText[0] = u'乙';
    extra.value = 5;
    RoomLoginRecord login{};
    login.size = 136;
    login.roomId = 777;
    std::memcpy(login.password, "pw", 2);
    std::memset(login.loginData, 'L', sizeof login.loginData);
    auto names = BuildJoinNames(Context(), 1001, 777, extra);
    // The login record goes out as it lies in memory: 136 bytes at offset 44 make the 180-byte
    // packet.
    std::string record(reinterpret_cast<const char*>(&login), sizeof login);

    // A keep-alive repeats the session id at 44 and places the room between its two values. With a
    // first value of 0 the second is left out as well, so 22 is missing from that row's list. Quit
    // and leave carry their own id again at offset 36.
    struct Row {
        const char* what;
        std::string actual;
        std::string expected;
    } rows[] = {
        {"join names", Str(names.header) + Str(names.body),
         RoomPacket(kHeader, 120, 0x2018,
                    {I32(16, 777), I32(44, 1001), I32(48, 1), Raw(52, "甲"), Raw(84, "乙"), I32(116, 5)})},
        {"login", Str(BuildLogin(Context(), 777, 3, login)),
         RoomPacket(kHeader, 180, 0x200B, {I32(16, 777), I32(36, 3), Raw(44, record)})},
        {"keep-alive", Str(BuildKeepAlive(Context(), 3, 777, 11, 22)),
         RoomPacket(kHeader, 72, 0x2002, {I32(36, 3), I32(44, 1001), I32(48, 11), I32(52, 777), I32(56, 22)})},
        {"keep-alive without a first value sends no second", Str(BuildKeepAlive(Context(), 1, 777, 0, 22)),
         RoomPacket(kHeader, 72, 0x2002, {I32(36, 1), I32(44, 1001), I32(52, 777)})},
        {"quit", Str(BuildQuit(Context(), 777, 4)),
         RoomPacket(kHeader, 44, 0x200C, {I32(16, 777), I32(20, 4), I32(36, 0x200C)})},
        {"leave", Str(BuildLeave(Context())), RoomPacket(kHeader, 44, 0x2001, {I32(36, 0x2001)})},
        {"after enter", Str(BuildWord4Packet(Context(), RoomMessage::AfterEnter, 777)),
         RoomPacket(kHeader, 44, 0x2008, {I32(16, 777)})},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Hex(r.actual), Hex(r.expected)) << r.what;
    EXPECT_EQ(names.header.size(), 44u) << "join names goes out as header, then body";
}
