// The queries' list value against the fake hall, end to end (the periods
// and polls are the hall session's, tested on it directly).
#include "carrow_test_support.h"

#include <arpa/inet.h>
#include <cstring>
#include <mutex>

TEST_F(CarrowAgainstFakeHall, QueriesTakeTheListValueOfTheClientLoginUntilOneIsSet)
{
    fake::ClientLoginScript script;
    script.listValue = 7;
    server.SetClientLogin(script);
    StartCarrow();
    carrow.Login(1, 0, 0, 0, 0);
    ASSERT_TRUE(sink.WaitFor("OnLoginResult"));
    carrow.RequestText(5, 0, -3);
    // The list value is changed only after the server holds the first query, so that one was
    // surely built with the login's 7.
    ASSERT_TRUE(server.WaitFor(8454, 1));
    carrow.SetListVersion(0); // 0 goes out as 1
    carrow.RequestText2(5, 0);
    ASSERT_TRUE(server.WaitFor(8455, 1));
    std::vector<fake::HallMessage> seen;
    for (const auto& r : server.Requests())
        if (r.message.command() == 8454 || r.message.command() == 8455)
            seen.push_back(r.message);
    ASSERT_EQ(seen.size(), 2u);
    // The second argument of RequestText is 0 here, so word 4 falls back to the list value, while
    // word 5 carries the signed third argument.
    EXPECT_EQ(seen[0].word[4], 7);
    EXPECT_EQ(seen[0].word[5], -3);
    EXPECT_EQ(seen[0].raw.size(), 48u);
    EXPECT_EQ(seen[1].word[4], 1);
}

namespace {

// Keeps the 12-byte record of the room-server answer beside what the recording sink keeps.
class RoomServerNotify : public RecordingNotify {
public:
    // The record is copied before the base class is told of the call, so a test that has waited
    // for OnRoomServer finds it filled. A null body leaves the earlier record in place.
    void OnRoomServer(LONG result, const BYTE* body) override
    {
        {
            std::lock_guard<std::mutex> lock(m_recordLock);
            if (body)
                std::memcpy(record, body, sizeof record);
        }
        RecordingNotify::OnRoomServer(result, body);
    }
    LONG Record(int i)
    {
        std::lock_guard<std::mutex> lock(m_recordLock);
        return record[i];
    }

private:
    std::mutex m_recordLock;
    LONG record[3] = {};
};

} // namespace

TEST_F(CarrowAgainstFakeHall, TheRoomServerQueryNamesTheSecondRoomServer)
{
    RoomServerNotify notify;
    StartCarrow();
    carrow.SetNotify(&notify);
    // An ASSERT that fails returns from the test early, and TearDown still calls Uninit after
    // notify is gone. Declared after notify, this is destroyed first and puts the sink back on
    // either path.
    struct Restore {
        CCarrow& carrow;
        RecordingNotify& sink;
        ~Restore() { carrow.SetNotify(&sink); } // before the notify goes
    } restore{carrow, sink};
    carrow.Login(1, 0, 0, 0, 0);
    ASSERT_TRUE(notify.WaitFor("OnLoginResult"));
    carrow.QueryRoomServer(10001, static_cast<LPARAM>(server.address()));
    ASSERT_TRUE(notify.WaitFor("OnRoomServer"));
    EXPECT_EQ(notify.LastResult("OnRoomServer"), 0) << "no second server yet";

    const uint32_t second = inet_addr("127.0.0.2");
    server.SetSecondRoomServer(second, 1601);
    carrow.QueryRoomServer(10001, static_cast<LPARAM>(server.address()));
    // The count is 2 because the first answer is already recorded; a wait for one could be met by
    // the old result.
    ASSERT_TRUE(notify.WaitFor("OnRoomServer", 2));
    EXPECT_EQ(notify.LastResult("OnRoomServer"), 1);
    EXPECT_EQ(notify.Record(0), 1601);
    EXPECT_EQ(notify.Record(1), 10001);
    EXPECT_EQ(static_cast<uint32_t>(notify.Record(2)), second);
}
