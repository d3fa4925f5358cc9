/*
 * Checks, field by field, the records a room session builds from the global hall and account data.
 * The fixture seeds g_GlobalData, then the tests call Create or EnterRoom and read the records
 * back from the calls the recording quillet keeps. The last two tests need no connection: they
 * call the Build functions directly and read fields at fixed offsets. Because the seed lives in
 * process-wide state, SetUp saves it and TearDown puts it back.
 */
#include "recording_quillet.h"

#include "global_data.h"
#include "room_session_records.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Copies with memcpy because a field can sit at any offset, where a cast pointer could be
// misaligned. Nothing is range-checked, so at + sizeof(LONG) must lie inside the buffer.
LONG LongAt(const BYTE* p, size_t at)
{
    LONG v;
    std::memcpy(&v, p + at, sizeof v);
    return v;
}

// The field need not be terminated: find then returns npos and substr keeps all units. Otherwise
// the text ends at its first zero, whatever follows it.
std::u16string WideAt(const BYTE* p, size_t at, size_t units)
{
    std::u16string s(units, u'\0');
    std::memcpy(s.data(), p + at, units * 2);
    return s.substr(0, s.find(u'\0'));
}

class RoomRecords : public ::testing::Test, public RoomConnectionFixture {
protected:
    void SetUp() override
    {
        // hall below is a reference to the global itself, so the copy has to be taken before it is
        // cleared.
        saved = g_GlobalData.CurrentUser;
        savedAccount = g_GlobalData.AccountInfo;
        HallUserRecord& hall = g_GlobalData.CurrentUser;
        hall = {};
        hall.userId = 20000001;
        WideCopy(hall.nickName, std::size(hall.nickName), u"测试者");
        WideCopy(hall.avatar, std::size(hall.avatar), u"face12.bmp");
        std::memset(hall.token, 'T', sizeof hall.token);
        hall.experience = 4500;
        hall.hdFlag = 0x21;
        hall.extraFlags = 0x400;
        hall.roleWord = 0x800001;
        hall.tag5 = 9;
        hall.dotMoney = 1234;
        // The low and high words form a pair: this one reads as 1, 2 and tag68 as 3, 4, so a test
        // can tell which was used.
        hall.tag19 = 0x00020001;
        hall.tag68 = 0x00040003;
    }
    void TearDown() override
    {
        g_GlobalData.CurrentUser = saved;
        g_GlobalData.AccountInfo = savedAccount;
    }
    RoomLoginRecord LoginSent() const
    {
        // Needs an earlier EnterRoom that reached quillet, since the result of Last is used
        // unchecked.
        RoomLoginRecord login;
        std::memcpy(&login, quillet->Last("EnterRoom")->bytes.data(), sizeof login);
        return login;
    }

    HallUserRecord saved;
    AccountInfoRecord savedAccount;
};

} // namespace

TEST_F(RoomRecords, LoginRecordCarriesTheRoomTheTokenAndThePasswordCutToItsField)
{
    connection.Create(&window);
    ASSERT_EQ(connection.EnterRoom(0x0100007F, 10001, 1600, 0, CString()), 1);
    RoomLoginRecord login = LoginSent();
    EXPECT_EQ(login.size, 136);
    EXPECT_EQ(login.roomId, 10001);
    EXPECT_EQ(std::string(login.password, 64), std::string(64, '\0'));
    EXPECT_EQ(std::memcmp(login.loginData, g_GlobalData.CurrentUser.token, 64), 0);

    // 32 narrow bytes encipher to 64 hexadecimal digits: the field is full, unterminated.
    connection.LeaveRoom();
    // 31 letters and their terminator make the 32 bytes.
    ASSERT_EQ(connection.EnterRoom(0x0100007F, 10002, 1600, 0, CString(u'p', 31)), 1);
    login = LoginSent();
    for (char c : login.password)
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << c;

    // 128 bytes and more cannot be enciphered: the field stays empty.
    connection.LeaveRoom();
    ASSERT_EQ(connection.EnterRoom(0x0100007F, 10003, 1600, 0, CString(u'p', 128)), 1);
    login = LoginSent();
    EXPECT_EQ(std::string(login.password, 64), std::string(64, '\0'));
}

TEST_F(RoomRecords, OwnUserRecordIsBuiltFromTheHallRecord)
{
    connection.Create(&window);
    const QuilletCall* call = quillet->Last("SetUserRecord");
    ASSERT_NE(call, nullptr);
    ASSERT_EQ(call->bytes.size(), 172u);
    RoomUserRecord own;
    std::memcpy(&own, call->bytes.data(), sizeof own);
    EXPECT_EQ(own.firstValue, 0);
    EXPECT_EQ(own.userId, 20000001);
    EXPECT_EQ(own.stateBits & ~1, 0x10); // role 0x800001: the management bit alone, plus 1
    EXPECT_EQ(own.roleWord, 0x800001u);
    // 0x400 comes from the seeded extraFlags; the remaining 0x3000 is not in that seed.
    EXPECT_EQ(own.eventWordB, 0x3400);
    EXPECT_EQ(own.eventWordA, 0x21);
    EXPECT_EQ(own.value1, 4500);
    EXPECT_EQ(own.value2, 9);
    EXPECT_EQ(own.balance, 1234);
    EXPECT_EQ(std::u16string(own.name), u"测试者");
    EXPECT_EQ(std::u16string(own.secondText), u"face12.bmp");
    EXPECT_EQ(own.pairValue1, 3);
    EXPECT_EQ(own.pairValue2, 4);

    // A room of another partner site takes the other pair.
    g_GlobalData.CurrentUser.roleWord = 0x800002;
    connection.EnterRoom(0x0100007F, 10001, 1600, 77, CString());
    // Relies on EnterRoom handing the record over again: the one from Create would still show 3,
    // 4.
    std::memcpy(&own, quillet->Last("SetUserRecord")->bytes.data(), sizeof own);
    EXPECT_EQ(own.stateBits & 0x10, 0);
    EXPECT_EQ(own.pairValue1, 1);
    EXPECT_EQ(own.pairValue2, 2);
}

