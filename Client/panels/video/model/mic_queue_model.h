// The rows of a mic queue bar: the users queued for the public mic, or the
// users on private seats, in mic-position order, kept in step with the
// room's mic-queue changes. Rows and the queue keep user ids and copies of
// the records; the mic position itself is written in the room's user table,
// through the table's owner.
#pragma once

#include "cstring.h"
#include "room_user_record.h"
#include "user_order_list.h"

#include <cstdint>
#include <optional>
#include <vector>

// The room's mic-queue notification as the room window hands it over.
struct MicQueueChange {
    LONG actorId; // not read by the bars
    LONG action;  // 0 joined, 1 left the queue, 2 took the position given, 3 left it
    LONG value;   // the new mic position
    LONG userId;  // whom the change is about
};
static_assert(sizeof(MicQueueChange) == 16);

// The room's user table as the bars reach it.
class IMicQueueUsers {
public:
    virtual ~IMicQueueUsers() = default;
    virtual std::optional<RoomUserRecord> FindUser(LONG userId) = 0;
    // Writes the user's mic position where the table's lock guards it; the
    // record as it is afterwards, none when the user is gone.
    virtual std::optional<RoomUserRecord> SetMicPosition(LONG userId, LONG position) = 0;
};

enum class MicQueueBarKind {
    PublicQueue, // "麦序(%d)"
    PrivateMics, // "私麦(%d人)": action 2 puts users on private seats back
};

class CMicQueueModel {
public:
    explicit CMicQueueModel(MicQueueBarKind kind) : m_kind(kind) {}

    MicQueueBarKind Kind() const { return m_kind; }
    // Applies one change; users null: no room window. The record of the
    // change's user as the table holds it afterwards, or none.
    std::optional<RoomUserRecord> Apply(const MicQueueChange& change, IMicQueueUsers* users);
    // Adds the user's row at its place by mic position, below rows of the
    // same position; false when he has one already.
    bool AddUserInOrder(const RoomUserRecord& user);
    // The user's row only; false for id 0 or when he has none.
    bool RemoveUser(LONG userId);
    // The user's queue entry, then his row.
    bool RemoveUserRecord(LONG userId);
    void RemoveAll();
    // The user next in line: the first row, by mic position.
    std::optional<LONG> WalkQueue() const;

    const CUserOrderList& Rows() const { return m_rows; }
    const std::vector<LONG>& Queue() const { return m_queue; }
    int RowCount() const { return m_rows.Count(); }
    CString Caption() const;
    // Set by each change: the list shows while it has rows.
    bool ListVisible() const { return m_listVisible; }

private:
    void Enqueue(LONG userId);
    void Dequeue(LONG userId);

    MicQueueBarKind m_kind;
    CUserOrderList m_rows{UserOrder::MicOrder};
    std::vector<LONG> m_queue;
    uint64_t m_nextArrival = 0;
    bool m_listVisible = false;
};
