/*
 * Drives the IRoomSink slots of a connection with made-up reports and checks what the window gets.
 * A slot either posts or sends a plain message, posts a RoomNotice through lParam, or does nothing
 * visible. A notice belongs to the connection and goes back through ReleaseNotice once read,
 * except a chat line posted as type 21, which stays queued. One table covers the ordinary result
 * of the slots; the later tests cover values kept outside the payload, the room password, wrong or
 * short lengths, and a connection already released.
 */
#include "recording_quillet.h"

#include "global_data.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>

namespace {

constexpr LONG kRoom = 10001;
constexpr LONG kReceived = 1500; // what Quillet says arrived for a (data, length) report
constexpr LONG kNone = -1;

// The report every slot gets: a patterned buffer whose 16-bit length at byte 2
// is 10, whose int32 at 8 is 3, and whose gift count byte (44) is 0.
struct Report {
    std::array<BYTE, 4096> bytes{};
    Report()
    {
        // 7 is odd, so the pattern repeats only after 256 bytes and a copy shifted by less than
        // that shows up. Zeros do occur, the first at byte 73: 73 * 7 + 1 = 512.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<BYTE>(i * 7 + 1);
        bytes[2] = 10, bytes[3] = 0;
        // OnRoomItem37 takes this int32 as a count of 4-byte values after a 12-byte head, hence 12
        // + 4 * 3 = 24 bytes.
        bytes[8] = 3, bytes[9] = bytes[10] = bytes[11] = 0;
        bytes[44] = 0;
        // A user id at 8 for the user records: 3.
    }
    // The pointer is a view of this buffer and lives no longer than the report.
    template <class T> const T* As() const { return reinterpret_cast<const T*>(bytes.data()); }
    const BYTE* Data() const { return bytes.data(); }
};

struct Slot {
    const char* name;
    std::function<void(IRoomSink&, const Report&)> call;
    UINT message;     // 0: nothing posted or sent
    WPARAM wParam;    // for a notice: the posted type
    // Differs from the posted type for some slots: a chat line is posted as 21 and recorded as 4,
    // a horn message as 23 and 22.
    LONG recorded;    // recorded type, or kNone for a plain message
    LONG length;      // notice payload bytes
    // True where the message must be sent and not posted, as for OnServerChanged and
    // OnFindUserResult.
    bool sent = false;
};

// The argument is pasted in as a member name, so one lambda form serves the slots that take (data,
// length). kReceived must stay within the 4096 bytes of the report.
#define DATA(slot) [](IRoomSink& s, const Report& r) { s.slot(r.Data(), kReceived); }
#define RECORD(slot, T) [](IRoomSink& s, const Report& r) { s.slot(r.As<T>()); }

std::vector<Slot> Slots()
{
    constexpr UINT N = WM_ROOM_NOTIFY, T = WM_ROOM_TEXT_NOTIFY;
    // A length written as a sum is the fixed part plus the 10 in the report's length word, as 68 +
    // 10 for a gift with no further blocks. OnRoomItem19 expects the int32 at byte 4: the pattern
    // there is 0x1D, 0x24, 0x2B, 0x32, which reads little-endian as 0x322B241D. The entries run in
    // this order on one connection, and OnUserEnter expects the message for a user not yet in the
    // table; a known user would give a notice instead.
    return {
        {"OnEnterResult", [](IRoomSink& s, const Report&) { s.OnEnterResult(5, kRoom); }, WM_ROOM_CONNECT_STATE, 5, kNone, 0},
        {"OnKickResult", [](IRoomSink& s, const Report&) { s.OnKickResult(6, kRoom); }, WM_ROOM_KICK_WARNING, 6, kNone, 0},
        {"OnMuteResult", [](IRoomSink& s, const Report&) { s.OnMuteResult(7, kRoom); }, WM_ROOM_RESULT_781, 7, kNone, 0},
        {"OnSendDataResult", [](IRoomSink& s, const Report&) { s.OnSendDataResult(8, kRoom); }, WM_ROOM_RESULT_782, 8, kNone, 0},
        {"OnChatResult", [](IRoomSink& s, const Report&) { s.OnChatResult(9, kRoom); }, WM_ROOM_MUTED, 9, kNone, 0},
        {"OnUserLeave", [](IRoomSink& s, const Report&) { s.OnUserLeave(30000001); }, WM_ROOM_USER_LIST_CHANGED, 0, kNone, 0},
        {"OnUserEnter", [](IRoomSink& s, const Report& r) { s.OnUserEnter(r.As<RoomUserRecord>(), 1, 0); },
         WM_ROOM_USER_UPDATED, (1 << 16) | 1, kNone, 0},
        {"OnServerTimer", [](IRoomSink& s, const Report&) { s.OnServerTimer(3, 60); }, WM_ROOM_NOTIFY_798, 3, kNone, 0},
        {"OnCarInfo", [](IRoomSink& s, const Report& r) { s.OnCarInfo(r.As<RoomCarRecord>(), 9, 0); }, N, 31, 31, 76},
        {"OnUserKicked", RECORD(OnUserKicked, RoomUserCommand), N, 3, 3, 140},
        {"OnChatMessage", [](IRoomSink& s, const Report& r) { s.OnChatMessage(r.As<RoomChatRecord>(), 1); }, N, 21, 4, 540},
        {"OnRoomInfo", [](IRoomSink& s, const Report& r) { s.OnRoomInfo(r.As<RoomInfoRecord>(), 1); }, N, 1, 1, 180},
        {"OnRoomText", [](IRoomSink& s, const Report& r) { s.OnRoomText(r.As<RoomTextRecord>(), 1); }, N, 2, 2, 592},
        {"OnBroadcast", [](IRoomSink& s, const Report& r) { s.OnBroadcast(r.As<RoomBroadcastRecord>(), 1); }, N, 20, 2, 1104},
        {"OnHornMessage", [](IRoomSink& s, const Report& r) { s.OnHornMessage(r.As<RoomHornRecord>(), 1); }, N, 23, 22, 1104},
        {"OnRoomRecord368", RECORD(OnRoomRecord368, RoomRecord368), N, 7, 7, 368},
        {"OnRoomParams", [](IRoomSink& s, const Report&) { s.OnRoomParams(0x0100007F, 10002, 1700); }, WM_ROOM_REENTER, 0, kNone, 0},
        {"OnUserMuted", RECORD(OnUserMuted, RoomUserCommand), N, 8, 8, 140},
        {"OnUserUnmuted", RECORD(OnUserUnmuted, RoomUnmuteCommand), N, 9, 9, 148},
        {"OnRoomItem11", RECORD(OnRoomItem11, RoomSmallRecord), 0, 0, kNone, 0},
        {"OnRoomItem10", RECORD(OnRoomItem10, RoomItem10Record), 0, 0, kNone, 0},
        {"OnRoomItem12", RECORD(OnRoomItem12, RoomItem12Record), 0, 0, kNone, 0},
        {"OnServerChanged", [](IRoomSink& s, const Report&) { s.OnServerChanged(4, kRoom); }, WM_ROOM_CONNECT_ERROR, 4, kNone, 0, true},
        {"OnGiftNotify", DATA(OnGiftNotify), N, 5, 5, 68 + 10},
        {"OnRoomNotify4", DATA(OnRoomNotify4), N, 6, 5, 84 + 10},
        {"OnBalance", [](IRoomSink& s, const Report&) { s.OnBalance(1, 2, 3, 4, 5); }, N, 18, 18, 20},
        {"OnRoomNotify3", DATA(OnRoomNotify3), N, 10, 10, 76 + 10},
        {"OnRoomNotify5", DATA(OnRoomNotify5), 0, 0, kNone, 0},
        {"OnMicRequestResult", DATA(OnMicRequestResult), N, 11, 11, 20},
        {"OnRoomItem13", RECORD(OnRoomItem13, RoomSmallRecord), N, 12, 12, 16},
        {"OnRoomState", DATA(OnRoomState), WM_ROOM_RECORD_STORED, 0, kNone, 0},
        {"OnUserUpdate", RECORD(OnUserUpdate, RoomUserUpdate), N, 13, 13, 28},
        {"OnManagerResult", DATA(OnManagerResult), N, 14, 14, 24 + 10},
        {"OnUserIp", DATA(OnUserIp), N, 15, 15, 72},
        {"OnPointsResult", DATA(OnPointsResult), N, 16, 16, 28},
        {"OnRoomItem17", DATA(OnRoomItem17), N, 17, 17, 540},
        {"Reserved36", [](IRoomSink& s, const Report&) { s.Reserved36(11, 12); }, WM_ROOM_TRANSFER_RESULT, 11, kNone, 0},
        {"OnRoomItem18", DATA(OnRoomItem18), 0, 0, kNone, 0},
        {"OnRoomItem19", DATA(OnRoomItem19), WM_ROOM_TRANSFER_TO, 0x322B241D, kNone, 0},
        {"OnRoomNotify8", DATA(OnRoomNotify8), 0, 0, kNone, 0},
        {"OnPasswordResult", [](IRoomSink& s, const Report&) { s.OnPasswordResult(2); }, WM_ROOM_PASSWORD_RESULT, 2, kNone, 0},
        {"OnRoomEvent2013", [](IRoomSink& s, const Report&) { s.OnRoomEvent2013(); }, WM_ROOM_LOGGED_ELSEWHERE, 0, kNone, 0},
        {"OnHornNotify", DATA(OnHornNotify), N, 22, 22, 24 + 10},
        {"OnFindUserResult", [](IRoomSink& s, const Report& r) { s.OnFindUserResult(1, r.As<RoomUserRecord>()); },
         WM_ROOM_SYNC_790, 1, kNone, 0, true},
        {"OnInvisibleResult", RECORD(OnInvisibleResult, RoomInvisibleResult), N, 24, 24, 12},
        {"OnRoomItem20", DATA(OnRoomItem20), N, 24, 24, 12},
        {"OnTempManagerResult", DATA(OnTempManagerResult), N, 28, 28, 20},
        {"OnTreasureBox", DATA(OnTreasureBox), N, 26, 26, 36},
        {"OnRoomItem22", [](IRoomSink& s, const Report&) { s.OnRoomItem22(77); }, WM_ROOM_TREASURE_POOL, 77, kNone, 0},
        {"OnRoomHeader", DATA(OnRoomHeader), N, 25, 25, 140},
        {"OnBlacklistResult", DATA(OnBlacklistResult), N, 29, 29, 24},
        {"OnTempManagerList", DATA(OnTempManagerList), N, 28, 28, 20},
        {"OnPropVersion", DATA(OnPropVersion), N, 30, 30, 16},
        {"OnRoomItem30", DATA(OnRoomItem30), N, 32, 32, 20},
        {"OnRoomItem31", [](IRoomSink& s, const Report&) { s.OnRoomItem31(66); }, T, 34, 34, 4},
        {"OnPropCatalogue", DATA(OnPropCatalogue), T, 35, 35, 14 + 10},
        {"OnGrabStar24", DATA(OnGrabStar24), N, 39, 39, 20},
        {"OnGrabStar25", DATA(OnGrabStar25), N, 41, 41, 1048},
        {"OnRoomText19", DATA(OnRoomText19), T, 33, 33, kReceived},
        {"OnRoomItem29", [](IRoomSink& s, const Report&) { s.OnRoomItem29(55); }, WM_ROOM_NOTIFY_794, 0, kNone, 0},
        {"OnRoomItem28", DATA(OnRoomItem28), N, 36, 36, 20},
        {"OnUserRecordEx", [](IRoomSink& s, const Report& r) { s.OnUserRecordEx(r.As<RoomUserRecord>(), 2); }, N, 37, 37, 172},
        {"OnPaperCraneResult", DATA(OnPaperCraneResult), N, 40, 22, kReceived},
        {"OnRoomJson29", DATA(OnRoomJson29), N, 43, 22, kReceived},
        {"OnRoomList47", [](IRoomSink& s, const Report& r) { s.OnRoomList47(4, r.As<RoomValueList>()); }, N, 47, 47, 1036},
        {"OnSetStageResult", DATA(OnSetStageResult), N, 44, 44, kReceived},
        {"OnGrabStar31", DATA(OnGrabStar31), N, 45, 45, kReceived},
        {"OnRoomItem37", [](IRoomSink& s, const Report& r) { s.OnRoomItem37(reinterpret_cast<const char*>(r.Data()), kReceived); },
         N, 46, 46, 12 + 4 * 3},
    };
}

class RoomSinkSlots : public ::testing::Test, public RoomConnectionFixture {
protected:
    void SetUp() override { Enter(kRoom); }
    // OnRoomInfo sets this global from the report, so it would otherwise carry over into later
    // tests.
    void TearDown() override { g_GlobalData.RoomHasPassword = 0; }
    // Plays the window's part: takes what is pending and hands the notices back to the connection.
    // Type 21 is left out because the connection still holds that chat line in its queue until the
    // tick.
    std::vector<WindowMessage> Handle()
    {
        std::vector<WindowMessage> messages = window.Take();
        for (const WindowMessage& m : messages)
            if ((m.message == WM_ROOM_NOTIFY || m.message == WM_ROOM_TEXT_NOTIFY) && m.wParam != 21)
                connection.ReleaseNotice(reinterpret_cast<RoomNotice*>(m.lParam));
        return messages;
    }
};

} // namespace

