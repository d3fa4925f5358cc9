// The rows of one user list: each user once, at the place his key gave him
// when he was inserted. Row of a place and place of a user in O(log n).
// A list of its own keeps a copy of every record, so a user's leave, or a
// reset of the connection's table, never leaves a row pointing at freed
// memory; a list of the bar's shows the bar's own present copies instead,
// and keeps a copy of a row only when told to.
#pragma once

#include "user_id_index.h"
#include "user_orders.h"

#include <cstdint>
#include <memory>
#include <vector>

enum class UserRowRecords {
    Copied, // each row holds a copy of the record it was given
    Shared, // each row shows the record it was given, which outlives the row
};

class CUserOrderList {
public:
    explicit CUserOrderList(UserOrder order, UserRowRecords records = UserRowRecords::Copied)
        : m_order(order), m_records(records)
    {
    }

    UserOrder Order() const { return m_order; }
    void SetOrder(UserOrder order); // empties the list

    // Inserts the user at his place and returns his row. A user already
    // listed keeps his row; it takes the new record when `update` is set.
    int Insert(const RoomUserRecord& user, uint64_t arrival, const IUserEventLookup& events, bool update = true);
    // A batch with the rows as many Insert calls in turn would give (the
    // i-th user arriving as arrivals[i]), sorted once.
    void InsertBatch(const std::vector<const RoomUserRecord*>& users, const std::vector<uint64_t>& arrivals,
                     const IUserEventLookup& events);
    // Removes the user's row; returns the row it had, or -1.
    int Remove(LONG userId);
    void Clear();
    // Room for that many users.
    void Reserve(size_t users);

    int Count() const { return static_cast<int>(m_index.Size()); }
    int RowOf(LONG userId) const;
    const RoomUserRecord* RecordAt(int row) const;
    const RoomUserRecord* Find(LONG userId) const;
    // The row takes the record without moving; false when absent.
    bool Update(const RoomUserRecord& user);
    // The row goes on showing the record as it is now, whatever later
    // becomes of the one it was given, until the user is inserted or
    // updated again.
    void KeepCopy(LONG userId);

private:
    using Key = PackedUserOrderKey;
    // A treap over slots of a contiguous pool; slot 0 is the empty tree.
    struct Node {
        Key key;
        uint32_t left = 0, right = 0, size = 0;
    };
    static_assert(sizeof(Node) == 32);
    // Copies stay where they are while the list grows: callers may hold a
    // row's record across an insertion.
    static constexpr uint32_t kChunkBits = 10;

    uint32_t NewSlot(const Key& key, const RoomUserRecord& record);
    void SetRecord(uint32_t slot, const RoomUserRecord& record);
    RoomUserRecord& CopyOf(uint32_t slot);
    // A slot's priority: a fixed scramble of its number, distinct per slot.
    static uint32_t PriorityOf(uint32_t slot)
    {
        slot ^= slot >> 16;
        slot *= 0x85EBCA6Bu;
        slot ^= slot >> 13;
        slot *= 0xC2B2AE35u;
        return slot ^ (slot >> 16);
    }
    void Pull(uint32_t node) { m_nodes[node].size = 1 + m_nodes[m_nodes[node].left].size + m_nodes[m_nodes[node].right].size; }
    // Splits into keys below `key` and the rest.
    void Split(uint32_t node, const Key& key, uint32_t& below, uint32_t& rest);
    uint32_t Merge(uint32_t a, uint32_t b);
    // Puts a new slot into the tree, returning its row; takes one out.
    int Link(uint32_t slot);
    int Unlink(uint32_t slot);
    template <class Slots, class SlotOf>
    uint32_t Build(const Slots& sorted, SlotOf slotOf);
    void InOrder(uint32_t node, std::vector<uint32_t>& out) const;
    int RankOf(const Key& key) const;

    UserOrder m_order;
    UserRowRecords m_records;
    std::vector<Node> m_nodes{Node{}};
    std::vector<const RoomUserRecord*> m_shown{nullptr}; // by slot
    std::vector<std::unique_ptr<RoomUserRecord[]>> m_copies;
    std::vector<uint32_t> m_free;
    uint32_t m_root = 0;
    CUserIdIndex m_index; // user id -> slot
};
