/*
 * Answers the chat lines' lookups by number, copying fields of the main frame's records into the
 * caller's struct so that no pointer into the lists leaves here.
 */
#include "chat_main_events.h"

#include "main_frame_dlg.h"
#include "text_utils.h"

// On false the struct keeps its old contents, so test the result first.
bool CChatMainEvents::FindEvent(int index, ChatEvent& event) const
{
    const EventUserRecord* user = m_frame.FindEventUser(index);
    if (!user)
        return false;
    event.haveLogo = user->HAVELOGO != 0;
    event.logoUrl = FieldText(user->LOGOURL);
    event.name = FieldText(user->NAME);
    event.havePicture = user->HAVEPIC != 0;
    event.pictureUrl = FieldText(user->PICURL);
    return true;
}

bool CChatMainEvents::FindEventInfo(int index, ChatEventInfo& event) const
{
    const EventRecord* record = m_frame.FindEventInfo(index);
    if (!record)
        return false;
    event.name = FieldText(record->Name);
    event.roomPicture = FieldText(record->ROOMPICPATH);
    return true;
}