TEST_F(RoomSinkSlots, EverySlotPostsItsMessageOrNotice)
{
    const std::vector<Slot> slots = Slots();
    // Guards against an entry dropped from the table, so the number has to change together with
    // it.
    ASSERT_EQ(slots.size(), 68u);
    Report report;
    for (const Slot& slot : slots) {
        SCOPED_TRACE(slot.name);
        slot.call(connection, report);
        std::vector<WindowMessage> messages = window.Take();
        if (slot.message == 0) {
            EXPECT_TRUE(messages.empty());
            continue;
        }
        // Has to hold before messages[0] is read; a slot that posts twice also stops here.
        ASSERT_EQ(messages.size(), 1u);
        const WindowMessage& m = messages[0];
        EXPECT_EQ(m.message, slot.message);
        EXPECT_EQ(m.wParam, slot.wParam);
        EXPECT_EQ(m.sent, slot.sent);
        // The lParam of a plain message can be a bare value, such as the user id from OnUserEnter,
        // so it must not be read as a notice.
        if (slot.recorded == kNone)
            continue;
        const RoomNotice* notice = NoticeOf(m);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->type, slot.recorded);
        EXPECT_EQ(notice->length, slot.length);
        EXPECT_EQ(notice->time, now.load());
        // The copy is the report's, zero past what arrived, and terminated.
        const size_t copied = std::min<size_t>(static_cast<size_t>(slot.length), std::string(slot.name) == "OnRoomList47" ? 1024 : 4096);
        // OnRoomInfo blanks the password in its copy, and OnBalance and OnRoomItem31 build the
        // payload from their arguments, so these three cannot be compared with the report.
        if (std::string(slot.name) != "OnRoomInfo" && std::string(slot.name) != "OnBalance" &&
            std::string(slot.name) != "OnRoomItem31")
            EXPECT_EQ(std::memcmp(notice->payload, report.Data(), copied), 0);
        // Runs four bytes past length, because the payload ends in a zero tail wide enough for
        // narrow and wide text. For OnRoomList47, 1024 of the 1036 bytes are copied, so 1024 to
        // 1039 must be zero.
        for (LONG i = static_cast<LONG>(copied); i < notice->length + 4; ++i)
            ASSERT_EQ(notice->payload[i], 0) << i;
        if (m.wParam != 21)
            connection.ReleaseNotice(const_cast<RoomNotice*>(notice));
    }
    // Only the held-back chat line waits, for the tick.
    EXPECT_EQ(connection.QueuedNoticeCount(), 1u);
}

