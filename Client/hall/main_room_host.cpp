/*
 * Carries the requests of room windows to the main window and the hall client through one shared
 * host object. InstallMainRoomHost sets the main window and its event tables and then registers
 * the host; from then on a room window's call is checked against the main pointer and forwarded.
 * Without a main window the forwarding calls do nothing or return null, 0 or false. Dialogs run
 * modally inside the call, while a move to another room is posted and runs later.
 */
#include "main_room_host.h"

#include "carrow.h"
#include "dialog_black_list.h"
#include "dialog_game.h"
#include "dialog_login.h"
#include "dialog_mgr_modify.h"
#include "dialog_set_manager.h"
#include "dialog_settings.h"
#include "global_data.h"
#include "hall_page_links.h"
#include "main_frame_dlg.h"
#include "main_frame_events.h"
#include "player_dlg.h"
#include "room_entry_request.h"
#include "room_host.h"

#include <algorithm>
#include <mutex>

namespace {

// What the room window asks of the main window. A move to another room is
// posted: the room window asking may be the one the entry replaces.
class CMainRoomHost : public IRoomHost {
public:
    // Not owned. It is null until InstallMainRoomHost sets it and again after an uninstall, so
    // each use has to be preceded by a check.
    CMainFrameDlg* main = nullptr;
    CMainFrameEvents events;

