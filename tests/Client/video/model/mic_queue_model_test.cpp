// The mic queue bars' rows: order by mic position, captions, the actions of
// the mic-queue notification and the users the table no longer has.
#include "mic_queue_model.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The room's user table: positions written here, every write counted.
class FakeUsers : public IMicQueueUsers {
public:
    void Add(LONG id, LONG position = 0)
    {
        RoomUserRecord user{};
        user.userId = id;
        user.seatValue = position;
        table[id] = user;
    }
    std::optional<RoomUserRecord> FindUser(LONG id) override
    {
        auto it = table.find(id);
        return it == table.end() ? std::nullopt : std::optional<RoomUserRecord>(it->second);
    }
    std::optional<RoomUserRecord> SetMicPosition(LONG id, LONG position) override
    {
        ++writes;
        auto it = table.find(id);
        if (it == table.end())
            return std::nullopt;
        it->second.seatValue = position;
        return it->second;
    }
    std::map<LONG, RoomUserRecord> table;
    int writes = 0;
};

std::vector<LONG> RowIds(const CMicQueueModel& model)
{
    std::vector<LONG> ids;
    for (int row = 0; row < model.RowCount(); ++row)
        ids.push_back(model.Rows().RecordAt(row)->userId);
    return ids;
}

MicQueueChange Change(LONG action, LONG value, LONG user) { return {0, action, value, user}; }

TEST(MicQueueModel, RowsFollowMicPositionThenArrival)
{
    FakeUsers users;
    for (LONG id : {1, 2, 3, 4})
        users.Add(id);
    CMicQueueModel model(MicQueueBarKind::PublicQueue);
    EXPECT_TRUE(model.Caption() == u"麦序(0)");
    model.Apply(Change(0, 16, 1), &users);
    model.Apply(Change(0, 14, 2), &users);
    model.Apply(Change(0, 16, 3), &users); // same place as user 1: below him
    model.Apply(Change(0, 15, 4), &users);
    EXPECT_EQ(RowIds(model), (std::vector<LONG>{2, 4, 1, 3}));
    EXPECT_EQ(model.Queue(), (std::vector<LONG>{1, 2, 3, 4}));
    EXPECT_EQ(users.table[3].seatValue, 16);
    EXPECT_TRUE(model.Caption() == u"麦序(4)");
    EXPECT_TRUE(model.ListVisible());
    EXPECT_EQ(model.WalkQueue(), 2);

    // Queued again: only the position changes.
    auto again = model.Apply(Change(0, 20, 2), &users);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->seatValue, 20);
    EXPECT_EQ(RowIds(model), (std::vector<LONG>{2, 4, 1, 3}));
    EXPECT_EQ(model.Queue().size(), 4u);
}

