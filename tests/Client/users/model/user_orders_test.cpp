/*
 * Checks the order of rows in the user lists, from the position or key of one user up to a whole
 * CUserOrderList. A list gets its order at construction, and each insertion brings an arrival
 * number that can settle ties. Small helpers fill a list and read back the ids, so most
 * expectations are plain id sequences. The later tests compare two routes to one result: a batch
 * against single insertions, the list against a sorted vector, and the packed key against the key
 * made of fields.
 */
#include "user_fixture.h"
#include "user_classes.h"
#include "user_order_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

std::vector<LONG> Ids(const CUserOrderList& list)
{
    std::vector<LONG> ids;
    for (int row = 0; row < list.Count(); ++row)
        ids.push_back(list.RecordAt(row)->userId);
    return ids;
}

// Arrival numbers run 1, 2, 3 along the vector, so the position in the vector is the order of
// arrival.
std::vector<LONG> Enter(UserOrder order, const std::vector<RoomUserRecord>& users,
                        const IUserEventLookup& events = NoUserEvents())
{
    CUserOrderList list(order);
    uint64_t arrival = 0;
    for (const RoomUserRecord& u : users)
        list.Insert(u, ++arrival, events);
    return Ids(list);
}

// Every arrival order of the users gives the same rows.
void ExpectSameForEveryArrival(UserOrder order, std::vector<RoomUserRecord> users, const std::vector<LONG>& expected,
                               const IUserEventLookup& events = NoUserEvents())
{
    // next_permutation stops after the last permutation in comparator order, so it visits them all
    // only when started from the sorted one. Ids must differ, since users with equal ids would
    // count as interchangeable. Five users give 120 arrival orders, eight give 40320.
    std::sort(users.begin(), users.end(), [](const auto& a, const auto& b) { return a.userId < b.userId; });
    do {
        // A fatal assertion returns from this helper, so the first wrong order ends the run
        // instead of reporting thousands.
        ASSERT_EQ(Enter(order, users, events), expected);
    } while (std::next_permutation(users.begin(), users.end(),
                                   [](const auto& a, const auto& b) { return a.userId < b.userId; }));
}

TEST(RankOrder, ClassesStandInTheirPlaces)
{
    FakeEvents events;
    // User 13 depends on this entry: its badge has a logo, which puts it ahead of the other room
    // managers in places 14 to 16.
    events.Badge(2, true);
    // One user per class; the id names the expected place.
    const std::vector<RoomUserRecord> users = {
        User("general", 1),       User("wife", 2),           User("vip6", 3),
        User("vip5", 4),          User("vip4", 5),           User("vip3", 6),
        User("seller", 7),        User("host", 8),           User("superhost owner", 9),
        User("owner", 10),        User("star3 deputy", 11),  User("deputy", 12),
        WithBadge(User("roommgr", 13), 2), User("vip2 roommgr", 14), User("vip1 roommgr", 15),
        User("roommgr", 16),      User("star1", 17),         User("vip2", 18),
        User("vip1", 19),         User("vip7 owner", 20),    User("area", 21),
        User("patrol", 22),       User("mvip7", 23),         User("golden", 24),
        User("", kGuest),
    };
    std::vector<LONG> expected;
    for (const auto& u : users)
        expected.push_back(u.userId);
    // With one user per class nothing is left for arrival to decide, so entering in reverse must
    // give the same rows.
    std::vector<RoomUserRecord> reversed(users.rbegin(), users.rend());
    EXPECT_EQ(Enter(UserOrder::Rank, users, events), expected);
    EXPECT_EQ(Enter(UserOrder::Rank, reversed, events), expected);
    // Ids double as expected places except for the guest, whose id has to be a guest id; it stands
    // last, in place 25.
    for (const auto& u : users)
        EXPECT_EQ(RankPosition(u, events), IsGuest(u) ? 25 : u.userId) << u.userId;
}

TEST(RankOrder, ClassIsDecidedBeforePlace)
{
    struct Case {
        const char* ranks;
        int position;
    };
    // A combination takes the place of one of its ranks and never one in between. A VIP6 who owns
    // the room stays at 3, but with a star rank goes to 17 among the speakers; a golden VIP2
    // stands at 18 with VIP2, not at 24 with golden.
    const Case cases[] = {
        {"vip6 owner", 3}, {"vip6 star2", 17}, {"host owner", 8}, {"vip7 owner", 20},
        {"mvip6", 23},     {"sys vip2", 23},   {"golden vip2", 18}, {"superhost vip3", 17},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RankPosition(User(c.ranks, 500), NoUserEvents()), c.position) << c.ranks;
}

