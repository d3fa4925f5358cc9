// What the room window asks of the main window, which installs itself at
// start. Without it the room window finds the application's main window
// and asks nothing more of it.
#pragma once

#include "cstring.h"
#include "cwnd.h"

class IChatEvents;
class IRoomRelayTarget;
class IUserEventLookup;

class IRoomHost {
public:
    virtual CWnd* MainWindow() = 0;
    // The main window's event lists, as the chat lines read them.
    virtual const IChatEvents* ChatEvents() { return nullptr; }
    virtual void ShowRecentRooms() {}
    // The left pane shows the followed rooms of the global list.
    virtual void ShowFavouriteRooms() {}
    // The settings dialog, modal, at a page of its list, over the parent.
    virtual void OpenSettingsDialog(int page, CWnd* parent) {}
    virtual void RestoreWindow();
    virtual void SetStatusText(const CString& text, int redraw) {}
    // The room's other address from the last web link, 0 when none.
    virtual DWORD GetLinkServerIp(LONG roomId, DWORD addressTried) { return 0; }
    // Asks the hall server for another server; false without a hall client.
    virtual bool QueryRoomServer(LONG roomId, DWORD addressTried) { return false; }
    // Moves the viewer to a room the hall lists: the room window hides and
    // the main window enters the room.
    virtual void MoveToRoom(LONG roomId, DWORD address, LONG port, LONG value, LONG invisible) {}
    // Asks the hall client where a room is; the main window goes on with the answer.
    virtual void RequestRoomText(LONG roomId) {}
    // The same for the gift bar, which shows the answer.
    virtual void RequestGiftBarText(LONG roomId) {}
    // Logs the saved account in again by its id, so that its record is fresh.
    virtual void LoginAccountAgain() {}
    // The open room window takes the pages' script relays from its creation
    // (open) to its destruction.
    virtual void SetRelayTarget(IRoomRelayTarget* room, bool open) {}
    // The main window's login dialog, for a guest.
    virtual void ShowLoginDialog() {}
    // Embedded: the main window hears the room wants attention.
    virtual void NotifyRoomActivity() {}
    // The hall's room pages, modal over the room window: the manager list
    // (for a member), the black list and the room's name and picture.
    virtual void RunManagerDialog(CWnd* room, LONG roomId, LONG userId, const CString& title) {}
    virtual void RunBlackListDialog(CWnd* room, LONG roomId, LONG userId) {}
    virtual void RunRoomNameDialog(CWnd* room, LONG roomId, const CString& title) {}
    // The card game invites: its dialog opens first when there is none.
    virtual void InviteToCardGame() {}
    // The main window's event tables, as the user lists look badges up; null without one.
    virtual const IUserEventLookup* UserEvents() { return nullptr; }

protected:
    ~IRoomHost() = default;
};

void SetRoomHost(IRoomHost* host);
IRoomHost& GetRoomHost();