    const IUserEventLookup* UserEvents() override { return main ? &events : nullptr; }
    CWnd* MainWindow() override { return main; }
    const IChatEvents* ChatEvents() override { return main ? &events : nullptr; }
    void ShowRecentRooms() override
    {
        if (main && main->m_leftView.GetSafeHwnd())
            main->m_leftView.UpdateRecentPage();
    }
    void ShowFavouriteRooms() override
    {
        if (main && main->m_leftView.GetSafeHwnd())
            main->m_leftView.UpdateFavouritesPage();
    }
    void OpenSettingsDialog(int page, CWnd* parent) override
    {
        // Lives only for this call and is not entered in the main window's m_pSettingsDlg; the
        // caller gets control back once it closes.
        CDialogSettings settings(page, parent);
        settings.DoModal();
    }
    DWORD GetLinkServerIp(LONG roomId, DWORD addressTried) override
    {
        return main ? main->Rooms().GetLinkServerIp(static_cast<DWORD>(roomId), addressTried) : 0;
    }
    bool QueryRoomServer(LONG roomId, DWORD addressTried) override
    {
        CCarrow* hall = main ? main->GetHallClient() : nullptr;
        if (!hall)
            return false;
        // True means only that the query was handed to the hall client; the server's address is
        // not known yet when this returns.
        hall->QueryRoomServer(static_cast<WPARAM>(roomId), static_cast<LPARAM>(addressTried));
        return true;
    }
    // The room window hides; the entry runs after the transfer message, on
    // the address the hall record gave.
    void MoveToRoom(LONG roomId, DWORD address, LONG port, LONG, LONG invisible) override
    {
        if (!main || !main->GetSafeHwnd())
            return;
        HideRoomWindow();
        RoomEntryRequest request;
        request.roomId = static_cast<DWORD>(roomId);
        request.address = address;
        request.port = port;
        request.invisible = invisible;
        {
            // The lock covers just the copying of two fields. The record pointer must not be used
            // after this block, since the room list may change once the lock is released.
            std::lock_guard<CCriticalSection> lock(g_GlobalData.GetRoomListLock());
            // For a room that is not in the list, the kind and partner code keep the defaults of
            // RoomEntryRequest and the entry still goes ahead.
            if (const HallRoomRecord* room = g_GlobalData.FindRoom(roomId)) {
                request.roomKind = room->roomKind;
                request.partnerCode = room->partnerId;
            }
        }
        const HWND window = main->GetSafeHwnd();
        CMainFrameDlg* frame = main;
        // Everything is captured by value because the locals are gone when the task runs. The
        // window handle travels beside the frame pointer so that IsWindow can be asked first; the
        // pointer is not touched if the window was destroyed meanwhile.
        PostUiTask([window, frame, request] {
            if (::IsWindow(window))
                frame->Rooms().Enter(request);
        });
    }
    void RequestRoomText(LONG roomId) override
    {
        if (CCarrow* hall = main ? main->GetHallClient() : nullptr)
            hall->RequestText(static_cast<DWORD>(roomId), g_GlobalData.GetNetworkArea(), 0);
    }
    void RequestGiftBarText(LONG roomId) override
    {
        // The final 1 sets this request apart from the one in RequestRoomText, which passes 0.
        if (CCarrow* hall = main ? main->GetHallClient() : nullptr)
            hall->RequestText(static_cast<WPARAM>(roomId), static_cast<SHORT>(g_GlobalData.GetNetworkArea()), 1);
    }
    void SetRelayTarget(IRoomRelayTarget* room, bool open) override
    {
        if (main)
            main->SetRoomRelayTarget(room, open);
    }
    void LoginAccountAgain() override
    {
        if (main)
            main->LoginById(g_GlobalData.CurrentUser.userId, g_GlobalData.LastAccount.password, nullptr);
    }
    void ShowLoginDialog() override
    {
        if (!main)
            return;
        // A login dialog that already has a window is brought back into view instead of opening a
        // second one.
        if (CDialogLogin* open = main->GetLoginDialog(); open && open->GetSafeHwnd())
            open->ShowWindow(SW_SHOW);
        else
            main->ShowLoginDialog();
    }
    void NotifyRoomActivity() override
    {
        // Sent, not posted: the room window continues only after the main window has handled it.
        if (main && main->GetSafeHwnd())
            main->SendMessage(WM_USER + 524, 0, 0); // the room button lights up
    }
    void RunManagerDialog(CWnd* room, LONG roomId, LONG userId, const CString& title) override
    {
        CDialogSetManager dialog(room, roomId, userId);
        dialog.SetTitleText(title);
        dialog.DoModal();
    }
    void RunBlackListDialog(CWnd* room, LONG roomId, LONG userId) override
    {
        CDialogBlackList dialog(room, roomId, userId);
        dialog.DoModal();
    }
    void RunRoomNameDialog(CWnd* room, LONG roomId, const CString& title) override
    {
        // The dialog asks for its room through an interface. This stand-alone source pins the id
        // given by the caller, and it is declared before the dialog so that it outlives it. Its id
        // has no initial value and must be set before use.
        struct FixedRoom : IRoomIdSource {
            LONG id;
            LONG GetCurrentRoomId() override { return id; }
        } source;
        source.id = roomId;
        CDialogMgrModify dialog(room, &source);
        dialog.SetTitleText(title);
        dialog.DoModal();
    }
    void InviteToCardGame() override
    {
        if (!main)
            return;
        if (!main->CardGames().Dialog()) {
            // A copy, so that the inviter parameter added below does not end up in the shared card
            // game table.
            GameInfo game = g_GlobalData.CardGames[0];
            const CString url = InviterUrl(CString(game.url), -1);
            // One element is kept back for the terminating zero, so a longer address is cut to fit
            // the field.
            const size_t length = std::min<size_t>(static_cast<size_t>(url.GetLength()), std::size(game.url) - 1);
            std::copy_n(url.GetString(), length, game.url);
            game.url[length] = 0;
            main->CardGames().OpenGameDialog(game);
        }
        // Asked again because OpenGameDialog may just have created the dialog; it can still be
        // null or without a window.
        if (CDialogGame* dialog = main->CardGames().Dialog(); dialog && dialog->GetSafeHwnd())
            dialog->InvokeInvite(-1);
    }

private:
    // Uses main without a check, so callers must have made sure that it is set.
    void HideRoomWindow()
    {
        if (CPlayerDlg* room = main->GetRoomWindow(); room && room->GetSafeHwnd())
            room->ShowWindow(SW_HIDE);
    }
};

// Created on first use and kept until the program ends, so the pointer given to SetRoomHost does
// not dangle.
CMainRoomHost& RoomHost()
{
    static CMainRoomHost host;
    return host;
}

} // namespace

void InstallMainRoomHost(CMainFrameDlg* main)
{
    // The host is filled in before it is registered, so a room window that finds it also finds its
    // main window and event tables.
    RoomHost().main = main;
    RoomHost().events.SetTables(main ? &main->EventTables() : nullptr);
    SetRoomHost(main ? &RoomHost() : nullptr);
}
