// Who hears an account login's result: the window that asked (held by
// handle: it may be destroyed before the result arrives), else a waiting
// box whose modal loop runs; without either the main window goes on alone.
#pragma once

#include "cwnd.h"

enum class LoginHeardBy { Requester, WaitingBox, Nobody };

class CLoginRequesters {
public:
    void SetRequester(CWnd* window) { m_requester = window ? window->GetSafeHwnd() : nullptr; }
    void Forget() { m_requester = nullptr; }
    // The waiting box is named before its modal loop makes its window; its
    // handle is taken when the result comes.
    void SetWaitingBox(CWnd* window) { m_waitingBox = window; }
    // Posts WM_LOGIN_FINISHED with the result to the one that hears it.
    LoginHeardBy Tell(int result);

private:
    HWND m_requester = nullptr;
    CWnd* m_waitingBox = nullptr; // while its modal loop runs
};
