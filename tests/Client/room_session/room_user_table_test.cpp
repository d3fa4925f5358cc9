#include "recording_quillet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

RoomUserRecord User(LONG id, const char16_t* name = u"小明", DWORD role = 0)
{
    RoomUserRecord user{};
    user.userId = id;
    WideCopy(user.name, std::size(user.name), name);
    user.roleWord = role;
    return user;
}

class RoomUserTable : public ::testing::Test, public RoomConnectionFixture {
protected:
    void SetUp() override { Enter(10001); }
    void Report(const RoomUserRecord& user, LONG mark = 0) { connection.OnUserEnter(&user, mark, 0); }
    std::vector<LONG> GoneAfterResync()
    {
        std::vector<LONG> gone;
        for (const WindowMessage& m : window.Take())
            if (m.message == WM_ROOM_USER_LIST_CHANGED)
                gone.push_back(static_cast<LONG>(m.lParam));
        std::sort(gone.begin(), gone.end());
        return gone;
    }
};

} // namespace

TEST_F(RoomUserTable, ANewUserIsPostedByIdAKnownOneAsAChangeNotice)
{
    Report(User(30000001), 1);
    std::vector<WindowMessage> m = window.Take();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].message, WM_ROOM_USER_UPDATED);
    EXPECT_EQ(m[0].wParam, (WPARAM{1} << 16) | 1);
    EXPECT_EQ(m[0].lParam, 30000001);
    // The window copies the record when it handles the message.
    RoomUserRecord copy;
    ASSERT_EQ(connection.GetUser(30000001, &copy), 1);
    EXPECT_EQ(std::u16string(copy.name), u"小明");

    Report(User(30000001, u"小明二"), 3);
    m = window.Take();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].wParam, 19u);
    const RoomNotice* notice = NoticeOf(m[0]);
    EXPECT_EQ(notice->type, 3);
    EXPECT_EQ(notice->extra, 3);
    EXPECT_EQ(notice->length, 172);
    EXPECT_EQ(std::u16string(reinterpret_cast<const RoomUserRecord*>(notice->payload)->name), u"小明二");
    connection.ReleaseNotice(const_cast<RoomNotice*>(notice));
    EXPECT_EQ(std::u16string(connection.FindUser(30000001)->name), u"小明二");
    EXPECT_EQ(connection.UserCount(), 1u);

    // The markers of a full list post nothing for a record; the end posts
    // the users not seen again.
    connection.OnUserEnter(nullptr, 1, 1);
    EXPECT_TRUE(window.Take().empty());
    connection.OnUserEnter(nullptr, 1, 2);
    EXPECT_EQ(GoneAfterResync(), (std::vector<LONG>{30000001}));
}

TEST_F(RoomUserTable, AResyncReportsGoneExactlyTheUsersNotSeenAgain)
{
    for (LONG id : {1, 2, 3, 4, 5})
        Report(User(id));
    window.Take();
    connection.OnUserEnter(nullptr, 1, 1);
    Report(User(1), 1);
    Report(User(2), 0); // reported without a mark: not counted as seen
    Report(User(6), 1); // new during the resync: never reported gone
    connection.RemoveUser(4); // left during the resync: already gone
    connection.OnUserEnter(nullptr, 1, 2);
    EXPECT_EQ(GoneAfterResync(), (std::vector<LONG>{2, 3, 5}));
    // The records stay for the window's handler to remove.
    EXPECT_EQ(connection.UserCount(), 5u);

    // The marks are keyed by user: a table cleared and refilled mid-resync
    // reports nobody it never marked.
    connection.OnUserEnter(nullptr, 1, 1);
    connection.ClearUsers();
    Report(User(7));
    connection.OnUserEnter(nullptr, 1, 2);
    EXPECT_TRUE(GoneAfterResync().empty());
}

TEST_F(RoomUserTable, FieldUpdatesAndReaders)
{
    Report(User(1, u"小红", 0x8));
    window.Take();
    WCHAR name[32];
    DWORD role = 0;
    LONG word2 = -1;
    EXPECT_EQ(connection.GetUserInfo(1, name, &role, &word2), 1);
    EXPECT_EQ(std::u16string(name), u"小红");
    EXPECT_EQ(role, 0x8u);
    EXPECT_EQ(word2, 0);
    EXPECT_EQ(connection.GetUserInfo(2, name, nullptr, nullptr), 0);

    EXPECT_EQ(connection.SetUserFlags(1, 0x8, 0x10)->roleWord, 0x10u);
    EXPECT_EQ(connection.SetUserFlags2(1, 0, 0x2)->eventWordB, 0x2);
    EXPECT_FALSE(connection.SetUserFlags(2, 0, 1).has_value());
    auto values = connection.SetUserValues(1, 40, 5);
    EXPECT_EQ(values->value1, 40);
    EXPECT_EQ(values->value2, 5);

    BYTE update[28] = {};
    const LONG fields[4] = {1, 0, 156, 12};
    std::memcpy(update, fields, sizeof fields);
    auto updated = connection.UpdateUserRecord(update);
    EXPECT_EQ(updated->firstValue, 12);
    EXPECT_EQ(updated->value156, 156);

    RoomUserRecord seated = *connection.FindUser(1);
    seated.stateBits = 0x7;
    seated.seatValue = 3;
    Report(seated);
    connection.ClearUserMicState(1);
    EXPECT_EQ(connection.FindUser(1)->stateBits, 0x1);
    EXPECT_EQ(connection.FindUser(1)->seatValue, 0);
    // The queue bars' write: the mic position alone.
    EXPECT_EQ(connection.SetUserMicPosition(1, 15)->seatValue, 15);
    EXPECT_EQ(connection.FindUser(1)->stateBits, 0x1);
    EXPECT_FALSE(connection.SetUserMicPosition(2, 15).has_value());

    connection.RemoveUser(1);
    EXPECT_FALSE(connection.FindUser(1).has_value());
    window.Take();
}

// Quillet's thread replaces a record in place while the window reads it:
// every copy the window gets is whole, one report or the next, never a mix.
TEST_F(RoomUserTable, ReadersNeverSeeAHalfWrittenRecord)
{
    Report(User(1));
    window.Take();
    std::atomic<bool> done{false};
    std::thread network([&] {
        for (LONG n = 0; n < 5000; ++n) {
            RoomUserRecord user = User(1);
            user.value1 = user.value2 = user.balance = user.seatValue = n;
            connection.OnUserEnter(&user, 0, 0);
        }
        done = true;
    });
    while (!done) {
        std::optional<RoomUserRecord> copy = connection.FindUser(1);
        ASSERT_TRUE(copy.has_value());
        ASSERT_EQ(copy->value1, copy->balance);
        ASSERT_EQ(copy->value2, copy->seatValue);
        ASSERT_EQ(copy->value1, copy->value2);
    }
    network.join();
}

// The window writes a mic position while Quillet's thread replaces records:
// both go through the table's lock.
TEST_F(RoomUserTable, MicPositionsAreWrittenUnderTheTablesLock)
{
    Report(User(1));
    window.Take();
    std::atomic<bool> done{false};
    std::thread network([&] {
        for (LONG n = 0; n < 2000; ++n) {
            RoomUserRecord user = User(1);
            user.value1 = n;
            connection.OnUserEnter(&user, 0, 0);
        }
        done = true;
    });
    for (LONG n = 0; !done; ++n) {
        std::optional<RoomUserRecord> written = connection.SetUserMicPosition(1, 14 + n % 5);
        ASSERT_TRUE(written.has_value());
        ASSERT_EQ(written->seatValue, 14 + n % 5);
    }
    network.join();
}
