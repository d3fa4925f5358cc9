#include "get_address.h"
#include "soap_location_service.h"
#include "temp_folder.h"
#include "textconv.h"
#include "thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using Answer = fake::SoapLocationService::Answer;

namespace {

struct SinkCall {
    bool found = false;
    int id = 0;
    std::u16string ip;
    std::u16string place;
    // Starts at a value that no test here passes as a mode.
    int mode = -1;
};

// Collects the calls of lookup threads for the test thread to examine. Both sides touch m_calls,
// so each access holds m_lock.
class RecordingSink : public CSetAddress {
public:
    void OnAddress(int* id, const WCHAR* ip, const WCHAR* place, int mode) override
    {
        // The id is read through its pointer and the texts are copied into strings during the
        // call, so the record does not depend on the caller's memory afterwards.
        Record({true, *id, ip, place, mode});
    }
    void OnAddressFailed(int id, const WCHAR* ip, int mode) override { Record({false, id, ip, u"", mode}); }

    // Returns true as soon as at least count calls have come, false when the limit passes first.
    // It cannot show that no further call follows, so tests also wait for the threads to end and
    // then check the exact number.
    bool WaitForCalls(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> g(m_lock);
        return m_changed.wait_for(g, limit, [&] { return m_calls.size() >= count; });
    }
    std::vector<SinkCall> calls()
    {
        // Hands out a copy, which stays valid and unchanged after the lock is released and even
        // after the sink is gone.
        std::lock_guard<std::mutex> g(m_lock);
        return m_calls;
    }

private:
    void Record(const SinkCall& call)
    {
        // Notified under the lock: the waiter may destroy the sink as soon
        // as it wakes.
        std::lock_guard<std::mutex> g(m_lock);
        m_calls.push_back(call);
        m_changed.notify_all();
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<SinkCall> m_calls;
};

// Waits until every lookup thread of the process has ended.
bool LookupThreadsEnded(std::chrono::milliseconds limit = std::chrono::seconds(5))
{
    auto until = std::chrono::steady_clock::now() + limit;
    // Polls the process-wide count every 5 ms, so a thread left over from an earlier lookup also
    // keeps this waiting.
    while (Thread::Running() > 0) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class LookupTest : public ::testing::Test {
protected:
    // The 10 s time-out is long on purpose: a thread that ends within 2 s of a stop cannot have
    // ended by timing out.
    void SetUp() override
    {
        WriteSettings(10000);
        SetAppPathOverride(folder.wide());
    }
    void TearDown() override
    {
        // Checked before the fixture's service and folder are destroyed. EXPECT rather than ASSERT
        // lets the path override be cleared even when a thread is still running.
        EXPECT_TRUE(LookupThreadsEnded()) << "a lookup thread outlived its test";
        SetAppPathOverride(CString());
    }

    // Both sections name the same host and port, so only the namespace and the request path tell
    // the two services apart. A test may call this again before it starts its lookup to change the
    // time-out.
    void WriteSettings(int timeoutMs)
    {
        std::string port = std::to_string(service.port());
        std::string timeout = std::to_string(timeoutMs);
        folder.write("Wendle.ini", "[OwnService]\r\nHost=127.0.0.1\r\nPort=" + port +
                                       "\r\nNamespace=" + fake::SoapLocationService::kOwnNamespace +
                                       "\r\nTimeoutMs=" + timeout +
                                       "\r\n[OutsideService]\r\nHost=127.0.0.1\r\nPort=" + port +
                                       "\r\nNamespace=" + fake::SoapLocationService::kOutsideNamespace +
                                       "\r\nTimeoutMs=" + timeout + "\r\n");
    }

    TempFolder folder;
    // Built before SetUp runs, so its port is already known when the settings are written.
    // Locations is static because it is called while the fixture is still being constructed.
    fake::SoapLocationService service{Locations()};

    static std::vector<fake::Location> Locations()
    {
        auto table = fake::DefaultLocations();
        // The address holds all five characters that XML escapes, so the lookup finds this row
        // only if the request was escaped properly, and the place tests the way back.
        table.push_back({"<1&2>'\"", "<1&2>'\"", "R&D <lab>"});
        return table;
    }
};

} // namespace

TEST_F(LookupTest, ReportsThePlaceOfAKnownAddress)
{
    struct Case {
        int mode;
        std::u16string ip;
        std::u16string reportedIp; // mode 0 reports the address as the service saw it
        std::u16string place;
        const char* path;
        const char* action;
    } cases[] = {
        {1, u"61.135.169.121", u"61.135.169.121", u"北京市 联通", "/getip.asmx",
         "\"http://tempuri.org/getIp\""},
        {1, u"218.030.064.194", u"218.030.064.194", u"陕西省西安市 电信", "/getip.asmx",
         "\"http://tempuri.org/getIp\""},
        {0, u"218.030.064.194", u"218.30.64.194", u"陕西省西安市 电信", "/WebServices/IpAddressSearchWebService.asmx",
         "\"http://ipsearch.test/getCountryCityByIp\""},
        // The address is escaped into the request and the place read back unescaped.
        {1, u"<1&2>'\"", u"<1&2>'\"", u"R&D <lab>", "/getip.asmx", "\"http://tempuri.org/getIp\""},
        {0, u"<1&2>'\"", u"<1&2>'\"", u"R&D <lab>", "/WebServices/IpAddressSearchWebService.asmx",
         "\"http://ipsearch.test/getCountryCityByIp\""},
    };
    // Raised before each lookup, so the first one uses 101 and an id left from the previous case
    // would not match.
    int id = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.ip) + " mode " + std::to_string(c.mode));
        RecordingSink sink;
        CGetAddress lookup;
        ASSERT_EQ(lookup.GetAddressByIP(++id, c.ip.c_str(), &sink, c.mode), 1);
        ASSERT_TRUE(sink.WaitForCalls(1));
        // Once no thread runs, no second call can come, which makes the exact count below
        // meaningful.
        ASSERT_TRUE(LookupThreadsEnded());
        auto calls = sink.calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_TRUE(calls[0].found);
        EXPECT_EQ(calls[0].id, id);
        EXPECT_EQ(calls[0].ip, c.reportedIp);
        EXPECT_EQ(calls[0].place, c.place);
        EXPECT_EQ(calls[0].mode, c.mode);

