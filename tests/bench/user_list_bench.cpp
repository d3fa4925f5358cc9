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
#include <vector>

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
double Seconds(F&& run, int repeats)
{
    double best = 1e9;
    for (int r = 0; r < repeats; ++r) {
        const auto start = Clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

// Entering every user of the crowd into a fresh bar, against sorting the
// crowd's keys as one batch.
void EnterAgainstSort()
{
    const NoUserEvents events;
    const std::vector<RoomUserRecord> crowd = Crowd(10000, 40000001);
    // The bars live on past the clock: taking them down is not entering.
    BenchHost host;
    std::vector<std::unique_ptr<CUserBarModel>> bars;
    const double enter = Seconds(
        [&] {
            bars.push_back(std::make_unique<CUserBarModel>(host, events, false, 0));
            CUserBarModel& bar = *bars.back();
            bar.AddUsers(crowd);
            if (bar.List(UserTab::Users).Count() != static_cast<int>(crowd.size()))
                std::fprintf(stderr, "users lost\n");
        },
        5);
    const double sort = Seconds(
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
        5);
    // The same bar emptied and filled again: its memory is already mapped,
    // as the sort's is from its second run on.
    CUserBarModel again(host, events, false, 0);
    const double refill = Seconds(
        [&] {
            again.Reset();
            again.AddUsers(crowd);
        },
        5);
    std::printf("enter 10,000 users: %.2f ms; std::sort of their keys: %.2f ms; ratio %.2f (aim: 2 or less)\n",
                enter * 1e3, sort * 1e3, enter / sort);
    std::printf("enter them again into an emptied bar: %.2f ms; ratio %.2f\n", refill * 1e3, refill / sort);
}

// One round of events: 100 enter, 100 leave, 100 rank changes, 100 mic changes.
double EventRound(int roomSize)
{
    const NoUserEvents events;
    const std::vector<RoomUserRecord> crowd = Crowd(roomSize, 40000001);
    const std::vector<RoomUserRecord> comers = Crowd(100, 60000001);
    BenchHost host;
    CUserBarModel bar(host, events, false, 0);
    host.model = &bar;
    for (const RoomUserRecord& u : crowd)
        bar.AddUser(&u);
    return Seconds(
        [&] {
            for (const RoomUserRecord& u : comers)
                bar.AddUser(&u);
            for (const RoomUserRecord& u : comers)
                bar.RemoveUser(u.userId, false);
            for (int i = 0; i < 100; ++i) {
                const LONG id = crowd[static_cast<size_t>(i * 37 % roomSize)].userId;
                bar.OnManagerChanged(id, 1);
                bar.OnManagerChanged(id, 2);
            }
            for (int i = 0; i < 100; ++i) {
                const LONG id = crowd[static_cast<size_t>(i * 53 % roomSize)].userId;
                bar.UpdateMicState(MicRequest{0, 0, i + 1, id});
                bar.UpdateMicState(MicRequest{0, 1, 0, id});
            }
        },
        7);
}

} // namespace

int main()
{
    EnterAgainstSort();
    const double small = EventRound(1000), large = EventRound(10000);
    std::printf("events (enter, leave, rank, mic; 100 each): 1,000 users %.2f ms, 10,000 users %.2f ms; ratio %.2f "
                "(aim: near 1.3)\n",
                small * 1e3, large * 1e3, large / small);
    return 0;
}
