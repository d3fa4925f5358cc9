/*
 * Keeps the rows in a treap ordered by packed key, with a subtree size in each node so that rows
 * can be counted on the way down. The index leads from a user id to a slot, and the slot number
 * selects both the node and the shown record. A key is made once, at insertion, and later records
 * change only what the row shows, so a user moves only by being removed and inserted again. Large
 * batches rebuild the tree from a sorted sequence, while small ones link their users singly.
 */
#include "user_order_list.h"

#include <algorithm>

namespace {

constexpr size_t kPrefetchAhead = 8;

} // namespace

void CUserOrderList::SetOrder(UserOrder order)
{
    // Stored keys were made under the old order and cannot be compared with keys of the new one,
    // so the rows have to go too.
    m_order = order;
    Clear();
}

void CUserOrderList::Reserve(size_t users)
{
    m_index.Reserve(users);
    // One more than the users, for slot 0, the empty tree.
    m_nodes.reserve(users + 1);
    m_shown.reserve(users + 1);
}

RoomUserRecord& CUserOrderList::CopyOf(uint32_t slot)
{
    // Slot 2500 lies in chunk 2 at index 452. Growing the outer vector moves only the chunk
    // pointers, so a record's address stays the same.
    while ((slot >> kChunkBits) >= m_copies.size())
        m_copies.emplace_back();
    std::unique_ptr<RoomUserRecord[]>& chunk = m_copies[slot >> kChunkBits];
    if (!chunk)
        chunk = std::make_unique_for_overwrite<RoomUserRecord[]>(size_t{1} << kChunkBits);
    return chunk[slot & ((1u << kChunkBits) - 1)];
}

void CUserOrderList::SetRecord(uint32_t slot, const RoomUserRecord& record)
{
    if (m_records == UserRowRecords::Shared) {
        m_shown[slot] = &record;
        return;
    }
    RoomUserRecord& copy = CopyOf(slot);
    copy = record;
    m_shown[slot] = &copy;
}

uint32_t CUserOrderList::NewSlot(const Key& key, const RoomUserRecord& record)
{
    uint32_t slot;
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        // New numbers start at 1, as slot 0 exists from construction and survives Clear.
        slot = static_cast<uint32_t>(m_nodes.size());
        m_nodes.emplace_back();
        m_shown.emplace_back();
    }
    m_nodes[slot] = Node{key, 0, 0, 1};
    SetRecord(slot, record);
    return slot;
}

void CUserOrderList::Split(uint32_t node, const Key& key, uint32_t& below, uint32_t& rest)
{
    if (node == 0) {
        below = rest = 0;
        return;
    }
    Node& n = m_nodes[node];
    // An equal key goes to the rest. The child link is both the subtree to cut and the place for
    // the half that stays here; its number is passed by value, so the recursion may overwrite the
    // link.
    if (n.key < key) {
        Split(n.right, key, n.right, rest);
        below = node;
    } else {
        Split(n.left, key, below, n.left);
        rest = node;
    }
    Pull(node);
}

// Down from the root while the nodes outrank the new one, then it takes the
// place there with the subtree split around it: one path, not a split and
// two merges over the whole depth.
int CUserOrderList::Link(uint32_t slot)
{
    const Key& key = m_nodes[slot].key;
    const uint32_t priority = PriorityOf(slot);
    uint32_t* link = &m_root;
    int row = 0;
    while (*link != 0 && PriorityOf(*link) > priority) {
        Node& n = m_nodes[*link];
        // The new node lands somewhere below, so each node passed gains one row. Nodes that Split
        // cuts are recounted by its own Pull.
        ++n.size;
        if (n.key < key) {
            row += static_cast<int>(m_nodes[n.left].size) + 1;
            link = &n.right;
        } else {
            link = &n.left;
        }
    }
    Node& fresh = m_nodes[slot];
    Split(*link, key, fresh.left, fresh.right);
    Pull(slot);
    *link = slot;
    return row + static_cast<int>(m_nodes[fresh.left].size);
}

