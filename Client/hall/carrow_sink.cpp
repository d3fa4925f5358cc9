/*
 * Passes the hall client's callbacks on to the main, notice and bulletin windows and stores their
 * data in shared state. Data is stored before its message goes out, so the handler finds it in
 * place. Records that live only during a callback are copied, or handed over with SendMessageW,
 * which returns after the window has handled them. An event for a window whose handle is null is
 * not delivered.
 */
#include "carrow_sink.h"

#include "adv_static.h"
#include "global_data.h"
#include "hall_messages.h"
#include "recv_msg_store.h"
#include "winuser.h"

#include <cstring>

namespace {

constexpr WORD kNoticePort = 1501, kKeepAlivePort = 1540, kChannelPort = 1550;
constexpr const char16_t kDefaultAvatar[] = u"gtouxiang0.gif";

} // namespace

// Returns a copy made under the lock, so the caller never sees a half-written reply.
ClientLoginResult CCarrowSink::GetLoginReply() const
{
    std::lock_guard<std::mutex> lock(m_loginLock);
    return m_loginReply;
}

void CCarrowSink::PostToMain(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The handle is loaded once, so the test and the post use the same window even if it is
    // changed in between.
    if (HWND main = m_mainWindow.load())
        PostMessageW(main, message, wParam, lParam);
}

void CCarrowSink::OnStatus(LONG value) { PostToMain(WM_HALL_STATUS_CODE, static_cast<WPARAM>(value), 0); }

void CCarrowSink::OnNotice(const NoticeRecord* notice)
{
    HWND window = m_noticeWindow.load();
    if (!window || !notice)
        return;
    WCHAR text[257] = {};
    std::memcpy(text, notice->text, sizeof(notice->text));
    // Once-only notices stay once-only across runs: the store keeps the highest id.
    if (!g_RecvMsgStore.AcceptNotice(notice->sequence, notice->kind, CString(text)))
        return;
    // Only the id and the kind travel with the message, not the text.
    PostMessageW(window, WM_HALL_NOTICE, static_cast<WPARAM>(notice->sequence), notice->kind);
}

void CCarrowSink::OnBulletins(LONG type, LONG count, const BulletinItem* items)
{
    if (type == 1) {
        // Sent, not posted: the window must read the items before this callback returns.
        if (HWND bulletin = m_bulletinWindow.load())
            SendMessageW(bulletin, WM_HALL_BULLETIN, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(items));
    } else if (type == 2) {
        if (HWND notice = m_noticeWindow.load())
            SendMessageW(notice, WM_HALL_BULLETIN, 2, 0);
    } else if (type == 4) {
        if (HWND notice = m_noticeWindow.load())
            PostMessageW(notice, WM_HALL_BULLETIN, 3, 0);
    }
}

void CCarrowSink::OnLoginResult(LONG result, const ClientLoginResult* login)
{
    // Result 5 leaves the stored reply and the endpoints as they were, but the main window still
    // hears of it.
    if (result != 5 && login) {
        {
            // The inner block releases this lock before the general one is taken; the two are
            // never held together here, so their order cannot cause a deadlock.
            std::lock_guard<std::mutex> lock(m_loginLock);
            m_loginReply = *login;
        }
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetGeneralLock());
        g_GlobalData.ServerEndpoints[0] = {login->serviceServer, kNoticePort};
        g_GlobalData.ServerEndpoints[1] = {login->updateServer, 0};
        g_GlobalData.ServerEndpoints[2] = {static_cast<DWORD>(login->word9), kKeepAlivePort};
        g_GlobalData.ServerEndpoints[3] = {static_cast<DWORD>(login->word10), kChannelPort};
    }
    PostToMain(WM_LOGIN_RESULT, static_cast<WPARAM>(result), 0);
}

void CCarrowSink::OnAccountLogin(LONG result, const HallUserRecord* user)
{
    m_accountLoginResult = result;
    if (result == 0 && user) {
        std::lock_guard<CCriticalSection> lock(g_GlobalData.GetGeneralLock());
        g_GlobalData.CurrentUser = *user;
        // The copied size includes the terminator: 14 characters and the zero, so the avatar field
        // needs room for 15.
        if (g_GlobalData.CurrentUser.avatar[0] == '\0')
            std::memcpy(g_GlobalData.CurrentUser.avatar, kDefaultAvatar, sizeof(kDefaultAvatar));
    }
    PostToMain(WM_LOGIN_FINISHED, static_cast<WPARAM>(result), 0);
}

// A failed or invalid answer clears the record, so details of an earlier login do not linger. No
// window is told.
void CCarrowSink::OnAccountInfo(LONG result, const AccountInfoRecord* info)
{
    m_accountLoginResult = result;
    std::lock_guard<CCriticalSection> lock(g_GlobalData.GetGeneralLock());
    if (result == 0 && info && info->valid != 0)
        g_GlobalData.AccountInfo = *info;
    else
        g_GlobalData.AccountInfo = {};
}

void CCarrowSink::OnRoomList(LONG channelCount, const HallChannelRecord* channels, LONG roomCount,
                             const HallRoomRecord* rooms)
{
    // An empty room list leaves the rooms already stored in place.
    if (rooms && roomCount > 0)
        g_GlobalData.SetRoomList(roomCount, rooms);
    // The records live during the call only: the UI thread gets a copy,
    // which its handler frees.
    const LONG count = channels && channelCount > 0 ? channelCount : 0;
    HWND main = m_mainWindow.load();
    if (!main)
        return;
    // The spare element keeps the block from being empty, so a count of 0 is posted like any
    // other; with 3 channels, 4 records are allocated and the message says 3.
    auto* block = new HallChannelRecord[static_cast<size_t>(count) + 1];
    if (count)
        std::memcpy(block, channels, sizeof(HallChannelRecord) * static_cast<size_t>(count));
    // After a successful post the block belongs to the handler and must not be touched here; after
    // a failed one nobody else would free it.
    if (!PostMessageW(main, WM_HALL_DATA_READY, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(block)))
        delete[] block;
}

void CCarrowSink::OnUserUpdates(const BYTE* records, LONG count)
{
    // {id, online count} pairs.
    for (LONG i = 0; records && i < count; ++i) {
        OnlineCountPair pair{};
        // The bytes are copied out because a BYTE buffer need not be aligned for the pair.
        std::memcpy(&pair, records + static_cast<size_t>(i) * sizeof(pair), sizeof(pair));
        g_GlobalData.SetOnlineCount(pair);
    }
    PostToMain(WM_ONLINE_COUNTS_REFRESH, 0, 0);
}

void CCarrowSink::OnRoomServer(LONG result, const BYTE* body)
{
    // Here 0 means failure, whereas in the account callbacks 0 is success.
    if (result == 0 || !body)
        return;
    RoomServerRecord record;
    std::memcpy(&record, body, sizeof record);
    g_GlobalData.SetRoomStatus(static_cast<LONG>(record.address), record.roomId);
    // The record is on this stack, so the message has to be sent and the handler must copy what it
    // keeps. This thread waits meanwhile, so the window's thread must not be waiting for it.
    if (HWND main = m_mainWindow.load())
        SendMessageW(main, WM_ROOM_SESSION_UPDATE, 0, reinterpret_cast<LPARAM>(&record));
}

void CCarrowSink::OnUpdateRequest1(LONG value) { PostToMain(WM_GAME_UPDATE_REQUEST, static_cast<WPARAM>(value), 0); }

void CCarrowSink::OnUpdateRequest2(LONG value) { PostToMain(WM_STAGE_UPDATE_REQUEST, static_cast<WPARAM>(value), 0); }
