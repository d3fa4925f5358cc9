// Entering rooms: every way in (hall pages, web links, the command line,
// the hall's text reply, the automatic room after login) ends in Enter,
// which makes the room window the kind needs, connects it, waits for the
// result and turns refusals into messages. It owns the open room window.
#pragma once

#include "cstring.h"
#include "web_command_text.h"

#include <functional>

class CDialogRoomFull;
class CDialogWaitting;
class CMainFrameDlg;
class CPlayerDlg;
struct RoomEntryRequest;

class CRoomEntry {
public:
    explicit CRoomEntry(CMainFrameDlg& main) : m_main(main) {}
    CRoomEntry(const CRoomEntry&) = delete;
    CRoomEntry& operator=(const CRoomEntry&) = delete;

    // Tests: the random numbers of the automatic room; none: the C library's.
    static void SetRandomSource(std::function<unsigned()> random);

    CPlayerDlg* Window() const { return m_window; }
    // A room window of the kind (the open one when it is of the kind).
    int CreateRoomWindow(LONG kind, LONG partner);
    void CloseRoomWindow();
    // While the waiting box waits for the room's answer.
    bool IsWaiting() const { return m_waiting != nullptr; }

    // 1 when the room window is connected and shown.
    int Enter(const RoomEntryRequest& request);
    // A room the hall lists is dialled; another is asked of the hall.
    void EnterById(DWORD roomId);
    // The same, at the port of the network area in use.
    void EnterListedRoom(DWORD roomId);
    // The room a hall text names, of the second partner site for kind 6 or when asked.
    void EnterTextNoticeRoom(const CString& text, bool secondPartner);
    // After login: the "roomid=" room, else the automatic one (once the list is there).
    void EnterAfterLogin();
    void OnRoomListArrived();
    // A web command's room link; one that comes while the user logs in is
    // followed once logged in.
    void RunLink(const CString& text);
    bool HasLinkAfterLogin() const { return !m_linkAfterLogin.IsEmpty(); }
    // False when no link waited for the login.
    bool FollowLinkAfterLogin();
    // The room window's menu (293) at the cursor; its commands go to the room.
    void ShowMenu();
    // The last room link's other address for a room whose connection failed (0: none).
    DWORD GetLinkServerIp(DWORD roomId, DWORD addressTried) const;

private:
    void EnterRandom();
    void FollowLink(const CString& text);

    CMainFrameDlg& m_main;
    CPlayerDlg* m_window = nullptr;
    CDialogWaitting* m_waiting = nullptr;
    CDialogRoomFull* m_full = nullptr;
    bool m_randomDone = false;
    bool m_randomPending = false;
    RoomLinkValues m_lastLink;
    CString m_linkAfterLogin;
};