        // The service keeps the requests of all cases so far. Lookups run one at a time here, so
        // the last entry belongs to this case.
        auto request = service.calls().back();
        EXPECT_EQ(request.problem, "");
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(request.soapAction, c.action);
        EXPECT_EQ(request.parameter, WideToUtf8(c.ip));
    }
}

TEST_F(LookupTest, ReportsFailureForFaultsAndBadAnswers)
{
    struct Case {
        Answer answer;
        int mode;
        std::u16string ip;
    } cases[] = {
        {Answer::Fault, 1, u"61.135.169.121"},
        {Answer::Fault, 0, u"61.135.169.121"},
        {Answer::Normal, 1, u"192.0.2.1"}, // unknown to the service: a fault
        {Answer::Garbage, 1, u"61.135.169.121"},
        {Answer::Garbage, 0, u"61.135.169.121"},
        {Answer::Oversized, 1, u"61.135.169.121"},
        {Answer::Oversized, 0, u"61.135.169.121"},
        {Answer::ShortArray, 0, u"61.135.169.121"},
        {Answer::EmptyArray, 0, u"61.135.169.121"},
    };
    // The short and empty arrays are tried in mode 0 only, since that mode's answer is a list with
    // the address and then the place, while mode 1 gets a single string.
    for (const auto& c : cases) {
        SCOPED_TRACE("answer " + std::to_string(static_cast<int>(c.answer)) + " mode " + std::to_string(c.mode));
        service.SetAnswer(c.answer);
        RecordingSink sink;
        CGetAddress lookup;
        ASSERT_EQ(lookup.GetAddressByIP(7, c.ip.c_str(), &sink, c.mode), 1);
        ASSERT_TRUE(sink.WaitForCalls(1));
        ASSERT_TRUE(LookupThreadsEnded());
        auto calls = sink.calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_FALSE(calls[0].found);
        EXPECT_EQ(calls[0].id, 7);
        // A failure carries the address as it was asked for, in mode 0 too, where a success
        // reports the service's spelling.
        EXPECT_EQ(calls[0].ip, c.ip);
        EXPECT_EQ(calls[0].mode, c.mode);
    }
}

TEST_F(LookupTest, ReportsFailureWhenTheServiceCannotBeReached)
{
    // The settings still name the old port, so the lookup starts normally, returns 1, and the
    // failure arrives through the sink.
    service.Stop();
    for (int mode : {0, 1}) {
        RecordingSink sink;
        CGetAddress lookup;
        ASSERT_EQ(lookup.GetAddressByIP(3, u"61.135.169.121", &sink, mode), 1);
        ASSERT_TRUE(sink.WaitForCalls(1));
        ASSERT_TRUE(LookupThreadsEnded());
        ASSERT_EQ(sink.calls().size(), 1u);
        EXPECT_FALSE(sink.calls()[0].found);
        EXPECT_EQ(sink.calls()[0].mode, mode);
    }
}

