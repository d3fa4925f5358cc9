// What the room window asks of the main window, which installs itself at
// start. Without it the room window finds the application's main window
// and asks nothing more of it.
#pragma once

#include "cstring.h"
#include "cwnd.h"

class IChatEvents;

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
    // Logs the saved account in again by its id, so that its record is fresh.
    virtual void LoginAccountAgain() {}

protected:
    ~IRoomHost() = default;
};

void SetRoomHost(IRoomHost* host);
IRoomHost& GetRoomHost();
