/*
 * Keeps two views of the same users: a tree of sort keys that can count rows, and a map from user
 * id to key and record. Lookups by user go through the map to the stored key, and the key's rank
 * in the tree is the row. Insert, Remove and Clear must change both together.
 */
#include "user_order_list.h"

void CUserOrderList::SetOrder(UserOrder order)
{
    m_order = order;
    // Keys made for the old order mean nothing in the new one, so the caller has to insert the
    // users again.
    Clear();
}

int CUserOrderList::Insert(const RoomUserRecord& user, uint64_t arrival, const IUserEventLookup& events, bool update)
{
    const auto found = m_byId.find(user.userId);
    if (found != m_byId.end()) {
        if (update)
            found->second.record = user;
        return static_cast<int>(m_rows.order_of_key(found->second.key));
    }
    // The user id in the key keeps users with equal order keys apart, as the tree holds each key
    // once.
    const Key key{MakeUserOrderKey(m_order, user, arrival, events), user.userId};
    m_rows.insert(key);
    m_byId.emplace(user.userId, Entry{key, user});
    return static_cast<int>(m_rows.order_of_key(key));
}

int CUserOrderList::Remove(LONG userId)
{
    const auto found = m_byId.find(userId);
    if (found == m_byId.end())
        return -1;
    // The row has to be read while the key is still in the tree.
    const int row = static_cast<int>(m_rows.order_of_key(found->second.key));
    m_rows.erase(found->second.key);
    m_byId.erase(found);
    return row;
}

void CUserOrderList::Clear()
{
    m_rows.clear();
    m_byId.clear();
}

int CUserOrderList::RowOf(LONG userId) const
{
    const auto found = m_byId.find(userId);
    return found == m_byId.end() ? -1 : static_cast<int>(m_rows.order_of_key(found->second.key));
}

const RoomUserRecord* CUserOrderList::RecordAt(int row) const
{
    if (row < 0 || row >= Count())
        return nullptr;
    return Find(m_rows.find_by_order(static_cast<size_t>(row))->second);
}

const RoomUserRecord* CUserOrderList::Find(LONG userId) const
{
    const auto found = m_byId.find(userId);
    return found == m_byId.end() ? nullptr : &found->second.record;
}

bool CUserOrderList::Update(const RoomUserRecord& user)
{
    const auto found = m_byId.find(user.userId);
    if (found == m_byId.end())
        return false;
    // The key stays the one made at insertion. To move a user to a new place, remove and insert
    // him.
    found->second.record = user;
    return true;
}
