#include "login_requesters.h"

#include "hall_messages.h"
#include "winuser.h"

LoginHeardBy CLoginRequesters::Tell(int result)
{
    // A requester that is gone (the login dialog closed meanwhile) is
    // forgotten, and the login goes on as one that no window asked for, so
    // the hall still shows.
    if (m_requester && !::IsWindow(m_requester))
        m_requester = nullptr;
    const HWND waiting = m_waitingBox ? m_waitingBox->GetSafeHwnd() : nullptr;
    if (m_requester) {
        ::PostMessage(m_requester, WM_LOGIN_FINISHED, 0, result);
        return LoginHeardBy::Requester;
    }
    if (waiting) {
        ::PostMessage(waiting, WM_LOGIN_FINISHED, 0, result);
        return LoginHeardBy::WaitingBox;
    }
    return LoginHeardBy::Nobody;
}