// Down to the node, counting the rows before it, then its two subtrees
// merged take its place.
int CUserOrderList::Unlink(uint32_t slot)
{
    // The slot must be in the tree, since sizes are lowered on the way down before it is reached.
    // Keys include the user id and so differ between users, which makes the comparisons lead to
    // exactly this slot.
    const Key& key = m_nodes[slot].key;
    uint32_t* link = &m_root;
    int row = 0;
    while (*link != slot) {
        Node& n = m_nodes[*link];
        --n.size;
        if (n.key < key) {
            row += static_cast<int>(m_nodes[n.left].size) + 1;
            link = &n.right;
        } else {
            link = &n.left;
        }
    }
    const Node& gone = m_nodes[slot];
    row += static_cast<int>(m_nodes[gone.left].size);
    *link = Merge(gone.left, gone.right);
    return row;
}

// Each key under a must be below each key under b. The root with the higher priority stays on top,
// and the other tree sinks into its facing side.
uint32_t CUserOrderList::Merge(uint32_t a, uint32_t b)
{
    // At least one of them is 0, so the bitwise or yields the other.
    if (a == 0 || b == 0)
        return a | b;
    if (PriorityOf(a) > PriorityOf(b)) {
        m_nodes[a].right = Merge(m_nodes[a].right, b);
        Pull(a);
        return a;
    }
    m_nodes[b].left = Merge(a, m_nodes[b].left);
    Pull(b);
    return b;
}

// The treap of slots already in key order, in one pass along its right spine.
template <class Slots, class SlotOf>
uint32_t CUserOrderList::Build(const Slots& sorted, SlotOf slotOf)
{
    std::vector<uint32_t> spine;
    spine.reserve(64);
    for (const auto& item : sorted) {
        const uint32_t slot = slotOf(item);
        Node& n = m_nodes[slot];
        n.left = n.right = 0;
        const uint32_t priority = PriorityOf(slot);
        uint32_t last = 0;
        // Priorities fall along the spine. With 5, 3, 4 in key order, the third node pops the
        // second, takes it as its left child and replaces it as the first one's right child.
        while (!spine.empty() && PriorityOf(spine.back()) < priority) {
            last = spine.back();
            spine.pop_back();
            Pull(last); // its right side is complete
        }
        n.left = last;
        if (!spine.empty())
            m_nodes[spine.back()].right = slot;
        spine.push_back(slot);
    }
    while (spine.size() > 1) {
        Pull(spine.back());
        spine.pop_back();
    }
    if (spine.empty())
        return 0;
    Pull(spine.front());
    return spine.front();
}

void CUserOrderList::InOrder(uint32_t node, std::vector<uint32_t>& out) const
{
    if (node == 0)
        return;
    InOrder(m_nodes[node].left, out);
    out.push_back(node);
    InOrder(m_nodes[node].right, out);
}

int CUserOrderList::RankOf(const Key& key) const
{
    int rank = 0;
    for (uint32_t node = m_root; node != 0;) {
        const Node& n = m_nodes[node];
        if (key < n.key) {
            node = n.left;
        } else {
            const int before = static_cast<int>(m_nodes[n.left].size);
            // Neither key is below the other, so this is the node, and only its left subtree still
            // comes before it.
            if (!(n.key < key))
                return rank + before;
            rank += before + 1;
            node = n.right;
        }
    }
    return -1;
}

int CUserOrderList::Insert(const RoomUserRecord& user, uint64_t arrival, const IUserEventLookup& events, bool update)
{
    // The 0 is a placeholder until the slot is known. Nothing before that assignment touches the
    // index, so the pointer into it still holds.
    const auto [found, added] = m_index.TryEmplace(user.userId, 0);
    if (!added) {
        if (update)
            SetRecord(*found, user);
        // The row comes from the stored key, even if the new record would now earn another place.
        return RankOf(m_nodes[*found].key);
    }
    const uint32_t slot = NewSlot(MakePackedUserOrderKey(m_order, user, arrival, events), user);
    *found = slot;
    return Link(slot);
}

