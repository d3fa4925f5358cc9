#include "paths.h"
#include "rank_words.h"
#include "room_ip_lookup.h"
#include "soap_location_service.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

using Answer = fake::SoapLocationService::Answer;

namespace {

// The room window's thread as the sink sees it: a delivery waits, as a
// SendMessage does, until the test's thread has handled it or the window is
// gone. The deliveries share its state, so a lookup thread still leaving one
// never outlives it.
class FakeWindowThread {
public:
    // Shared between the waiting sender and the test. It only points to the record and does not
    // own it.
    struct Delivery {
        UINT message;
        IpLookupResult* record;
        bool done = false;
    };

    CIpAddressSink::Deliver Deliverer()
    {
        // Captures the shared state and not this, so the function stays usable after the
        // FakeWindowThread object is gone.
        return [state = m_state](UINT message, IpLookupResult* record) {
            std::unique_lock<std::mutex> g(state->lock);
            auto delivery = std::make_shared<Delivery>(Delivery{message, record});
            if (state->gone)
                return;
            state->pending.push_back(delivery);
            state->changed.notify_all();
            // The wait releases the lock, letting the test thread take and handle the delivery.
            // The condition is rechecked on each wake-up, since the same variable also signals new
            // deliveries.
            state->changed.wait(g, [&] { return delivery->done || state->gone; });
        };
    }

    // Waits for the next delivery and leaves it waiting.
    std::shared_ptr<Delivery> Next(std::chrono::seconds limit = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> g(m_state->lock);
        // Gives up after the limit and returns null, so a lookup that never answers fails the test
        // and does not hang it.
        if (!m_state->changed.wait_for(g, limit, [&] { return !m_state->pending.empty(); }))
            return nullptr;
        auto delivery = m_state->pending.front();
        m_state->pending.pop_front();
        return delivery;
    }
    void Finish(const std::shared_ptr<Delivery>& delivery)
    {
        std::lock_guard<std::mutex> g(m_state->lock);
        delivery->done = true;
        // Wakes all waiters, because senders and the test thread wait on the same variable for
        // different conditions.
        m_state->changed.notify_all();
    }
    // The window is destroyed: waiting and later deliveries return at once.
    void Destroy()
    {
        std::lock_guard<std::mutex> g(m_state->lock);
        m_state->gone = true;
        m_state->changed.notify_all();
    }
    // Handles one delivery the way the room window does.
    bool HandleNext(CRoomIpLookup& lookup)
    {
        auto delivery = Next();
        if (!delivery)
            return false;
        // The record is handled before Finish, as the sender may go on and its record may be
        // removed once it is released.
        if (delivery->message == WM_IP_LOCATION_FOUND)
            lookup.OnIpLocationFound(delivery->record);
        else
            lookup.OnIpLocationFailed(delivery->record);
        Finish(delivery);
        return true;
    }
    bool HasPending()
    {
        std::lock_guard<std::mutex> g(m_state->lock);
        return !m_state->pending.empty();
    }

private:
    struct State {
        std::mutex lock;
        std::condition_variable changed;
        std::deque<std::shared_ptr<Delivery>> pending;
        bool gone = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

class Owner : public IIpLookupOwner {
public:
    std::map<LONG, RoomUserRecord> users;
    std::vector<std::u16string> lines;

    const RoomUserRecord* FindUser(LONG userId) const override
    {
        auto it = users.find(userId);
        return it == users.end() ? nullptr : &it->second;
    }
    void ShowSystemText(const CString& html) override { lines.push_back(html.str()); }
};

// Builds the 8-byte notice: the user id in the first four bytes in memory order, then the four
// address bytes as written.
std::vector<BYTE> IpNotice(LONG userId, BYTE a, BYTE b, BYTE c, BYTE d)
{
    std::vector<BYTE> payload(8);
    std::memcpy(payload.data(), &userId, 4);
    payload[4] = a, payload[5] = b, payload[6] = c, payload[7] = d;
    return payload;
}

class RoomIpLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string port = std::to_string(service.port());
        // The port is known only once the service is running, so the settings file is written per
        // test and found through the path override.
        folder.write("Wendle.ini", "[OwnService]\r\nHost=127.0.0.1\r\nPort=" + port + "\r\nNamespace=" +
                                       fake::SoapLocationService::kOwnNamespace + "\r\nTimeoutMs=10000\r\n");
        SetAppPathOverride(folder.wide());
        RoomUserRecord xiaoming = Target("", 30000001);
        std::u16string(u"小明").copy(xiaoming.name, 31);
        owner.users[30000001] = xiaoming;
    }
    void TearDown() override
    {
        service.Stop();
        SetAppPathOverride(CString());
    }

