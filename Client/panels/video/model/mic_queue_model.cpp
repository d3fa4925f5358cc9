/*
 * Applies mic-queue notifications to a vector of user ids in joining order and to a row list
 * ordered by mic position. Apply writes the new position to the room's user table first and then
 * inserts the record that comes back, because a row is placed by the position it carries. The
 * model takes no lock of its own.
 */
#include "mic_queue_model.h"

#include "format_text.h"

#include <algorithm>

namespace {

const NoUserEvents kNoEvents;

bool IsPrivateSeat(LONG position) { return position >= 4 && position <= 13; }

} // namespace

CString CMicQueueModel::Caption() const
{
    const char16_t* format = m_kind == MicQueueBarKind::PublicQueue ? u"麦序(%d)" : u"私麦(%d人)";
    return CString(FormatText(format, RowCount()));
}

void CMicQueueModel::Enqueue(LONG userId)
{
    if (std::find(m_queue.begin(), m_queue.end(), userId) == m_queue.end())
        m_queue.push_back(userId);
}

void CMicQueueModel::Dequeue(LONG userId)
{
    auto it = std::find(m_queue.begin(), m_queue.end(), userId);
    if (it != m_queue.end())
        m_queue.erase(it);
}

bool CMicQueueModel::AddUserInOrder(const RoomUserRecord& user)
{
    // A user who already has a row only gets its record refreshed and keeps his arrival number.
    if (m_rows.RowOf(user.userId) >= 0) {
        m_rows.Update(user);
        return false;
    }
    m_rows.Insert(user, ++m_nextArrival, kNoEvents);
    return true;
}

std::optional<RoomUserRecord> CMicQueueModel::Apply(const MicQueueChange& change, IMicQueueUsers* users)
{
    std::optional<RoomUserRecord> user;
    // With no room or an unknown user the rows stay as they are, and only the list's visibility is
    // worked out again.
    if (users)
        user = users->FindUser(change.userId);
    // Only the four actions of the notification mean anything; others
    // leave the rows as they are.
    if (user && change.action >= 0 && change.action <= 3) {
        const LONG id = user->userId;
        if (change.action == 0) {
            if (auto moved = users->SetMicPosition(id, change.value))
                user = moved;
            Enqueue(id);
            AddUserInOrder(*user);
        } else {
            if (change.action != 2) {
                if (auto moved = users->SetMicPosition(id, 0))
                    user = moved;
            }
            Dequeue(id);
            // The old row goes before any new one is added, so a user who changes seat is inserted
            // afresh. For action 2 with value 5 a PrivateMics bar shows him again, while a
            // PublicQueue bar leaves him out.
            m_rows.Remove(id);
            if (change.action == 2) {
                if (auto moved = users->SetMicPosition(id, change.value))
                    user = moved;
                if (m_kind == MicQueueBarKind::PrivateMics && IsPrivateSeat(change.value)) {
                    Enqueue(id);
                    AddUserInOrder(*user);
                }
            }
        }
    }
    m_listVisible = RowCount() > 0;
    return user;
}

bool CMicQueueModel::RemoveUser(LONG userId)
{
    return userId != 0 && m_rows.Remove(userId) >= 0;
}

bool CMicQueueModel::RemoveUserRecord(LONG userId)
{
    Dequeue(userId);
    return RemoveUser(userId);
}

void CMicQueueModel::RemoveAll()
{
    m_rows.Clear();
    m_queue.clear();
}

std::optional<LONG> CMicQueueModel::WalkQueue() const
{
    if (const RoomUserRecord* first = m_rows.RecordAt(0))
        return first->userId;
    return std::nullopt;
}