void CUserOrderList::InsertBatch(const std::vector<const RoomUserRecord*>& users,
                                 const std::vector<uint64_t>& arrivals, const IUserEventLookup& events)
{
    Reserve(m_index.Size() + users.size());
    std::vector<std::pair<Key, uint32_t>> fresh;
    fresh.reserve(users.size());
    for (size_t i = 0; i < users.size(); ++i) {
        if (i + kPrefetchAhead < users.size())
            m_index.Prefetch(users[i + kPrefetchAhead]->userId);
        const RoomUserRecord& user = *users[i];
        const auto [found, added] = m_index.TryEmplace(user.userId, 0);
        // A user who appears twice in the batch keeps the key and arrival of the first entry but
        // shows the record of the last.
        if (!added) {
            SetRecord(*found, user);
            continue;
        }
        const Key key = MakePackedUserOrderKey(m_order, user, arrivals[i], events);
        *found = NewSlot(key, user);
        fresh.emplace_back(key, *found);
    }
    std::sort(fresh.begin(), fresh.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Taken from the tree, because the index already counts the fresh users, who are not linked
    // yet.
    const size_t listed = m_nodes[m_root].size;
    // With 100 rows, 12 new users are linked singly (96 < 100), while 13 (104) lead to a rebuild.
    if (fresh.size() * 8 < listed) {
        // A few users into a long list: insertion one by one costs less.
        for (const auto& entry : fresh)
            Link(entry.second);
        return;
    }
    if (listed == 0) {
        // An empty list, as at a room's entry: nothing to merge with.
        m_root = Build(fresh, [](const auto& entry) { return entry.second; });
        return;
    }
    std::vector<uint32_t> old, all;
    all.reserve(listed + fresh.size());
    old.reserve(listed);
    // The old sequence must be read out before Build, which resets the child links.
    InOrder(m_root, old);
    size_t next = 0;
    for (const auto& [key, slot] : fresh) {
        while (next < old.size() && m_nodes[old[next]].key < key)
            all.push_back(old[next++]);
        all.push_back(slot);
    }
    all.insert(all.end(), old.begin() + static_cast<std::ptrdiff_t>(next), old.end());
    m_root = Build(all, [](uint32_t slot) { return slot; });
}

int CUserOrderList::Remove(LONG userId)
{
    const uint32_t* found = m_index.Find(userId);
    if (!found)
        return -1;
    // The number is copied out because Erase empties or refills the cell that found points at.
    // Unlink comes before the slot is freed, as it still needs the node's key and links.
    const uint32_t slot = *found;
    const int row = Unlink(slot);
    m_free.push_back(slot);
    m_index.Erase(userId);
    return row;
}

void CUserOrderList::Clear()
{
    // Slot 0 stays as the empty tree. The chunks of copies are kept too, and later rows with the
    // same slot numbers write into them again.
    m_nodes.resize(1);
    m_shown.resize(1);
    m_free.clear();
    m_root = 0;
    m_index.Clear();
}

int CUserOrderList::RowOf(LONG userId) const
{
    const uint32_t* found = m_index.Find(userId);
    return found ? RankOf(m_nodes[*found].key) : -1;
}

const RoomUserRecord* CUserOrderList::RecordAt(int row) const
{
    // The range check is what lets the loop below run without a test for the empty tree.
    if (row < 0 || row >= Count())
        return nullptr;
    uint32_t node = m_root;
    for (;;) {
        const Node& n = m_nodes[node];
        const int before = static_cast<int>(m_nodes[n.left].size);
        if (row < before) {
            node = n.left;
        } else if (row == before) {
            return m_shown[node];
        } else {
            // With 3 rows in the left subtree, row 5 becomes row 1 of the right one: 5 - (3 + 1).
            row -= before + 1;
            node = n.right;
        }
    }
}

const RoomUserRecord* CUserOrderList::Find(LONG userId) const
{
    const uint32_t* found = m_index.Find(userId);
    return found ? m_shown[*found] : nullptr;
}

bool CUserOrderList::Update(const RoomUserRecord& user)
{
    const uint32_t* found = m_index.Find(user.userId);
    if (!found)
        return false;
    SetRecord(*found, user);
    return true;
}

void CUserOrderList::KeepCopy(LONG userId)
{
    const uint32_t* found = m_index.Find(userId);
    if (!found || m_records == UserRowRecords::Copied)
        return;
    // Only this slot's pointer is redirected; the next SetRecord on a shared list points it back
    // at the caller's record.
    RoomUserRecord& copy = CopyOf(*found);
    copy = *m_shown[*found];
    m_shown[*found] = &copy;
}
