// The room window as the chat view's tool bar asks it: users by name and
// the room's system messages, through the chat view's host.
#pragma once

#include "chat_tool_bar.h"
#include "chat_view_host.h"

class CChatToolBarRoom : public IChatToolBarRoom {
public:
    void SetHost(IChatViewHost* host) { m_host = host; }

    DWORD FindUserIdByName(const CString& name) const override;
    bool IsOwnId(DWORD userId) const override;
    void ShowSystemMessage(const CString& text, int kind) override;

private:
    IChatViewHost* m_host = nullptr;
};
