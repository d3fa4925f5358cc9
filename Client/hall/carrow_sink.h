// The main program's side of Carrow's notifications. It runs on Carrow's
// threads and never touches a window's state: it copies what it is given
// into the global data object, the received-message store or its own last
// login record, then posts (data read later) or sends (data read at once)
// one message to the window that handles it.
#pragma once

#include "carrow_notify.h"
#include "cstring.h"

#include <atomic>
#include <mutex>

class CCarrowSink : public ICarrowNotify {
public:
    CCarrowSink() = default;

    // The main window, the bulletin line and the notice window; null drops
    // what is addressed to them.
    void SetMainWindow(HWND window) { m_mainWindow = window; }
    void SetBulletinWindow(HWND window) { m_bulletinWindow = window; }
    void SetNoticeWindow(HWND window) { m_noticeWindow = window; }
    LONG GetAccountLoginResult() const { return m_accountLoginResult; }
    // The client-login reply of the last result other than 5.
    ClientLoginResult GetLoginReply() const;

    void OnStatus(LONG value) override;
    void OnNotice(const NoticeRecord* notice) override;
    void OnIdListEntry(const void*, LONG, LONG, LONG) override {}
    void OnIdRemoved(LONG) override {}
    void OnBulletins(LONG type, LONG count, const BulletinItem* items) override;
    void OnReadme(LONG) override {}
    void OnLoginResult(LONG result, const ClientLoginResult* login) override;
    void OnAccountLogin(LONG result, const HallUserRecord* user) override;
    void OnAccountInfo(LONG result, const AccountInfoRecord* info) override;
    void Reserved9() override {}
    void OnRoomList(LONG channelCount, const HallChannelRecord* channels, LONG roomCount,
                    const HallRoomRecord* rooms) override;
    void OnServiceReply(LONG, LONG, LONG, LONG, LONG, LONG) override {}
    void OnUserUpdates(const BYTE* records, LONG count) override;
    // Sent on to the open room window through the main window.
    void OnProgramUrl(LONG programId, LONG t, const char* data, LONG length) override;
    void OnQueryValue(LONG) override {}
    // The hall names a room's new server: the room list keeps its address and
    // the main window, sent the record, moves the open room there.
    void OnRoomServer(LONG result, const BYTE* body) override;
    void OnUpdateRequest1(LONG value) override;
    void OnUpdateRequest2(LONG value) override;
    // A copy of the reply's text (a heap CString the main window frees) is
    // posted as WM_HALL_TEXT_NOTICE.
    void OnTextReply(LONG result, LONG word5, const BYTE* body) override;
    // As OnTextReply, posted as WM_HALL_TEXT_NOTICE2.
    void OnTextReply2(LONG result, const BYTE* body) override;
    // Sent to the main window: the records live during the call only.
    void OnEventRecords(LONG count, const BYTE* records) override;
    // The owned props: sent as WM_PROP_ID_LIST.
    void OnAccountStream(LONG count, const AccountStreamItem* items) override;
    void OnPackages(LONG count, const PackageRecord* packages) override;
    void OnActivities(const ActivityRecord* activity) override;

private:
    void PostToMain(UINT message, WPARAM wParam, LPARAM lParam);

    std::atomic<HWND> m_mainWindow{nullptr};
    std::atomic<HWND> m_bulletinWindow{nullptr};
    std::atomic<HWND> m_noticeWindow{nullptr};
    std::atomic<LONG> m_accountLoginResult{0};
    mutable std::mutex m_loginLock;
    ClientLoginResult m_loginReply{};
};
