/*
 * Drives a real room connection on behalf of the chat tests and turns its posted messages into
 * calls that wait. Enter() starts the entry, then blocks until the window target has received the
 * connect result and the stored room record. The target keeps posts under a lock, since they may
 * come from another thread than the waiting test. Create() has to come before Enter(), and the
 * account is read from the global data, so it is set before entering.
 */
#include "room_link.h"

#include "global_data.h"
#include "room_connection.h"
#include "room_messages.h"
#include "room_session_records.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

class WindowTarget : public IRoomWindowTarget {
public:
    void Post(UINT message, WPARAM wParam, LPARAM) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_posts.emplace_back(message, wParam);
        m_changed.notify_all();
    }
    LRESULT Send(UINT, WPARAM, LPARAM) override { return 0; }
    CString RoomName() const override { return u"测试房间"; }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_posts.clear();
    }
    // The wParam of the first post of the message, once it came.
    bool WaitFor(UINT message, WPARAM* wParam = nullptr)
    {
        // Posts are kept and not consumed, so one that came before the wait is found as well.
        // Gives up with false after 10 seconds.
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] {
            for (const auto& [m, w] : m_posts)
                if (m == message) {
                    if (wParam)
                        *wParam = w;
                    return true;
                }
            return false;
        });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::pair<UINT, WPARAM>> m_posts;
};

} // namespace

// The connection is given a pointer to target, so target is declared first and destroyed last.
struct RoomLink::Parts {
    WindowTarget target;
    CRoomConnection connection;
};

RoomLink::RoomLink() : m(std::make_unique<Parts>()) {}
RoomLink::~RoomLink() { Release(); }

void RoomLink::SetAccount(DWORD userId, const std::u16string& name, DWORD role)
{
    HallUserRecord& own = g_GlobalData.CurrentUser;
    std::memset(&own, 0, sizeof own);
    own.userId = static_cast<LONG>(userId);
    // Cuts a long name one unit short of the array, so that the zero left by the memset ends it.
    std::memcpy(own.nickName, name.data(), std::min(name.size(), std::size(own.nickName) - 1) * sizeof(char16_t));
    own.roleWord = role;
}

void RoomLink::ClearAccount() { std::memset(&g_GlobalData.CurrentUser, 0, sizeof g_GlobalData.CurrentUser); }

bool RoomLink::Create() { return m->connection.Create(&m->target) == 1; }

bool RoomLink::Enter(uint32_t address, uint16_t port, LONG roomId)
{
    // Without this, the result of an earlier entry would satisfy the waits below.
    m->target.Clear();
    if (m->connection.EnterRoom(address, roomId, port, 0, u"") != 1)
        return false;
    WPARAM result = 1;
    if (!m->target.WaitFor(WM_ROOM_CONNECT_STATE, &result) || result != 0)
        return false;
    // Set here by hand once the result is 0; InRoom() reports this state.
    m->connection.SetInRoom(1);
    return m->target.WaitFor(WM_ROOM_RECORD_STORED);
}

void RoomLink::Leave()
{
    m->connection.LeaveRoom();
    m->connection.SetInRoom(0);
}

void RoomLink::Release() { m->connection.Release(1); }

bool RoomLink::InRoom() const { return m->connection.IsInRoom() != 0; }

void RoomLink::ChatSettings(DWORD& flags, int& interval) const
{
    RoomChatSettings settings{};
    m->connection.GetRoomSettings(&settings);
    flags = settings.options;
    interval = settings.interval;
}

bool RoomLink::FindUser(DWORD userId, LinkedUser& user) const
{
    const std::optional<RoomUserRecord> found = m->connection.FindUser(static_cast<LONG>(userId));
    if (!found)
        return false;
    const auto* name = reinterpret_cast<const char16_t*>(found->name);
    // Stops at the first zero or at the array's end, so a name that fills the array needs no
    // terminator.
    user.name.assign(name, std::find(name, name + std::size(found->name), u'\0'));
    user.role = found->roleWord;
    user.badge = static_cast<DWORD>(found->eventWordB);
    return true;
}

bool RoomLink::SendChat(const void* record, int length, DWORD target, DWORD target2)
{
    return m->connection.SendChat(record, length, static_cast<LONG>(target), static_cast<LONG>(target2)) != 0;
}