TEST(RankOrder, RoomRolesOrderSellersAndHostsOfOneLevel)
{
    RoomUserRecord temp = User("seller", 150);
    temp.eventWordB = 0x2;
    // Ids run against the roles on purpose: the owner and the deputy have the highest ids and
    // still come first, and the seller without a room role comes last.
    ExpectSameForEveryArrival(UserOrder::Rank,
                              {User("seller", 400), User("seller roommgr", 200), temp, User("seller deputy", 500),
                               User("seller owner", 600)},
                              {600, 500, 150, 200, 400});
    // Level first, then the room role, then the id.
    RoomUserRecord level2 = User("", 50);
    // The top byte is the host level, so this is a level 2 host. It leads even the owner with id
    // 90, who is only level 1, and id 10 ends last for want of a room role.
    level2.roleWord = 0x02000000;
    ExpectSameForEveryArrival(UserOrder::Rank,
                              {User("host", 10), User("host owner", 90), User("host roommgr", 70), level2},
                              {50, 90, 70, 10});
}

TEST(RankOrder, SpeakersRankByBadgeThenSuperHostThenStarsThenId)
{
    FakeEvents events;
    events.Badge(1, true).Badge(3, true).Badge(4, false);
    // Badge 4 has no logo: its holder is a plain user, not a speaker.
    const std::vector<RoomUserRecord> users = {
        User("superhost", 300), WithBadge(User("", 700), 3), User("superhost", 200),
        WithBadge(User("", 800), 1), User("star5", 100), User("star5", 90), User("star2", 60),
        WithBadge(User("", 40), 4),
    };
    // The lower badge number wins, so 800 with badge 1 precedes 700 with badge 3. Ids decide only
    // within a group: 200 before 300, 90 before 100. User 40 has the lowest id and still comes
    // last.
    ExpectSameForEveryArrival(UserOrder::Rank, users, {800, 700, 200, 300, 90, 100, 60, 40}, events);
}

TEST(RankOrder, GuestsFollowEveryoneInArrivalOrderInEachOrder)
{
    for (UserOrder order : {UserOrder::Rank, UserOrder::BigScreenKey, UserOrder::SortKey}) {
        // Guests arrive as +2, +0, +1 and must stay that way; sorting them by id would give +0,
        // +1, +2.
        EXPECT_EQ(Enter(order, {User("", kGuest + 2), User("", 30), User("", kGuest), User("general", 99),
                                User("", kGuest + 1)}),
                  (std::vector<LONG>{99, 30, kGuest + 2, kGuest, kGuest + 1}));
    }
}

TEST(BigScreenOrder, Keys)
{
    struct Case {
        const char* ranks;
        LONG wealth;
        LONG key;
    };
    // Most keys are a base minus the wealth, so richer users come first: a seller with wealth 5
    // gets 100 - 5 = 95. Wealth 11 moves a VIP7 to a much better base, 200 - 11 = 189 against 1300
    // - 10 = 1290 at wealth 10, and a plain user from 2200 to 1100 likewise. General, wife and
    // host have fixed keys that ignore wealth.
    const Case cases[] = {
        {"general", 20, 1}, {"wife vip7", 0, 2}, {"host", 30, 3}, {"seller", 5, 95},
        {"vip7", 11, 189},  {"vip7", 10, 1290},  {"", 11, 1089},  {"", 0, 2200},
        {"vip1", 3, 1897},  {"patrol", 12, 888}, {"sys", 0, 2100}, {"mvip7", 0, 2200}, // manager VIPs: any user
    };
    for (const Case& c : cases) {
        RoomUserRecord u = User(c.ranks, 1, c.wealth);
        EXPECT_EQ(GetBigScreenSortKey(&u), c.key) << c.ranks << " " << c.wealth;
    }
    EXPECT_EQ(GetBigScreenSortKey(nullptr), 0);
    // Both hosts have key 3, so the id decides and wealth 40 does not help. User 2 with key 1089
    // passes the VIP7 with key 1290.
    ExpectSameForEveryArrival(UserOrder::BigScreenKey,
                              {User("vip7", 1, 10), User("", 2, 11), User("host", 9), User("host", 3, 40), User("wife", 7)},
                              {7, 3, 9, 2, 1});
}

TEST(SortKeyOrder, Keys)
{
    struct Case {
        const char* ranks;
        LONG wealth;
        LONG key;
    };
    // Here too the wealth is taken off a base, for example 1000 - 11 = 989 for a VIP2. Hosts lose
    // their level instead: a level 1 host gets 700 - 1 = 699 and a deputy host 600 - 1 = 599, both
    // with wealth 9.
    const Case cases[] = {
        {"general", 9, 1}, {"wife", 9, 2},     {"vip7", 9, 91},    {"vip6 owner", 9, 191},
        {"vip5", 0, 300},  {"seller", 1, 399}, {"owner", 9, 491},  {"deputy host", 9, 599},
        {"host", 9, 699},  {"vip4", 1, 799},   {"vip2", 11, 989},  {"vip2", 5, 995},
        {"patrol", 0, 1200}, {"sys", 0, 1300}, {"mvip6", 0, 1400}, {"", 7, 1393},
    };
    for (const Case& c : cases) {
        RoomUserRecord u = User(c.ranks, 1, c.wealth);
        EXPECT_EQ(GetUserSortKey(&u), c.key) << c.ranks << " " << c.wealth;
    }
    // Hosts of one level: the lower wealth first; equal key and wealth: arrival.
    EXPECT_EQ(Enter(UserOrder::SortKey, {User("host", 1, 9), User("host", 2, 5), User("", 4, 3), User("", 3, 3)}),
              (std::vector<LONG>{2, 1, 4, 3}));
}

