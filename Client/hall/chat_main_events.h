// The main window's two event lists as the chat lines read them: badges of
// the first list by number, room pictures of the second.
#pragma once

#include "chat_context.h"

class CMainFrameDlg;

class CChatMainEvents : public IChatEvents {
public:
    explicit CChatMainEvents(const CMainFrameDlg& frame) : m_frame(frame) {}
    bool FindEvent(int index, ChatEvent& event) const override;
    bool FindEventInfo(int index, ChatEventInfo& event) const override;

private:
    const CMainFrameDlg& m_frame;
};
