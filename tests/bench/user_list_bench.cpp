// The user lists' ordered rows: entering a crowd against sorting the same
// records by the same order, and the cost of one room event (enter, leave,
// rank change, mic change) in a room of 1,000 against one of 10,000.
// Prints ratios to baselines measured in the same run.
#include "user_bar_model.h"
#include "user_orders.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD kRanks[] = {0,     0x2,    0x100,  0x200,      0x400,      0x800,    0x1000, 0x400000,
                            0x4000, 0x8000, 0x10000, 0x20000000, 0x40000000, 0x01000000, 0x20,  0x8,
                            0x10,  0,      0,      0,          0x80000,    0x44};

std::vector<RoomUserRecord> Crowd(int count, LONG firstId)
{
    std::vector<RoomUserRecord> users(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        RoomUserRecord& u = users[static_cast<size_t>(i)];
        u.userId = i % 9 == 8 ? 1000000000 + i : firstId + i * 7 % count * 3 + i % 3;
        u.roleWord = kRanks[static_cast<size_t>(i) % std::size(kRanks)];
        u.value2 = i % 27;
        const char16_t name[] = u"成员";
        std::copy(name, name + 2, u.name);
    }
    return users;
}

class BenchHost : public IUserBarHost {
public:
    int RoomKind() const override { return 1; }
    bool IsCurrentUserId(LONG) const override { return false; }
    RoomUserRecord& OwnRecord() override { return own; }
    DWORD HallViewerRole() const override { return 0; }
    bool FindRoomUser(LONG userId, RoomUserRecord& user) const override
    {
        if (!model)
            return false;
        const RoomUserRecord* found = model->FindPresent(userId);
        if (found)
            user = *found;
        return found != nullptr;
    }
    RoomUserRecord own{};
    const CUserBarModel* model = nullptr;
};

template <class F>
double Seconds(F&& run)
{
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The best of many runs of each, taking turns, so both see the same load.
template <class A, class B>
std::pair<double, double> BestInTurns(A&& a, B&& b, int repeats)
{
    double bestA = 1e9, bestB = 1e9;
    for (int r = 0; r < repeats; ++r) {
        bestA = std::min(bestA, Seconds(a));
        bestB = std::min(bestB, Seconds(b));
    }
    return {bestA, bestB};
}

// Writing one byte a page into that much memory never touched before.
double FirstTouch(size_t bytes)
{
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return 0;
    const double seconds = Seconds([&] {
        for (size_t at = 0; at < bytes; at += 4096)
            static_cast<volatile char*>(memory)[at] = 1;
    });
    munmap(memory, bytes);
    return seconds;
}

// Entering every user of the crowd, against taking the same keys and sorting
// them once. Both run in memory the process already holds: the bar keeps its
// own through a reset, as for the next room, and the sort's vector comes back
// from the heap.
void EnterAgainstSort()
{
    const NoUserEvents events;
    const std::vector<RoomUserRecord> crowd = Crowd(10000, 40000001);
    BenchHost host;
    CUserBarModel bar(host, events, false, 0);
    bar.AddUsers(crowd);
    const auto [enter, sort] = BestInTurns(
        [&] {
            bar.Reset();
            bar.AddUsers(crowd);
            if (bar.List(UserTab::Users).Count() != static_cast<int>(crowd.size()))
                std::fprintf(stderr, "users lost\n");
        },
        [&] {
            std::vector<std::pair<UserOrderKey, LONG>> keys;
            keys.reserve(crowd.size());
            uint64_t arrival = 0;
            for (const RoomUserRecord& u : crowd)
                keys.emplace_back(MakeUserOrderKey(UserOrder::Rank, u, ++arrival, events), u.userId);
            std::sort(keys.begin(), keys.end());
            if (keys.size() != crowd.size())
                std::fprintf(stderr, "keys lost\n");
        },
        40);
    std::printf("enter 10,000 users: %.2f ms; std::sort of their keys: %.2f ms; ratio %.2f (aim: 2 or less)\n",
                enter * 1e3, sort * 1e3, enter / sort);

    // A first entry into a new bar also has the system map its memory page
    // by page; the bars live on past the clock, as taking them down is not
    // entering.
    std::vector<std::unique_ptr<CUserBarModel>> bars;
    double first = 1e9, touch = 1e9;
    const size_t recordBytes = crowd.size() * sizeof(RoomUserRecord);
    for (int r = 0; r < 5; ++r) {
        first = std::min(first, Seconds([&] {
                             bars.push_back(std::make_unique<CUserBarModel>(host, events, false, 0));
                             bars.back()->AddUsers(crowd);
                         }));
        touch = std::min(touch, FirstTouch(recordBytes));
    }
    std::printf("first entry into a new bar: %.2f ms, ratio %.2f; writing %.1f MB of untouched memory (the record "
                "copies' size) alone takes %.2f ms here\n",
                first * 1e3, first / sort, static_cast<double>(recordBytes) / (1 << 20), touch * 1e3);
}

// A room of that many users, and one round of events in it: 100 enter,
// 100 leave, 100 rank changes, 100 mic changes. Each round leaves the room
// as it found it.
class EventRoom {
public:
    explicit EventRoom(int size) : m_crowd(Crowd(size, 40000001)), m_comers(Crowd(100, 60000001))
    {
        m_host.model = &m_bar;
        for (const RoomUserRecord& u : m_crowd)
            m_bar.AddUser(&u);
    }

    void Round()
    {
        const int size = static_cast<int>(m_crowd.size());
        for (const RoomUserRecord& u : m_comers)
            m_bar.AddUser(&u);
        for (const RoomUserRecord& u : m_comers)
            m_bar.RemoveUser(u.userId, false);
        for (int i = 0; i < 100; ++i) {
            const LONG id = m_crowd[static_cast<size_t>(i * 37 % size)].userId;
            m_bar.OnManagerChanged(id, 1);
            m_bar.OnManagerChanged(id, 2);
        }
        for (int i = 0; i < 100; ++i) {
            const LONG id = m_crowd[static_cast<size_t>(i * 53 % size)].userId;
            m_bar.UpdateMicState(MicRequest{0, 0, i + 1, id});
            m_bar.UpdateMicState(MicRequest{0, 1, 0, id});
        }
    }

private:
    const NoUserEvents m_events;
    const std::vector<RoomUserRecord> m_crowd, m_comers;
    BenchHost m_host;
    CUserBarModel m_bar{m_host, m_events, false, 0};
};

} // namespace

int main()
{
    EnterAgainstSort();
    EventRoom smallRoom(1000), largeRoom(10000);
    const auto [small, large] = BestInTurns([&] { smallRoom.Round(); }, [&] { largeRoom.Round(); }, 100);
    std::printf("events (enter, leave, rank, mic; 100 each): 1,000 users %.2f ms, 10,000 users %.2f ms; ratio %.2f "
                "(aim: near 1.3)\n",
                small * 1e3, large * 1e3, large / small);
    return 0;
}
