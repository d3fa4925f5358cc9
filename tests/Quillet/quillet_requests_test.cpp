// Every request of the facade as the fake room server receives it, byte
// for byte, and the requests the facade refuses.
#include "expected_bytes.h"
#include "room_client.h"

#include <atomic>
#include <functional>

namespace {

constexpr LONG kRoom = 777;
constexpr LONG kUser = 1001;
constexpr DWORD kTick = 123456;
// The user id doubles as the session id in the expected header, and RoomPacket writes these three
// values at offsets 8, 24 and 40 of each expected packet.
const HeaderValues kHeader{kUser, RoomClient::kClientValue, RoomClient::kClientVersion};

// A still clock: the chat carries a known tick, and no keep-alive comes between the rows.
DWORD StillClock() { return kTick; }

// Joins the values as little-endian 32-bit words without padding, so Ints({8, 9}) is 8 bytes long.
std::string Ints(std::initializer_list<int32_t> values)
{
    std::string s;
    for (int32_t v : values)
        s += fake::Le32(v);
    return s;
}

// A room request (0x200D): the sub-header, then the data.
std::string RoomRequest(int32_t word4, int32_t sub, const std::string& data, uint16_t argLow = 0, uint16_t argHigh = 0)
{
    // The sub-header fills bytes 44 to 59 and the data starts at 60. For the 16-byte gift the
    // packet length is 76 and the word at 46 is 16. That word has 16 bits, which the largest data
    // here, 4036 bytes, fits.
    return RoomPacket(kHeader, 60 + data.size(), 0x200D,
                      {I32(16, word4), I16(44, 16), I16(46, static_cast<uint16_t>(data.size())), I16(48, argLow),
                       I16(50, argHigh), I32(52, kUser), I32(56, sub), Raw(60, data)});
}

// A record whose first uint16 (and second, when given) announce its size.
std::string Sized(uint16_t first, uint16_t second, size_t size, char fill)
{
    // The fill comes first and the two words then overwrite bytes 0 to 3, so size must be at least
    // 4. Sized(10, 6, 16, 'g') gives the words 10 and 6 followed by twelve letters.
    std::string r(size, fill);
    fake::Put16(r, 0, first);
    fake::Put16(r, 2, second);
    return r;
}

// Each test starts with a client that has entered room 777 on its own fake server. The tests tell
// new frames from old ones by the number received so far, so nothing may still be on its way when
// a test begins.
class QuilletRequestsTest : public ::testing::Test {
protected:
    static QuilletSettings Settings()
    {
        QuilletSettings s = QuickSettings();
        // The chat row compares the tick at offset 52, so the clock must return a value known
        // beforehand.
        s.clock = StillClock;
        return s;
    }
    void SetUp() override
    {
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(client.Enter(server, kRoom));
        // Without this wait a late 0x1FFF from the enter could be taken for the answer to the row
        // that sends the same id, or be counted as an extra frame.
        ASSERT_TRUE(server.WaitFor(fake::kRoomRequest1FFF, 1)); // the follow-ups of the enter are out
    }
    // The first frame of the id the server receives after `seen` frames.
    bool NextFrame(size_t seen, int32_t id, fake::RoomFrame& frame)
    {
        // Polled, with a limit far beyond any load.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            std::vector<fake::RoomReceived> all = server.Received();
            // Starts at `seen`, so a frame of an earlier row with the same id cannot match; newer
            // frames with other ids are passed over.
            for (size_t at = seen; at < all.size(); ++at) {
                if (all[at].frame.id() == id) {
                    frame = all[at].frame;
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The time ran out, and `frame` is left as the caller passed it.
        return false;
    }

    // Declared before the client, so it is destroyed after it and the client never outlives its
    // server.
    fake::FakeRoomServer server;
    RoomClient client{kUser, u"甲", Settings()};
};

} // namespace

TEST_F(QuilletRequestsTest, EveryRequestGoesOutByteForByte)
{
    // Shorter than the chat field on purpose: the packet is 584 bytes whatever the text length, 72
    // before the field and 512 for it, and the unused rest must be zero.
    std::string chat(100, 'c');
    RoomUserCommand kick{};
    kick.value0 = 1;
    kick.roomId = kRoom;
    // A visible filler in the rest of the record shows whether it is sent whole: the packet of 184
    // bytes is the 44-byte header and a record of 140.
    std::memset(kick.rest, 'k', sizeof kick.rest);
    RoomUnmuteCommand unmute{};
    unmute.roomId = kRoom;
    std::memset(unmute.rest, 'u', sizeof unmute.rest);
    // The expected bytes are the struct's own memory, so these rows check that the record is
    // copied unchanged, not how its fields are laid out.
    std::string kickBytes(reinterpret_cast<const char*>(&kick), sizeof kick);
    std::string unmuteBytes(reinterpret_cast<const char*>(&unmute), sizeof unmute);
    LONG settings[92];
    std::string settingsBytes;
    for (int i = 0; i < 92; ++i) {
        // Every value differs, so a lost or swapped word would show. The 92 words take 368 bytes,
        // which with the header makes 412.
        settings[i] = i + 1;
        settingsBytes += fake::Le32(i + 1);
    }
    // Request 2010 gets nothing but this record, so the 42 expected at offset 16 of its packet has
    // to be taken from the record's first word.
    std::string small = Ints({42, 2, 3, 4});
    // The part after the four words stays zero, and the whole record of 32 bytes follows the
    // header, giving 76.
    RoomAVReport av{{5, kRoom, 6, 7}, {}};
    std::string avBytes(reinterpret_cast<const char*>(&av), sizeof av);
    LONG three[3] = {1, 2, 3};
    std::string temp(20, 't');
    // Two UTF-16 units, passed with a length of 4 because SendData counts bytes. For kinds 1 and 4
    // the expected packet holds the narrow text instead, so those kinds are converted on the way
    // out.
    std::u16string hello = u"你好";
    // Counted UTF-16 names; a chat record head (kind 1, length 104, colour)
    // and its text, padded to the field; JSON in the ANSI code page.
    std::string giftBlock = Ints({4}) + std::string("\x20\x5F\x09\x4E", 4) + Ints({0});
    // The pieces add up to 8 + 92 + 4 + 408 = 512 bytes, exactly the limit for kinds other than 4.
    // The explicit counts are needed because a string built from a bare literal would end at its
    // first zero byte.
    std::string hornRecord = std::string("\x01\x00\x68\x00\xFF\x00\x00\x00", 8) + std::string(92, '\0') +
                             std::string("\x7E\x55\xAD\x53", 4) + std::string(408, '\0');
    // The horn dialogs' record: kind field 0, so a text conversion would stop at once.
    std::string dialogHorn = std::string("\x00\x00\x68\x00\xFF\x00\x00\x00", 8) + std::string(92, '\0') +
                             std::string("\x7E\x55\xAD\x53", 4);
    // The high bytes must arrive as they are, which shows that kind 15 is not put through the
    // conversion that kinds 1 and 4 get.
    std::string gameJson = "{\"GAMEURL\" : \"http://g/\xD3\xCE\xCF\xB7\"}";
    // SendGift takes no length, so the size has to come from the record: its first two words add
    // up to it, here 10 + 6 = 16.
    std::string gift = Sized(10, 6, 16, 'g');
    // The same sum holds for request 4: 100 + 20 = 120, and 4000 + 36 = 4036, the largest size
    // that is still sent. The refusal test uses one byte more.
    std::string r4 = Sized(100, 20, 120, '4'), r4max = Sized(4000, 36, 4036, '4'), r5 = Sized(50, 0, 50, '5');
    // In these records, as in r5, the second word is zero and the first alone equals the size.
    std::string r8 = Sized(30, 0, 30, '8'), info = Sized(140, 0, 140, 'i');

    // The expected packets are built with the table, before any call, and the lambdas borrow the
    // locals above, so those must stay unchanged while the rows run. Sizes tell fixed fields from
    // variable ones: data of kind 4 has a field of 1148 - 124 = 1024 bytes and other kinds 636 -
    // 124 = 512, while room requests grow with their data.
    struct Row {
        const char* what;
        std::function<LONG(CQuillet&)> call;
        // Compared in full, so unused bytes must be zero. Some arguments are split or cut: 0x50003
        // for the paper crane becomes 3 at offset 48 and 5 at 50, while 0x12345678 for the
        // fireworks leaves only 0x5678. Several texts gain a NUL that counts as data, so the 3
        // bytes of "txt" are sent as 4, but request 26 sends its 3 bytes as they are.
        std::string expected;
    } rows[] = {
        {"chat", [&](CQuillet& q) { return q.SendChat(chat.data(), 100, kRoom, 5, 6); },
         RoomPacket(kHeader, 584, 0x2003,
                    {I32(16, kRoom), I32(48, 5), I32(52, kTick), I32(56, kUser), I32(60, 6), I32(64, kRoom), Raw(72, chat)})},
        {"room password", [](CQuillet& q) { return q.SetRoomPassword("secret", 6, kRoom); },
         RoomPacket(kHeader, 50, 0x2004, {I32(16, kRoom), Raw(44, "secret")})},
        {"request 2005", [](CQuillet& q) { return q.SendRequest2005(33, 99); },
         RoomPacket(kHeader, 44, 0x2005, {I32(16, 33)})},
        {"kick", [&](CQuillet& q) { return q.KickUser(&kick); },
         RoomPacket(kHeader, 184, 0x2006, {I32(16, kRoom), Raw(44, kickBytes)})},
        {"settings 2007", [&](CQuillet& q) { return q.SendSettings2007(settings); },
         RoomPacket(kHeader, 412, 0x2007, {Raw(44, settingsBytes)})},
        {"data of kind 4", [&](CQuillet& q) { return q.SendData(hello.data(), 4, kRoom, 4, 8); },
         RoomPacket(kHeader, 1148, 0x2009,
                    {I32(16, kRoom), I32(44, kUser), I32(48, 4), I32(52, 8), I32(56, kRoom), Raw(124, "你好")})},
        {"data of another text kind", [&](CQuillet& q) { return q.SendData(hello.data(), 4, kRoom, 1, 0); },
         RoomPacket(kHeader, 636, 0x2009, {I32(16, kRoom), I32(44, kUser), I32(48, 1), I32(56, kRoom), Raw(124, "你好")})},
        // Records and narrow texts go as they are, zeros and all.
        {"gift block", [&](CQuillet& q) { return q.SendData(giftBlock.data(), LONG(giftBlock.size()), kRoom, 2, 0); },
         RoomPacket(kHeader, 636, 0x2009, {I32(16, kRoom), I32(44, kUser), I32(48, 2), I32(56, kRoom), Raw(124, giftBlock)})},
        {"horn record", [&](CQuillet& q) { return q.SendData(hornRecord.data(), LONG(hornRecord.size()), kRoom, 3, 0); },
         RoomPacket(kHeader, 636, 0x2009, {I32(16, kRoom), I32(44, kUser), I32(48, 3), I32(56, kRoom), Raw(124, hornRecord)})},
        {"horn record of kind 5", [&](CQuillet& q) { return q.SendData(hornRecord.data(), 512, kRoom, 5, 0); },
         RoomPacket(kHeader, 636, 0x2009, {I32(16, kRoom), I32(44, kUser), I32(48, 5), I32(56, kRoom), Raw(124, hornRecord)})},
        {"room game", [&](CQuillet& q) { return q.SendData(gameJson.data(), LONG(gameJson.size()), kRoom, 15, 0); },
         RoomPacket(kHeader, 636, 0x2009, {I32(16, kRoom), I32(44, kUser), I32(48, 15), I32(56, kRoom), Raw(124, gameJson)})},
        {"mute", [&](CQuillet& q) { return q.MuteUser(&kick); },
         RoomPacket(kHeader, 184, 0x200F, {I32(16, kRoom), Raw(44, kickBytes)})},
        {"unmute", [&](CQuillet& q) { return q.UnmuteUser(&unmute); },
         RoomPacket(kHeader, 192, 0x1FFB, {I32(16, kRoom), Raw(44, unmuteBytes)})},
        {"request 2010", [&](CQuillet& q) { return q.SendRequest2010(small.data()); },
         RoomPacket(kHeader, 60, 0x2010, {I32(16, 42), Raw(44, small)})},
        {"request 1FFF", [](CQuillet& q) { return q.SendRequest1FFF(9); },
         RoomPacket(kHeader, 44, 0x1FFF, {I32(16, 9)})},
        {"mic request", [&](CQuillet& q) { return q.MicRequest(kRoom, small.data()); },
         RoomPacket(kHeader, 60, 0x1FFE, {I32(16, kRoom), Raw(44, small)})},
        {"AV report", [&](CQuillet& q) { return q.SendAVReport(kRoom, &av); },
         RoomPacket(kHeader, 76, 0x2019, {I32(16, kRoom), Raw(44, avBytes)})},
        {"room time", [&](CQuillet& q) { return q.SetRoomTime(kRoom, small.data()); },
         RoomPacket(kHeader, 60, 0x1FFC, {I32(16, kRoom), Raw(44, small)})},
        {"user ip", [](CQuillet& q) { return q.QueryUserIp(5, 6); },
         RoomPacket(kHeader, 44, 0x1FF9, {I32(16, 5), I32(20, 6)})},
        {"request 2011", [&](CQuillet& q) { return q.SendRequest2011(5, three); },
         RoomPacket(kHeader, 56, 0x2011, {I32(16, 5), Raw(44, Ints({1, 2, 3}))})},
        {"transfer users", [&](CQuillet& q) { return q.TransferUsers(5, three); },
         RoomPacket(kHeader, 56, 0x2012, {I32(16, 5), Raw(44, Ints({1, 2, 3}))})},
        {"hide", [](CQuillet& q) { return q.SetInvisible(kRoom, kUser, 1); },
         RoomPacket(kHeader, 44, 0x2014, {I32(16, kRoom)})},
        {"show", [](CQuillet& q) { return q.SetInvisible(kRoom, kUser, 0); },
         RoomPacket(kHeader, 44, 0x2015, {I32(16, kRoom)})},
        {"find user", [](CQuillet& q) { return q.FindUser(42); },
         RoomPacket(kHeader, 56, 0x2016, {I32(16, kRoom), I32(48, 42)})},
        {"temporary manager", [&](CQuillet& q) { return q.SetTempManager(7, temp.data(), 20); },
         RoomPacket(kHeader, 92, 0x1FFA,
                    {I32(16, kRoom), I16(44, 16), I16(46, 20), I32(52, 7), I32(56, kUser), Raw(60, temp)})},
        {"gift", [&](CQuillet& q) { return q.SendGift(kRoom, gift.data(), 0); }, RoomRequest(kRoom, 1, gift)},
        {"gift with the flag", [&](CQuillet& q) { return q.SendGift(kRoom, gift.data(), 1); }, RoomRequest(kRoom, 10, gift)},
        {"request 2", [](CQuillet& q) { return q.RoomRequest2(kRoom, 1, 0x50002, 3, 8, 9); },
         RoomRequest(kRoom, 2,
                     fake::Le16(12) + fake::Le16(20) + Ints({kUser, 3}) + fake::Le16(20) + fake::Le16(2) +
                         Ints({kUser, 1}) + std::string(8, '\0'))},
        {"request 3", [](CQuillet& q) { return q.RoomRequest3(kRoom, 9); }, RoomRequest(kRoom, 3, Ints({8, 9}))},
        {"request 4", [&](CQuillet& q) { return q.RoomRequest4(kRoom, r4.data()); }, RoomRequest(kRoom, 4, r4)},
        {"request 4 at its largest", [&](CQuillet& q) { return q.RoomRequest4(kRoom, r4max.data()); },
         RoomRequest(kRoom, 4, r4max)},
        {"request 5", [&](CQuillet& q) { return q.RoomRequest5(kRoom, r5.data()); }, RoomRequest(kRoom, 5, r5)},
        {"set manager", [](CQuillet& q) { return q.SetManager(kRoom, 5, 0x10006); },
         RoomRequest(kRoom, 6, fake::Le16(16) + fake::Le16(6) + Ints({kUser, 5, kRoom}))},
        {"exchange points", [](CQuillet& q) { return q.ExchangePoints(kRoom, 9); },
         RoomRequest(kRoom, 7, fake::Le16(16) + fake::Le16(0) + Ints({kUser, kUser, 9}))},
        {"request 8", [&](CQuillet& q) { return q.RoomRequest8(kRoom, r8.data()); }, RoomRequest(kRoom, 8, r8)},
        {"horn", [&](CQuillet& q) { return q.SendHorn(reinterpret_cast<const WCHAR*>(dialogHorn.data()), 104, kRoom, 5, 6); },
         RoomRequest(kRoom, 9,
                     Zeroed(1120, {I16(0, 16), I16(2, 1104), I32(4, kUser), I32(8, 5), I32(16, kUser), I32(20, 5),
                                   I32(24, 6), I32(28, kRoom), Raw(96, dialogHorn)}))},
        {"user info, the session's room", [&](CQuillet& q) { return q.UpdateUserInfo(info.data()); },
         RoomRequest(kRoom, 11, info)},
        {"black list", [](CQuillet& q) { return q.AddToBlacklist(kRoom, 5, 6); },
         RoomRequest(kRoom, 12, fake::Le16(16) + fake::Le16(6) + Ints({kUser, 5, kRoom}))},
        {"prop version, the session's room", [](CQuillet& q) { return q.QueryPropVersion(12345); },
         RoomRequest(kRoom, 13, "")},
        {"prop catalogue", [](CQuillet& q) { return q.RequestPropCatalogue(12345); }, RoomRequest(kRoom, 17, "")},
        {"paper crane", [](CQuillet& q) { return q.SendPaperCrane(kRoom, "{json}", 6, 0x50003); },
         RoomRequest(kRoom, 23, "{json}", 3, 5)},
        {"grab star 24", [](CQuillet& q) { return q.GrabStarRequest24(0x20001); }, RoomRequest(kRoom, 24, "", 1, 2)},
        {"grab star 25", [](CQuillet& q) { return q.GrabStarRequest25(7); }, RoomRequest(kRoom, 25, "", 7)},
        {"request 26", [](CQuillet& q) { return q.RoomRequest26(kRoom, "abc", 3); }, RoomRequest(kRoom, 26, "abc")},
        {"request 27", [](CQuillet& q) { return q.RoomRequest27(kRoom, "txt", 3); },
         RoomRequest(kRoom, 27, std::string("txt\0", 4))},
        {"fireworks", [](CQuillet& q) { return q.SendFireworks(kRoom, "fw", 2, 0x12345678); },
         RoomRequest(kRoom, 28, std::string("fw\0", 3), 0x5678)},
        {"stage", [](CQuillet& q) { return q.SetStage(kRoom, "0123456789", 10); },
         RoomRequest(kRoom, 30, std::string("0123456789\0", 11))},
        {"grab star 31", [](CQuillet& q) { return q.GrabStarRequest31(kRoom, "g", 1); },
         RoomRequest(kRoom, 31, std::string("g\0", 2))},
        // Last: its reply makes the session send a 0x1FFF of its own.
        {"after enter", [](CQuillet& q) { return q.SendAfterEnter(kRoom); },
         RoomPacket(kHeader, 44, 0x2008, {I32(16, kRoom)})},
    };
    // Rows run one at a time on one connection, each waiting for its own frame, so order matters
    // for any row whose reply makes the session send more.
    for (const Row& r : rows) {
        // Taken before the call, because the server may have the frame before the call returns and
        // a later count would skip it.
        size_t seen = server.Received().size();
        // Fatal, since a refused request would otherwise cost the full 20 seconds of waiting for a
        // frame that never comes.
        ASSERT_EQ(r.call(client.quillet), 1) << r.what;
        fake::RoomFrame frame;
        // The id to look for is read from offset 4 of the expected packet. All room requests share
        // 0x200D, so only the comparison of the bytes tells one from another.
        ASSERT_TRUE(NextFrame(seen, fake::Get32(r.expected, 4), frame)) << r.what;
        // Compared as hex text, so a failure prints readable words, eleven to a line, instead of
        // raw bytes; a wrong length shows as well.
        EXPECT_EQ(Hex(frame.raw), Hex(r.expected)) << r.what;
    }
}

TEST_F(QuilletRequestsTest, RefusedRequestsSendNothing)
{
    // Longer than any length passed with it, so a refusal comes from the limit and not from a
    // short buffer.
    std::string big(4100, 'x');
    // Each record is one byte above its limit: 1000 + 989 = 1989 against 1988, 4000 + 37 = 4037
    // against 4036, and 1989 in the first word alone for request 8. The buffers really have the
    // announced size.
    std::string gift = Sized(1000, 989, 1989, 'g'), r4 = Sized(4000, 37, 4037, '4'), r8 = Sized(1989, 0, 1989, '8');
    // 600 units are 1200 bytes, enough for the longest length used, 1026. The lengths over the
    // limit are 514 and 1026, not 513 and 1025, so they still end on a whole UTF-16 unit.
    std::u16string text(600, u'a');
    // No expected packet here, only the answer 0. The SetStage row passes 1988 bytes, which the
    // NUL turns into 1989, one above the limit.
    struct Row {
        const char* what;
        std::function<LONG(CQuillet&)> call;
    } rows[] = {
        {"chat above 512 bytes", [&](CQuillet& q) { return q.SendChat(big.data(), 513, kRoom, 0, 0); }},
        {"chat of a negative length", [&](CQuillet& q) { return q.SendChat(big.data(), -1, kRoom, 0, 0); }},
        {"password above 64 bytes", [&](CQuillet& q) { return q.SetRoomPassword(big.data(), 65, kRoom); }},
        {"data above 512 bytes", [&](CQuillet& q) { return q.SendData(text.data(), 514, kRoom, 1, 0); }},
        {"data of kind 4 above 1024 bytes", [&](CQuillet& q) { return q.SendData(text.data(), 1026, kRoom, 4, 0); }},
        {"no kick record", [](CQuillet& q) { return q.KickUser(nullptr); }},
        {"temporary manager above 1976 bytes", [&](CQuillet& q) { return q.SetTempManager(1, big.data(), 1977); }},
        {"horn in another room", [&](CQuillet& q) { return q.SendHorn(text.data(), 4, kRoom + 1, 0, 0); }},
        {"horn above 1024 bytes", [&](CQuillet& q) { return q.SendHorn(text.data(), 1026, kRoom, 0, 0); }},
        {"invisible in another room", [](CQuillet& q) { return q.SetInvisible(kRoom + 1, kUser, 1); }},
        {"invisible for another user", [](CQuillet& q) { return q.SetInvisible(kRoom, kUser + 1, 1); }},
        {"invisible neither on nor off", [](CQuillet& q) { return q.SetInvisible(kRoom, kUser, 2); }},
        {"gift above 1988 bytes", [&](CQuillet& q) { return q.SendGift(kRoom, gift.data(), 0); }},
        {"request 4 above 4036 bytes", [&](CQuillet& q) { return q.RoomRequest4(kRoom, r4.data()); }},
        {"request 8 above 1988 bytes", [&](CQuillet& q) { return q.RoomRequest8(kRoom, r8.data()); }},
        {"a text that leaves no room for its NUL", [&](CQuillet& q) { return q.SetStage(kRoom, big.data(), 1988); }},
    };
    // Not fatal, so one request wrongly accepted does not hide the rows after it.
    for (const Row& r : rows)
        EXPECT_EQ(r.call(client.quillet), 0) << r.what;
    size_t seen = server.Received().size();
    // An accepted request serves as a marker. It also shows that the connection survived the
    // refusals and that the session still sends.
    ASSERT_EQ(client.quillet.SendRequest2005(1, 0), 1);
    fake::RoomFrame frame;
    ASSERT_TRUE(NextFrame(seen, 0x2005, frame));
    // Frames of one connection arrive in the order they were sent, so one still on its way when
    // the count was taken would come before the marker and raise the total above seen + 1.
    EXPECT_EQ(server.Received().size(), seen + 1) << "nothing went out before the marker";
}