TEST(MicQueueModel, ActionsOfTheNotification)
{
    struct Case {
        LONG action, value;
        bool publicRow;  // the user keeps a row in the queue bar
        bool privateRow; // and in the private-mic bar
        LONG position;   // his mic position afterwards
    } cases[] = {
        {1, 0, false, false, 0},
        {3, 2, false, false, 0},
        {2, 1, false, false, 1},
        {2, 5, false, true, 5},
        {2, 13, false, true, 13},
        {2, 14, false, false, 14},
        {2, 0, false, false, 0},
        // Outside the notification's table: nothing changes.
        {4, 7, true, true, 15},
        {9, 7, true, true, 15},
        {-1, 7, true, true, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("action " + std::to_string(c.action) + " value " + std::to_string(c.value));
        for (MicQueueBarKind kind : {MicQueueBarKind::PublicQueue, MicQueueBarKind::PrivateMics}) {
            FakeUsers users;
            users.Add(7);
            users.Add(8);
            CMicQueueModel model(kind);
            model.Apply(Change(0, 15, 7), &users);
            model.Apply(Change(0, 14, 8), &users);
            const int writes = users.writes;
            auto result = model.Apply(Change(c.action, c.value, 7), &users);
            ASSERT_TRUE(result);
            EXPECT_EQ(result->seatValue, c.position);
            EXPECT_EQ(users.table[7].seatValue, c.position);
            const bool expected = kind == MicQueueBarKind::PublicQueue ? c.publicRow : c.privateRow;
            EXPECT_EQ(model.Rows().RowOf(7) >= 0, expected);
            EXPECT_EQ(model.Rows().RowOf(8), expected && c.position < 14 ? 1 : 0);
            if (c.action > 3 || c.action < 0)
                EXPECT_EQ(users.writes, writes);
            EXPECT_TRUE(model.ListVisible());
        }
    }
}

TEST(MicQueueModel, PrivateSeatsReturnToTheirSortedPlace)
{
    FakeUsers users;
    for (LONG id : {1, 2, 3})
        users.Add(id);
    CMicQueueModel model(MicQueueBarKind::PrivateMics);
    EXPECT_TRUE(model.Caption() == u"私麦(0人)");
    model.Apply(Change(2, 4, 1), &users);
    model.Apply(Change(2, 8, 2), &users);
    model.Apply(Change(2, 6, 3), &users);
    EXPECT_EQ(RowIds(model), (std::vector<LONG>{1, 3, 2}));
    model.Apply(Change(2, 10, 1), &users);
    EXPECT_EQ(RowIds(model), (std::vector<LONG>{3, 2, 1}));
    EXPECT_TRUE(model.Caption() == u"私麦(3人)");
    model.Apply(Change(2, 0, 3), &users);
    EXPECT_EQ(RowIds(model), (std::vector<LONG>{2, 1}));
    EXPECT_TRUE(model.Caption() == u"私麦(2人)");
}

TEST(MicQueueModel, UsersTheTableDoesNotHave)
{
    FakeUsers users;
    users.Add(1);
    CMicQueueModel model(MicQueueBarKind::PublicQueue);
    model.Apply(Change(0, 14, 1), &users);
    // Someone gone, or no room window: no row changes, visibility is taken again.
    EXPECT_FALSE(model.Apply(Change(0, 15, 99), &users));
    EXPECT_FALSE(model.Apply(Change(1, 0, 1), nullptr));
    EXPECT_EQ(RowIds(model), (std::vector<LONG>{1}));

    // Removing the last row keeps the list shown until the next change.
    EXPECT_FALSE(model.RemoveUser(0));
    EXPECT_TRUE(model.RemoveUser(1));
    EXPECT_TRUE(model.Caption() == u"麦序(0)");
    EXPECT_TRUE(model.ListVisible());
    EXPECT_EQ(model.Queue(), (std::vector<LONG>{1})); // the row only
    EXPECT_FALSE(model.Apply(Change(0, 14, 99), &users));
    EXPECT_FALSE(model.ListVisible());
    EXPECT_FALSE(model.WalkQueue());
}

TEST(MicQueueModel, RemovingRecordsAndEverything)
{
    FakeUsers users;
    for (LONG id : {1, 2})
        users.Add(id);
    CMicQueueModel model(MicQueueBarKind::PublicQueue);
    model.Apply(Change(0, 14, 1), &users);
    model.Apply(Change(0, 15, 2), &users);
    // The user left the room: his record goes from the table, his row stays
    // readable until the room removes it.
    users.table.erase(1);
    EXPECT_EQ(model.Rows().Find(1)->userId, 1);
    EXPECT_TRUE(model.RemoveUserRecord(1));
    EXPECT_EQ(model.Queue(), (std::vector<LONG>{2}));
    EXPECT_EQ(RowIds(model), (std::vector<LONG>{2}));
    model.RemoveAll();
    EXPECT_EQ(model.RowCount(), 0);
    EXPECT_TRUE(model.Queue().empty());
    EXPECT_TRUE(model.Caption() == u"麦序(0)");
}

} // namespace