TEST(UserOrderList, ResentRecordUpdatesItsRowInPlace)
{
    CUserOrderList list(UserOrder::Rank);
    list.Insert(User("vip1", 10), 1, NoUserEvents());
    list.Insert(User("", 20), 2, NoUserEvents());
    list.Insert(User("vip5", 30), 3, NoUserEvents());
    // User 20 rose to general: one row, still where it was, with the new bits.
    EXPECT_EQ(list.Insert(User("general", 20, 0, u"新"), 4, NoUserEvents()), 2);
    EXPECT_EQ(Ids(list), (std::vector<LONG>{30, 10, 20}));
    EXPECT_EQ(list.Find(20)->roleWord, Role("general"));
    EXPECT_EQ(CString(list.RecordAt(2)->name), CString(u"新"));

    // Remove returns the row that was vacated, or -1 when the id is not listed. User 20 then moves
    // up from row 2 to 1, and row 2 lies just past the end.
    EXPECT_EQ(list.Remove(10), 1);
    EXPECT_EQ(list.Remove(10), -1);
    EXPECT_EQ(list.RowOf(20), 1);
    EXPECT_EQ(list.RecordAt(2), nullptr);
    EXPECT_EQ(list.RecordAt(-1), nullptr);
}

// A batch lands where one-by-one arrival would put each user, whether the
// list was empty, is rebuilt around it or takes it row by row; the tree
// stays sound for the removals after it.
TEST(UserOrderList, BatchGivesTheRowsOfArrivalOneByOne)
{
    static const char* const kRanks[] = {"", "vip1", "vip5", "host", "general", "roommgr", "owner", "patrol", "star3"};
    // Multiplying by 37 modulo the count scatters the ids without repeating any, because 37 shares
    // no factor with the counts used. Every eleventh user is a guest whose id does not depend on
    // firstId, so a batch can also carry guests that are already listed.
    const auto crowd = [](int count, LONG firstId) {
        std::vector<RoomUserRecord> users;
        for (int i = 0; i < count; ++i)
            users.push_back(User(kRanks[i % std::size(kRanks)], i % 11 == 10 ? kGuest + i : firstId + i * 37 % count,
                                 i % 7));
        return users;
    };
    struct Case {
        UserOrder order;
        int listed, batch;
    };
    for (const Case c : {Case{UserOrder::Rank, 0, 300}, Case{UserOrder::SortKey, 200, 300},
                         Case{UserOrder::BigScreenKey, 2000, 10}, Case{UserOrder::UserId, 50, 50}}) {
        const std::vector<RoomUserRecord> before = crowd(c.listed, 1000);
        std::vector<RoomUserRecord> batch = crowd(c.batch, 500000);
        if (c.listed > 0) {
            // The resent user has a new wealth, and the batch must store it even though the row
            // already exists.
            batch.push_back(before[3]);     // already listed
            batch.back().value2 = 99;
        }
        batch.push_back(batch.front());     // twice in the batch

        CUserOrderList single(c.order), batched(c.order);
        uint64_t arrival = 0;
        for (const RoomUserRecord& u : before) {
            single.Insert(u, ++arrival, NoUserEvents());
            // Both lists must get the same arrival number, otherwise ties could fall differently
            // and the comparison would mean nothing.
            batched.Insert(u, arrival, NoUserEvents());
        }
        std::vector<const RoomUserRecord*> users;
        std::vector<uint64_t> arrivals;
        for (const RoomUserRecord& u : batch) {
            single.Insert(u, ++arrival, NoUserEvents());
            // These pointers lead into the batch vector, so they may be taken only after its last
            // push_back, which could move the elements. Each arrival number belongs to the pointer
            // at the same index.
            users.push_back(&u);
            arrivals.push_back(arrival);
        }
        batched.InsertBatch(users, arrivals, NoUserEvents());
        ASSERT_EQ(Ids(batched), Ids(single)) << c.listed << "+" << c.batch;
        if (c.listed > 0)
            EXPECT_EQ(batched.Find(before[3].userId)->value2, 99);

        // Rows returned by removal must match as well. In the first case index 300 repeats user 0,
        // which is gone by then, so both lists are expected to answer alike for an absent id.
        for (size_t i = 0; i < batch.size(); i += 3) {
            EXPECT_EQ(batched.Remove(batch[i].userId), single.Remove(batch[i].userId));
            EXPECT_EQ(batched.RowOf(batch[i].userId), -1);
        }
        ASSERT_EQ(Ids(batched), Ids(single));
        for (const RoomUserRecord& u : before)
            EXPECT_EQ(batched.RowOf(u.userId), single.RowOf(u.userId));
    }
}