TEST_F(RoomSinkSlots, ValuesTheWindowReadsOutsideThePayload)
{
    Report report;
    connection.OnCarInfo(report.As<RoomCarRecord>(), 9, 0);
    connection.OnRoomText(report.As<RoomTextRecord>(), 1);
    connection.OnBroadcast(report.As<RoomBroadcastRecord>(), 1);
    connection.OnRoomInfo(report.As<RoomInfoRecord>(), 1);
    connection.OnBalance(1, 2, 3, 4, 5);
    connection.OnRoomItem31(66);
    std::vector<WindowMessage> m = window.Take();
    ASSERT_EQ(m.size(), 6u);
    // extra carries the slot's second argument: 9 for the car, 1 for the three after it.
    EXPECT_EQ(NoticeOf(m[0])->extra, 9);
    EXPECT_EQ(NoticeOf(m[1])->extra, 1);
    EXPECT_EQ(NoticeOf(m[2])->extra, 1);
    EXPECT_EQ(NoticeOf(m[3])->extra, 1);
    const LONG balance[5] = {1, 2, 3, 4, 5};
    EXPECT_EQ(std::memcmp(NoticeOf(m[4])->payload, balance, sizeof balance), 0);
    LONG value;
    std::memcpy(&value, NoticeOf(m[5])->payload, 4);
    EXPECT_EQ(value, 66);

    connection.OnRoomParams(0x0100007F, 10002, 1700);
    // WM_ROOM_REENTER comes with wParam 0, so the target is fetched from the connection. The order
    // changes on the way: 1700, the third argument, comes back second.
    LONG redirect[3];
    connection.GetRedirect(redirect);
    EXPECT_EQ(redirect[0], 0x0100007F);
    EXPECT_EQ(redirect[1], 1700);
    EXPECT_EQ(redirect[2], 10002);

    // Here too the data stays in the connection: the slot stores the 16 bytes and GetRoomSettings
    // returns them.
    connection.OnRoomState(report.Data(), 16);
    RoomChatSettings settings;
    connection.GetRoomSettings(&settings);
    EXPECT_EQ(std::memcmp(&settings, report.Data(), 16), 0);
    Handle();
}

