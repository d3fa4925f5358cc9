// The rows of one user list: each user once, at the place his key gave him
// when he was inserted. Row of a place and place of a user in O(log n). The
// list keeps its own copy of every record, so a user's leave, or a reset of
// the connection's table, never leaves a row pointing at freed memory.
#pragma once

#include "user_orders.h"

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <unordered_map>
#include <utility>

class CUserOrderList {
public:
    explicit CUserOrderList(UserOrder order) : m_order(order) {}

    UserOrder Order() const { return m_order; }
    void SetOrder(UserOrder order); // empties the list

    // Inserts the user at his place and returns his row. A user already
    // listed keeps his row; his stored copy takes the new record when
    // `update` is set.
    int Insert(const RoomUserRecord& user, uint64_t arrival, const IUserEventLookup& events, bool update = true);
    // Removes the user's row; returns the row it had, or -1.
    int Remove(LONG userId);
    void Clear();
    // Room for that many users in the index by id.
    void Reserve(size_t users) { m_byId.reserve(users); }

    int Count() const { return static_cast<int>(m_rows.size()); }
    int RowOf(LONG userId) const;
    const RoomUserRecord* RecordAt(int row) const;
    const RoomUserRecord* Find(LONG userId) const;
    // Overwrites the stored copy without moving the row; false when absent.
    bool Update(const RoomUserRecord& user);

private:
    using Key = std::pair<UserOrderKey, LONG>;
    using Tree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::less<Key>, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;
    struct Entry {
        Key key;
        RoomUserRecord record;
    };

    UserOrder m_order;
    Tree m_rows;
    std::unordered_map<LONG, Entry> m_byId;
};