TEST_F(LookupTest, SilentServiceTimesOut)
{
    // Must come before the lookup starts, because the fixture's 10 s would otherwise apply.
    WriteSettings(300);
    service.SetAnswer(Answer::Silence);
    RecordingSink sink;
    CGetAddress lookup;
    auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(lookup.GetAddressByIP(5, u"61.135.169.121", &sink, 1), 1);
    ASSERT_TRUE(sink.WaitForCalls(1));
    // Shows that the failure came from waiting and not from an immediate error. The bound is 50 ms
    // below the 300 ms time-out to allow for timer inaccuracy.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 250ms);
    ASSERT_TRUE(LookupThreadsEnded());
    ASSERT_EQ(sink.calls().size(), 1u);
    EXPECT_FALSE(sink.calls()[0].found);
    EXPECT_EQ(sink.calls()[0].id, 5);
}

TEST_F(LookupTest, OtherModesMakeNoCallAndCanBeStopped)
{
    RecordingSink sink;
    CGetAddress lookup;
    // A mode other than 0 and 1 is not an error: the call returns 1, but neither the sink nor the
    // service hears of it.
    ASSERT_EQ(lookup.GetAddressByIP(1, u"61.135.169.121", &sink, 2), 1);
    EXPECT_TRUE(LookupThreadsEnded());
    EXPECT_EQ(lookup.StopGetIP(), 1);
    EXPECT_TRUE(sink.calls().empty());
    EXPECT_TRUE(service.calls().empty());
}

TEST_F(LookupTest, RefusesWhatItCannotHold)
{
    RecordingSink sink;
    CGetAddress lookup;
    // The limit is tested from both sides: 127 characters are accepted and 128 refused.
    std::u16string longest(127, u'1');
    std::u16string tooLong(128, u'1');
    EXPECT_EQ(lookup.GetAddressByIP(1, nullptr, &sink, 1), 0);
    EXPECT_EQ(lookup.GetAddressByIP(1, u"61.135.169.121", nullptr, 1), 0);
    EXPECT_EQ(lookup.GetAddressByIP(1, tooLong.c_str(), &sink, 1), 0);
    // A refused lookup returns 0 at once, with no thread, no request and no sink call to wait for.
    EXPECT_TRUE(LookupThreadsEnded());
    EXPECT_TRUE(service.calls().empty());

    ASSERT_EQ(lookup.GetAddressByIP(1, longest.c_str(), &sink, 1), 1);
    // Either kind of call will do, since only the request matters here.
    ASSERT_TRUE(sink.WaitForCalls(1));
    ASSERT_TRUE(LookupThreadsEnded());
    // The refused lookups sent nothing, so entry 0 is this request, and it must hold all 127
    // characters.
    EXPECT_EQ(service.calls().at(0).parameter, WideToUtf8(longest));
}

TEST_F(LookupTest, ThreadThatCannotStartReturnsFailure)
{
    // Replaces thread creation for the whole process with a function that fails with EAGAIN.
    Thread::SetCreatorForTest([](void* (*)(void*), void*) { return EAGAIN; });
    RecordingSink sink;
    CGetAddress lookup;
    int result = lookup.GetAddressByIP(1, u"61.135.169.121", &sink, 1);
    // Restored before any check, so that later tests get real threads whatever the outcome here.
    Thread::SetCreatorForTest(nullptr);
    EXPECT_EQ(result, 0);
    // A failed start must not leave the count raised, or every later wait for the threads to end
    // would run out.
    EXPECT_EQ(Thread::Running(), 0);
    EXPECT_EQ(lookup.StopGetIP(), 1);
    EXPECT_TRUE(sink.calls().empty());
}