TEST_F(RoomRecords, CreateHandsOverTheOwnRecordsThenTheClientValues)
{
    g_GlobalData.AccountInfo.valid = 5;
    std::strcpy(g_GlobalData.AccountInfo.tag62, "tester");
    std::memset(g_GlobalData.AccountInfo.tag63, 'k', sizeof g_GlobalData.AccountInfo.tag63);
    ASSERT_EQ(connection.Create(&window), 1);
    EXPECT_EQ(quillet->Names(), (std::vector<std::string>{"CreateSession", "SetSink", "SetUserRecord", "SetUserExtra",
                                                          "SetClientVersion", "SetClientValue", "SetLoginValue"}));
    const BYTE* extra = quillet->Last("SetUserExtra")->bytes.data();
    EXPECT_EQ(LongAt(extra, 0), 20000001);
    EXPECT_EQ(LongAt(extra, 4), 5);
    EXPECT_EQ(WideAt(extra, 8, 16), u"tester");
    EXPECT_EQ(WideAt(extra, 40, 18), std::u16string(17, u'k')); // cut to 18 units with the terminator

    // Without a valid account there is no extra record.
    quillet->calls.clear();
    // The recorded calls had to go first, or Last would find the SetUserExtra of the first Create.
    g_GlobalData.AccountInfo.valid = 0;
    connection.Create(&window);
    EXPECT_EQ(quillet->Last("SetUserExtra"), nullptr);
    EXPECT_NE(quillet->Last("SetUserRecord"), nullptr);
}

TEST(RoomSessionRecords, UserInfoItemsStopAtTheAreaLimit)
{
    struct Case {
        const char* name;
        const char16_t* nick;
        std::optional<CString> room;
        std::vector<LONG> lengths; // of the items in order
        bool endsWithZero;         // an int32 0 closes the area in place of an item
    };
    // The items start at 12, each an int32 length followed by its bytes. They may reach 136 at
    // most, which leaves 4 of the 140 bytes for a closing zero. With the long name, 12 + (4 + 4) +
    // (4 + 4) = 28, its length word ends at 32, and 136 - 32 leaves room for 104 of its 160 bytes.
    const Case cases[] = {
        {"all four items", u"小明", CString(u"测试房间一"), {4, 4, 10, 4}, false},
        {"no window: 0 for the room name", u"小明", std::nullopt, {4, 4, 0, 4}, false},
        {"long room name cut, 0 for the room id", u"小明", CString(u'房', 80), {4, 4, 104}, true},
        {"empty nick", u"", CString(u"x"), {0, 4, 2, 4}, false},
    };
    for (const Case& c : cases) {
        auto r = BuildUserInfo(20000001, 10001, c.nick, 7, c.room ? &*c.room : nullptr);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r[0] | (r[1] << 8), 140);
        EXPECT_EQ(LongAt(r.data(), 4), 20000001);
        EXPECT_EQ(LongAt(r.data(), 8), 10001);
        size_t p = 12;
        std::vector<LONG> lengths;
        for (size_t i = 0; i < c.lengths.size(); ++i) {
            LONG n = LongAt(r.data(), p);
            lengths.push_back(n);
            p += 4 + static_cast<size_t>(n);
        }
        EXPECT_EQ(lengths, c.lengths);
        EXPECT_LE(p, 12u + 124);
        if (c.endsWithZero)
            EXPECT_EQ(LongAt(r.data(), p), 0);
    }
    auto r = BuildUserInfo(1, 10001, u"小明", 7, nullptr);
    EXPECT_EQ(LongAt(r.data(), 12 + 4 + 4 + 4), 7);      // the partner byte
    // 28 holds the zero length of the absent room name, 32 the length of the id and 36 the id.
    EXPECT_EQ(LongAt(r.data(), 12 + 8 + 8 + 4 + 4), 10001); // the room id closes it
}

TEST(RoomSessionRecords, TempManagerAndAVReportLayouts)
{
    auto t = BuildTempManager(2, 20000001, 30000001, 10001);
    EXPECT_EQ(t[0] | (t[1] << 8), 20);
    EXPECT_EQ(t[2] | (t[3] << 8), 2);
    EXPECT_EQ(LongAt(t.data(), 4), 0);
    EXPECT_EQ(LongAt(t.data(), 8), 20000001);
    EXPECT_EQ(LongAt(t.data(), 12), 30000001);
    EXPECT_EQ(LongAt(t.data(), 16), 10001);

    // The arguments are stored in another order, so each has a distinct value to show a swap.
    RoomAVReport av = BuildAVReport(11, 22, 33, 10001);
    EXPECT_EQ(av.values[0], 22);
    EXPECT_EQ(av.values[1], 10001);
    EXPECT_EQ(av.values[2], 11);
    EXPECT_EQ(av.values[3], 33);
    for (BYTE b : av.reserved)
        EXPECT_EQ(b, 0);
}
