// The room settings menu of a room window and its commands: the items the
// viewer's words in the hall and in the room offer, greyed by the rules of
// the moment, and the dialogs they open. Every command judges its item's
// rule again before it acts: the menu is not the only way a command arrives.
#pragma once

#include "wintypes.h"

class CPlayerDlg;

class CRoomSettingsMenu {
public:
    explicit CRoomSettingsMenu(CPlayerDlg& room) : m_room(room) {}

    // The header's menu button (through the main window) and the horn bars
    // open the same menu at (x, y) on the screen.
    void Show(int x, int y);
    // Whether an item is enabled for the viewer now.
    bool IsEnabled(UINT id) const;
    void Run(UINT id);
    // The room managers' dialog, for the owner and his deputies, one at a time.
    void ShowManagerDialog(LONG userId);

private:
    void OpenGreetingEditor();
    void OpenTimedNoticeEditor();
    void OpenRoomGameSettings();

    CPlayerDlg& m_room;
    bool m_managerDialogOpen = false;
};