TEST_F(RoomSinkSlots, RoomPasswordBecomesAFlagAndLeavesTheCopy)
{
    Report report;
    // First byte of the 64-byte password field, bytes 112 to 175. The window learns only that a
    // password exists, through the global flag.
    report.bytes[112] = 'A';
    connection.OnRoomInfo(report.As<RoomInfoRecord>(), 1);
    EXPECT_EQ(g_GlobalData.RoomHasPassword.load(), 1);
    std::vector<WindowMessage> m = window.Take();
    ASSERT_EQ(m.size(), 1u);
    const RoomNotice* notice = NoticeOf(m[0]);
    EXPECT_EQ(std::memcmp(notice->payload, report.Data(), 112), 0);
    for (int i = 112; i < 176; ++i)
        EXPECT_EQ(notice->payload[i], 0);
    // The 4 bytes behind the field must survive, which completes 112 + 64 + 4 = 180.
    EXPECT_EQ(std::memcmp(notice->payload + 176, report.Data() + 176, 4), 0);
    connection.ReleaseNotice(const_cast<RoomNotice*>(notice));

    // Bytes 113 onward keep their pattern, so this shows that the flag follows the first byte
    // alone.
    report.bytes[112] = 0;
    connection.OnRoomInfo(report.As<RoomInfoRecord>(), 1);
    EXPECT_EQ(g_GlobalData.RoomHasPassword.load(), 0);
    Handle();
}

