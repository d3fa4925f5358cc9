// The main window's two event lists (EventUser.xml and EventUserRv.xml) as
// the room reads them: the chat lines' badges and room pictures, and the
// user lists' logos. Without a main window every look-up answers no.
#pragma once

#include "chat_context.h"
#include "user_event_lookup.h"

class CMainFrameDlg;

class CMainFrameEvents : public IChatEvents, public IUserEventLookup {
public:
    void SetMainWindow(const CMainFrameDlg* main) { m_main = main; }

    // The chat lines.
    bool FindEvent(int index, ChatEvent& event) const override;
    bool FindEventInfo(int index, ChatEventInfo& event) const override;
    // The user lists.
    bool FindEventUser(int badge, UserEventBadge& entry) const override;
    bool FindEventInfo(int event, UserEventInfo& info) const override;

private:
    const CMainFrameDlg* m_main = nullptr;
};
