/*
 * Owns at most one game dialog through a raw pointer. Opening closes the earlier one first, and
 * closing destroys the window before the object is freed.
 */
#include "card_game_window.h"

#include "dialog_game.h"
#include "global_data.h"

#include <memory>
#include <utility>

void CCardGameWindow::OpenCardGame(int index)
{
    const GameInfo* game = &g_GlobalData.CardGames[index == 0 ? 0 : 1];
    if (game->url[0])
        OpenGameDialog(*game);
}

void CCardGameWindow::OpenGameDialog(const GameInfo& game)
{
    Close();
    auto dialog = std::make_unique<CDialogGame>();
    dialog->SetOwnerWnd(&m_owner);
    dialog->SetTitleText(CString(game.name));
    dialog->SetUrl(CString(game.url));
    dialog->SetPageSize(game.width, game.height);
    // On failure the unique_ptr frees the dialog, and m_dialog stays null from the Close above.
    if (!dialog->Create(IDD_GAME, nullptr))
        return;
    dialog->ShowWindow(SW_SHOW);
    m_dialog = dialog.release();
}

void CCardGameWindow::InvokeInvite(LONG inviterId)
{
    if (m_dialog)
        m_dialog->InvokeInvite(inviterId);
}

void CCardGameWindow::Close()
{
    if (!m_dialog)
        return;
    // The member is cleared first, so a call that arrives while the window is being destroyed
    // finds no dialog.
    CDialogGame* dialog = std::exchange(m_dialog, nullptr);
    if (dialog->GetSafeHwnd())
        dialog->DestroyWindow();
    delete dialog;
}

void CCardGameWindow::BringToTop()
{
    if (m_dialog && m_dialog->GetSafeHwnd())
        m_dialog->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}