// Peer lengths stay inside what was received; a short report is zero-filled
// to its layout.
TEST_F(RoomSinkSlots, PeerLengthsAreBoundedByWhatArrived)
{
    struct Case {
        const char* name;
        // Runs on a fresh report before call, so no case sees the edits of another.
        std::function<void(Report&)> shape;
        std::function<void(IRoomSink&, const Report&)> call;
        // Larger than copied where the slot fills a short report up to its layout with zeros.
        LONG length;
        LONG copied; // bytes that must equal the report's
    };
    // Binds a slot to the size it is told. The buffer behind it is still 4096 bytes of pattern, so
    // bytes taken from beyond that size would fail the checks for length or zeros.
    auto data = [](auto slot, LONG received) {
        return [slot, received](IRoomSink& s, const Report& r) { (s.*slot)(r.Data(), received); };
    };
    auto length16 = [](SHORT v) { return [v](Report& r) { std::memcpy(r.bytes.data() + 2, &v, 2); }; };
    // Shapes one gift block at offset at: a signed 16-bit data length at + 2 and a count byte at +
    // 44. A block takes 68 bytes plus its data.
    auto block = [](size_t at, SHORT dataLength, BYTE count) {
        return [=](Report& r) {
            std::memcpy(r.bytes.data() + at + 2, &dataLength, 2);
            r.bytes[at + 44] = count;
        };
    };
    auto both = [](auto a, auto b) { return [=](Report& r) { a(r), b(r); }; };
    // A claimed size is cut to what arrived: 24 + 3000 becomes 100, and a negative length counts
    // as 0, leaving 76. In the gift chain, blocks start at 0, 80 (68 + 12) and 152 (80 + 68 + 4),
    // and the third ends at 220; the first count of 2 means two more blocks. In the chain that
    // runs out, the second block would end at 248, so 200 stands. The item 37 count becomes
    // 0x40000003, and 12 + 4 * count would wrap to 24 in 32 bits; the expected 40 rules that out.
    const Case cases[] = {
        {"len(+k) past the data", length16(3000), data(&IRoomSink::OnManagerResult, 100), 100, 100},
        {"negative len(+k)", length16(-500), data(&IRoomSink::OnRoomNotify3, 400), 76, 76},
        {"data too short for its length word", length16(10), data(&IRoomSink::OnHornNotify, 3), 24, 3},
        {"fixed layout, short data", length16(10), data(&IRoomSink::OnMicRequestResult, 6), 20, 6},
        {"gift chain of three", both(block(0, 12, 2), both(block(80, 4, 2), block(152, 0, 2))),
         data(&IRoomSink::OnGiftNotify, 1000), 80 + 72 + 68, 220},
        {"gift chain running out of data", both(block(0, 12, 200), block(80, 100, 200)),
         data(&IRoomSink::OnGiftNotify, 200), 200, 200},
        {"gift data past the report", block(0, 32000, 0), data(&IRoomSink::OnGiftNotify, 90), 90, 90},
        {"gift report shorter than a block", block(0, 0, 0), data(&IRoomSink::OnGiftNotify, 20), 68, 20},
        {"item 37 count past the text", [](Report& r) { r.bytes[11] = 0x40; },
         [](IRoomSink& s, const Report& r) { s.OnRoomItem37(reinterpret_cast<const char*>(r.Data()), 40); }, 40, 40},
        {"item 37 shorter than its head", [](Report&) {},
         [](IRoomSink& s, const Report& r) { s.OnRoomItem37(reinterpret_cast<const char*>(r.Data()), 5); }, 12, 5},
        {"negative text length", [](Report&) {}, data(&IRoomSink::OnSetStageResult, -4), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report report;
        c.shape(report);
        c.call(connection, report);
        std::vector<WindowMessage> m = window.Take();
        // Even a negative length must still produce a notice, an empty one.
        ASSERT_EQ(m.size(), 1u);
        const RoomNotice* notice = NoticeOf(m[0]);
        EXPECT_EQ(notice->length, c.length);
        EXPECT_EQ(std::memcmp(notice->payload, report.Data(), static_cast<size_t>(c.copied)), 0);
        // For three received bytes and a layout of 24, bytes 3 to 27 must be zero. With length 0
        // only the four bytes of the tail are checked.
        for (LONG i = c.copied; i < notice->length + 4; ++i)
            ASSERT_EQ(notice->payload[i], 0) << i;
        connection.ReleaseNotice(const_cast<RoomNotice*>(notice));
    }
}

TEST_F(RoomSinkSlots, NothingReachesAWindowThatIsGone)
{
    // Released before any slot runs. The table holds posted and sent messages alike, and neither
    // kind may arrive afterwards.
    connection.Release(0);
    Report report;
    for (const Slot& slot : Slots())
        slot.call(connection, report);
    EXPECT_TRUE(window.Take().empty());
}
