// What the hall's own windows (the login, waiting and settings dialogs and
// the user panel) ask of the main window. GetHallWindowHost() answers null
// while no main window exists.
#pragma once

#include "cstring.h"

class CWnd;
class IUserInfoRoom;

class IHallWindowHost {
public:
    // Nonzero when the request went to the hall client; its result reaches
    // the requester (none: only the main window hears it).
    virtual int LoginByName(const CString& name, const CString& password, CWnd* requester) = 0;
    virtual int LoginById(LONG id, const CString& password, CWnd* requester) = 0;
    // 1: the account logged in; 2: guest entry; 0: the login dialog closed.
    virtual void ShowAfterLogin(int kind) = 0;
    // The start's login dialog has ended after a login.
    virtual void LoginDialogEnded() = 0;
    // The start's login dialog hides on cancel; a modal one ends.
    virtual bool IsStartLoginDialog(const CWnd* dialog) const = 0;
    virtual void ApplyNetworkArea() = 0;
    virtual void RegisterGlobalHotKey() = 0;
    // The open room window as the user panel sees it, null without one.
    virtual IUserInfoRoom* UserInfoRoom() = 0;

protected:
    ~IHallWindowHost() = default;
};

IHallWindowHost* GetHallWindowHost();
