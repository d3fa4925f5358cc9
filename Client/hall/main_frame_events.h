// The main window's two event lists (EventUser.xml and EventUserRv.xml) as
// the room reads them: the chat lines' badges and room pictures, and the
// user lists' logos. Without the tables every look-up answers no.
#pragma once

#include "chat_context.h"
#include "user_event_lookup.h"

class CEventTables;

class CMainFrameEvents : public IChatEvents, public IUserEventLookup {
public:
    void SetTables(const CEventTables* tables) { m_tables = tables; }

    // The chat lines.
    bool FindEvent(int index, ChatEvent& event) const override;
    bool FindEventInfo(int index, ChatEventInfo& event) const override;
    // The user lists.
    bool FindEventUser(int badge, UserEventBadge& entry) const override;
    bool FindEventInfo(int event, UserEventInfo& info) const override;

private:
    const CEventTables* m_tables = nullptr;
};