    bool WaitForCalls(size_t count)
    {
        // Polls with a 10 second deadline, so a request that never arrives returns false and does
        // not block.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (service.calls().size() < count)
            if (std::chrono::steady_clock::now() > until)
                return false;
            else
                std::this_thread::yield();
        return true;
    }

    static std::vector<fake::Location> Table()
    {
        auto table = fake::DefaultLocations();
        // Adds an address that is found but whose place text means unknown, which is a different
        // path from an address missing from the table.
        table.push_back({"192.0.2.1", "192.0.2.1", "IANA保留地址 地点不明"});
        return table;
    }

    TempFolder folder;
    fake::SoapLocationService service{Table()};
    FakeWindowThread window;
    Owner owner;
};

TEST_F(RoomIpLookupTest, AnAnswerBecomesOneMaskedLine)
{
    struct Case {
        const char* name;
        std::vector<BYTE> notice;
        std::u16string line;
    };
    // The last two rows show the same line for different reasons: one answer has an unknown place,
    // while the other lookup fails.
    const Case cases[] = {
        {"a user of the room", IpNotice(30000001, 61, 135, 169, 121), u"小明(30000001)的ip地址为61.135.169.*(北京市 联通)"},
        {"a user who left", IpNotice(30000002, 10, 0, 0, 1), u"用户30000002的ip地址为10.0.0.*(局域网)"},
        {"place unknown", IpNotice(30000001, 192, 0, 2, 1), u"用户地址不明"},
        {"not in the table: the lookup fails", IpNotice(30000001, 1, 2, 3, 4), u"用户地址不明"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner.lines.clear();
        CRoomIpLookup lookup(owner, window.Deliverer());
        lookup.OnUserIpNotice(c.notice.data(), c.notice.size());
        ASSERT_TRUE(window.HandleNext(lookup));
        EXPECT_EQ(owner.lines, std::vector<std::u16string>{c.line});
        EXPECT_FALSE(lookup.IsLookupRunning());
        // Handling the answer must also remove its record from the sink, on both the found and the
        // failed path.
        EXPECT_EQ(lookup.Sink().RecordCount(), 0u);
    }
    EXPECT_EQ(service.calls().back().parameter, "1.2.3.4");
}

TEST_F(RoomIpLookupTest, ASecondQueryStopsTheFirst)
{
    CRoomIpLookup lookup(owner, window.Deliverer());
    service.SetAnswer(Answer::Silence);
    const auto first = IpNotice(30000002, 10, 0, 0, 1);
    lookup.OnUserIpNotice(first.data(), first.size());
    // The first request must have reached the service before the answer mode changes, or it could
    // be answered normally and no longer be stuck.
    ASSERT_TRUE(WaitForCalls(1));
    service.SetAnswer(Answer::Normal);
    const auto second = IpNotice(30000001, 61, 135, 169, 121);
    lookup.OnUserIpNotice(second.data(), second.size());
    ASSERT_TRUE(window.HandleNext(lookup));
    EXPECT_EQ(owner.lines, std::vector<std::u16string>{u"小明(30000001)的ip地址为61.135.169.*(北京市 联通)"});
    // The only delivery was the second query's; the stopped one has left nothing waiting.
    EXPECT_FALSE(window.HasPending());
}

TEST_F(RoomIpLookupTest, AnAnswerForUserZeroEndsTheLookupSilently)
{
    CRoomIpLookup lookup(owner, window.Deliverer());
    service.SetAnswer(Answer::Silence);
    const auto notice = IpNotice(30000001, 61, 135, 169, 121);
    lookup.OnUserIpNotice(notice.data(), notice.size());
    ASSERT_TRUE(lookup.IsLookupRunning());
    // This record is a local of the test and was never in the sink's list. User id 0 ends the
    // running lookup without adding a line.
    IpLookupResult zero = MakeIpLookupResult(0, u"1.2.3.4", u"P", 1);
    lookup.OnIpLocationFound(&zero);
    EXPECT_FALSE(lookup.IsLookupRunning());
    EXPECT_TRUE(owner.lines.empty());
    // A short payload starts nothing.
    lookup.OnUserIpNotice(notice.data(), 7);
    EXPECT_FALSE(lookup.IsLookupRunning());
}

TEST_F(RoomIpLookupTest, StoppingOrClosingWhileAnAnswerWaitsForTheWindow)
{
    {
        // Stopped while its answer waits: the answer's record stays valid
        // and is still handled.
        CRoomIpLookup lookup(owner, window.Deliverer());
        const auto notice = IpNotice(30000001, 61, 135, 169, 121);
        lookup.OnUserIpNotice(notice.data(), notice.size());
        // Takes the delivery without finishing it, so the lookup thread stays blocked inside the
        // sink during the stop.
        auto waiting = window.Next();
        ASSERT_TRUE(waiting);
        lookup.StopIpLookup();
        lookup.OnIpLocationFound(waiting->record);
        window.Finish(waiting);
        EXPECT_EQ(owner.lines.size(), 1u);
    }
    // Closed while an answer waits: the window goes first, then the sink
    // is freed by the answer as it leaves (the sanitizer builds check it).
    auto lookup = std::make_unique<CRoomIpLookup>(owner, window.Deliverer());
    const auto notice = IpNotice(30000002, 10, 0, 0, 1);
    lookup->OnUserIpNotice(notice.data(), notice.size());
    auto waiting = window.Next();
    ASSERT_TRUE(waiting);
    // The lookup is destroyed while its answer is still blocked in delivery, so the sink has to
    // outlive it until that call returns.
    lookup.reset();
    window.Destroy();
    // Still the one line from the first half: the answer that was waiting at the close is not
    // shown.
    EXPECT_EQ(owner.lines.size(), 1u);
}

TEST(IpAddressSink, RemovesRecordsByUserAndModeAndDropsAnswersWithoutOwner)
{
    std::vector<IpLookupResult*> seen;
    // The sink is created with new and given up through Release, not delete. Here the deliverer
    // returns at once, so the calls run on the test's own thread.
    auto* sink = new CIpAddressSink([&](UINT, IpLookupResult* r) { seen.push_back(r); });
    int id = 5;
    sink->OnAddress(&id, u"1.1.1.1", u"P", 1);
    sink->OnAddressFailed(5, u"1.1.1.1", 0);
    sink->OnAddress(&id, u"1.1.1.1", u"Q", 1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(sink->RecordCount(), 3u);
    // The list holds P (mode 1), the failure (mode 0) and Q (mode 1). This removes P only, and the
    // call for user 6 matches nothing, which leaves two. The first pointer in seen must not be
    // used afterwards.
    sink->RemoveRecord(5, 1); // the first of that user and mode
    sink->RemoveRecord(6, 1);
    EXPECT_EQ(sink->RecordCount(), 2u);
    EXPECT_EQ(std::u16string(seen[2]->place), u"Q");
    sink->Release(); // frees what is left

    auto* orphan = new CIpAddressSink(nullptr);
    // With no deliverer there is nobody to handle the answer, so no record may be left behind.
    orphan->OnAddress(&id, u"1.1.1.1", u"P", 1);
    EXPECT_EQ(orphan->RecordCount(), 0u);
    orphan->Release();
}

} // namespace