// Stopping, or deleting the object, before the answer: no call, ever, and the
// thread is cut loose from the exchange instead of waiting for its time-out.
TEST_F(LookupTest, StopBeforeTheAnswerCallsNothing)
{
    struct Case {
        Answer answer;
        int delayMs;
        bool deleteInstead;
    } cases[] = {
        {Answer::Silence, 0, false},
        {Answer::Silence, 0, true},
        {Answer::Normal, 300, false},
        {Answer::Normal, 300, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("delay " + std::to_string(c.delayMs) + (c.deleteInstead ? " delete" : " stop"));
        service.SetAnswer(c.answer);
        // With 300 ms the normal answer falls inside the 2 s wait below, so a lookup that was not
        // really stopped would have time to call the sink.
        service.SetDelayMs(c.delayMs);
        auto sink = std::make_unique<RecordingSink>();
        auto lookup = std::make_unique<CGetAddress>();
        ASSERT_EQ(lookup->GetAddressByIP(1, u"61.135.169.121", sink.get(), 1), 1);
        if (c.deleteInstead)
            lookup.reset();
        else
            EXPECT_EQ(lookup->StopGetIP(), 1);
        // Copied out first, because the sink is destroyed before the result is checked.
        auto calls = sink->calls();
        sink.reset(); // a later call would reach freed memory
        EXPECT_TRUE(calls.empty());
        EXPECT_TRUE(LookupThreadsEnded(2s)); // far less than the 10 s time-out
    }
}

// Stops at every stage of the exchange: connecting, sending, waiting.
TEST_F(LookupTest, StopAtAnyStageOfTheExchange)
{
    service.SetAnswer(Answer::Silence);
    RecordingSink sink;
    for (int i = 0; i < 40; ++i) {
        CGetAddress lookup;
        ASSERT_EQ(lookup.GetAddressByIP(i, u"61.135.169.121", &sink, i % 2), 1);
        // The pause grows by 250 microseconds a round, from 0 to 9.75 ms, so the stops fall at
        // different points of the exchange. The modes alternate with i.
        std::this_thread::sleep_for(std::chrono::microseconds(250 * i));
        lookup.StopGetIP();
    }
    // The sink is shared by all 40 lookups and must outlive their threads, so this wait comes
    // before the test returns.
    EXPECT_TRUE(LookupThreadsEnded(5s));
    EXPECT_TRUE(sink.calls().empty());
}

TEST_F(LookupTest, NewLookupStopsThePreviousOne)
{
    // Keeps the first lookup unanswered while the second one starts.
    service.SetDelayMs(300);
    RecordingSink sink;
    CGetAddress lookup;
    ASSERT_EQ(lookup.GetAddressByIP(1, u"61.135.169.121", &sink, 1), 1);
    ASSERT_EQ(lookup.GetAddressByIP(2, u"10.0.0.1", &sink, 1), 1);
    ASSERT_TRUE(sink.WaitForCalls(1));
    ASSERT_TRUE(LookupThreadsEnded());
    auto calls = sink.calls();
    // Exactly one call, with id 2: the first lookup was dropped without even a failure report.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].id, 2);
    EXPECT_EQ(calls[0].place, u"局域网");
}

// The room window's sink sends a message to its window and waits; the
// window stops and deletes the lookup while handling it, and the sink reads
// the texts it was given once the window is done.
class WindowSink : public CSetAddress {
public:
    // Runs on the lookup thread and holds it inside the call until the test sets handled. The wait
    // releases the lock meanwhile, so the test can take it.
    void OnAddress(int*, const WCHAR* ip, const WCHAR* place, int) override
    {
        std::unique_lock<std::mutex> g(lock);
        entered = true;
        changed.notify_all();
        // If stopping waited for this thread, both would wait for each other. The 5 s limit breaks
        // that knot and leaves waitedTooLong set, so the test fails instead of hanging.
        waitedTooLong = !changed.wait_for(g, 5s, [&] { return handled; });
        // Read only after the lookup has been stopped and deleted, so the texts must not belong to
        // the lookup object.
        placeAfterStop = place;
        ipAfterStop = ip;
    }
    void OnAddressFailed(int, const WCHAR*, int) override {}

    std::mutex lock;
    std::condition_variable changed;
    bool entered = false;
    bool handled = false;
    bool waitedTooLong = false;
    std::u16string placeAfterStop;
    std::u16string ipAfterStop;
};

TEST_F(LookupTest, StopFromInsideTheSinkDoesNotWait)
{
    WindowSink sink;
    auto lookup = std::make_unique<CGetAddress>();
    ASSERT_EQ(lookup->GetAddressByIP(9, u"61.135.169.121", &sink, 1), 1);
    {
        std::unique_lock<std::mutex> g(sink.lock);
        // Stopping any earlier would cancel the lookup before its call, which other tests cover.
        // This one needs the sink to be entered already.
        ASSERT_TRUE(sink.changed.wait_for(g, 10s, [&] { return sink.entered; }));
    }
    EXPECT_EQ(lookup->StopGetIP(), 1);
    lookup.reset();
    {
        std::lock_guard<std::mutex> g(sink.lock);
        // Set under the lock so that the sink cannot miss the change between testing handled and
        // going to sleep.
        sink.handled = true;
    }
    sink.changed.notify_all();
    // After this no thread writes to the sink, so its fields can be read without the lock.
    ASSERT_TRUE(LookupThreadsEnded());
    EXPECT_FALSE(sink.waitedTooLong) << "the stop waited for the lookup thread";
    EXPECT_EQ(sink.ipAfterStop, u"61.135.169.121");
    EXPECT_EQ(sink.placeAfterStop, u"北京市 联通");
}
