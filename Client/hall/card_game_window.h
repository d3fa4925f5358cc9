// The card game dialog of the hall and the room: one at a time, owned by
// the main window; the pages' and the room's invites go to it.
#pragma once

#include "room_relay_target.h"

class CDialogGame;
class CWnd;

class CCardGameWindow : public ICardGameHost {
public:
    explicit CCardGameWindow(CWnd& owner) : m_owner(owner) {}
    ~CCardGameWindow() override { Close(); }

    bool HasGameDialog() override { return m_dialog != nullptr; }
    void InvokeInvite(LONG inviterId) override;
    // Closes the one open before.
    void OpenGameDialog(const GameInfo& game) override;
    // The first (0) or second card game of the hall's list, when it has a page.
    void OpenCardGame(int index);
    void Close();
    CDialogGame* Dialog() const { return m_dialog; }
    // The dialog stays over the room window it came from.
    void BringToTop();

private:
    CWnd& m_owner;
    CDialogGame* m_dialog = nullptr;
};