// Rows given back by insertions and removals, and the order left behind,
// against a plain sorted vector, through a long run of both.
TEST(UserOrderList, RowsMatchASortedVectorThroughEntersAndLeaves)
{
    // Ordered by id alone, the list should behave exactly like a sorted vector of distinct ids.
    CUserOrderList list(UserOrder::UserId);
    std::vector<LONG> expected;
    uint32_t random = 12345;
    const auto next = [&random] {
        // The fixed start value makes each run identical, and unsigned arithmetic wraps without
        // undefined behaviour. The low bits of such a generator repeat quickly, so they are
        // shifted out.
        random = random * 1103515245u + 12345u;
        return random >> 8;
    };
    for (int step = 0; step < 3000; ++step) {
        // Only 500 ids, -250 to 249, over 3000 steps: the same ones enter and leave many times,
        // and negative ids have to sort as signed numbers.
        const LONG id = static_cast<LONG>(next() % 500) - 250;
        const auto at = std::lower_bound(expected.begin(), expected.end(), id);
        const int row = static_cast<int>(at - expected.begin());
        // A listed id is removed about two times in three. Otherwise it is inserted again, which
        // must report its present row and add no second one, so the vector grows only when the id
        // was absent.
        if (at != expected.end() && *at == id && next() % 3 != 0) {
            ASSERT_EQ(list.Remove(id), row) << step;
            expected.erase(at);
        } else {
            ASSERT_EQ(list.Insert(User("", id), 0, NoUserEvents()), row) << step;
            if (at == expected.end() || *at != id)
                expected.insert(at, id);
        }
    }
    ASSERT_EQ(Ids(list), expected);
    for (size_t row = 0; row < expected.size(); row += 7)
        EXPECT_EQ(list.RowOf(expected[row]), static_cast<int>(row));
}

// The lists compare the packed key; it must order any two users as the
// fields and id do, at the ends of every field's range too.
TEST(PackedOrderKey, OrdersAsTheFieldsAndIdDo)
{
    FakeEvents events;
    events.Badge(1, true).Badge(8, true);
    std::vector<std::pair<RoomUserRecord, uint64_t>> users;
    const LONG ids[] = {INT_MIN, -1, 0, 1, 30000001, kGuest - 1, kGuest, INT_MAX};
    const LONG values[] = {INT_MIN, -1, 0, 10, 11, INT_MAX};
    const uint64_t arrivals[] = {1, 2, uint64_t{1} << 40, (uint64_t{1} << 63) - 1};
    const char* const ranks[] = {"", "seller deputy", "host owner", "superhost roommgr", "vip5", "general"};
    for (size_t i = 0; i < std::size(ids); ++i) {
        for (size_t j = 0; j < std::size(ranks); ++j) {
            // Different strides through the values vary wealth and seat value against each other,
            // so extremes meet in many combinations.
            RoomUserRecord u = User(ranks[j], ids[i], values[(i + j) % std::size(values)]);
            u.seatValue = values[(i + 2 * j) % std::size(values)];
            if (j == 3)
                u = WithBadge(u, i % 2 ? 1 : 8);
            // Only four arrival numbers are shared among 48 users, so ties do occur and the id has
            // to settle them.
            users.emplace_back(u, arrivals[(i + j) % std::size(arrivals)]);
        }
    }
    for (UserOrder order : {UserOrder::Rank, UserOrder::BigScreenKey, UserOrder::SortKey, UserOrder::UserId,
                            UserOrder::MicOrder}) {
        for (const auto& [a, arrivalA] : users) {
            for (const auto& [b, arrivalB] : users) {
                const auto fields = [&](const RoomUserRecord& u, uint64_t arrival) {
                    // The reference order is the field key with the id as last resort. Every pair
                    // is compared in both directions, including a user with itself, so a packed
                    // key that wrongly ties or wrongly separates two users shows up too.
                    return std::make_pair(MakeUserOrderKey(order, u, arrival, events), u.userId);
                };
                ASSERT_EQ(fields(a, arrivalA) < fields(b, arrivalB),
                          MakePackedUserOrderKey(order, a, arrivalA, events) <
                              MakePackedUserOrderKey(order, b, arrivalB, events))
                    << static_cast<int>(order) << ": " << a.userId << " " << b.userId;
            }
        }
    }
}

} // namespace
