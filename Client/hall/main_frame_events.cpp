/*
 * Answers the room's look-ups by copying fields of the event table records into the caller's
 * structures. Each look-up returns false and leaves the output untouched when the tables are not
 * set or hold no such record. The user list's badge goes through the chat look-up, so both show
 * the same name and logo.
 */
#include "main_frame_events.h"

#include "event_tables.h"
#include "text_utils.h"

bool CMainFrameEvents::FindEvent(int index, ChatEvent& event) const
{
    const EventUserRecord* user = m_tables ? m_tables->FindEventUser(index) : nullptr;
    if (!user)
        return false;
    event.haveLogo = user->HAVELOGO != 0;
    event.logoUrl = FieldText(user->LOGOURL);
    event.name = FieldText(user->NAME);
    event.havePicture = user->HAVEPIC != 0;
    event.pictureUrl = FieldText(user->PICURL);
    return true;
}

bool CMainFrameEvents::FindEventInfo(int index, ChatEventInfo& event) const
{
    const EventRecord* record = m_tables ? m_tables->FindEventInfo(index) : nullptr;
    if (!record)
        return false;
    event.name = FieldText(record->Name);
    event.roomPicture = FieldText(record->ROOMPICPATH);
    return true;
}

bool CMainFrameEvents::FindEventUser(int badge, UserEventBadge& entry) const
{
    ChatEvent event;
    if (!FindEvent(badge, event))
        return false;
    entry.hasLogo = event.haveLogo;
    entry.name = event.name;
    entry.logoUrl = event.logoUrl;
    return true;
}

// Reads the same record as the chat overload but hands out PICPATH instead of ROOMPICPATH; the
// type of the second argument picks the overload.
bool CMainFrameEvents::FindEventInfo(int index, UserEventInfo& info) const
{
    const EventRecord* record = m_tables ? m_tables->FindEventInfo(index) : nullptr;
    if (!record)
        return false;
    info.name = FieldText(record->Name);
    info.picPath = FieldText(record->PICPATH);
    return true;
}
