// The main window's event tables as the rooms read them: the users of
// EventUser.xml with their logos, and the partner events of
// EventUserRv.xml (kept in the global data).
#pragma once

#include "hall_event_lists.h"

#include <memory>
#include <vector>

class CAnimatedGif;

class CEventTables {
public:
    CEventTables();
    ~CEventTables();

    // Both files, each made empty when missing.
    void Load();
    // Null when none has the id; logos count from 1.
    const EventUserRecord* FindEventUser(LONG id) const;
    const EventRecord* FindEventInfo(LONG id) const;
    CAnimatedGif* GetEventLogo(int n) const;

private:
    std::vector<EventUserRecord> m_eventUsers;
    std::vector<std::unique_ptr<CAnimatedGif>> m_eventLogos;
};
